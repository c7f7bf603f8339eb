// The aircraft's position as the host's variables hold it, from degrees: 0x47 metres north, 0x48
// eastward in 2^48 to the full turn (any longitude, taken modulo the turn). Computed under the
// 53-bit word whatever the caller's, and without a C library, so that every stand-in host, the
// bare program included, hands the gauge the same bits for the same degrees.
// Reads and writes: nothing.
#pragma once
#include <cstdint>

#include "host/fpu_control.h"
#include "host/position_units.h"

namespace aircraft_variables {

[[gnu::noipa]] inline double Latitude(double degreesNorth) { return degreesNorth * 3600.0 * MetresPerArcSecond; }

// turns less the whole turns at or below it, as floor() gives them: at 2^52 and beyond every
// double is whole (the infinities and NaN stay themselves); a whole number is itself, -0 too.
[[gnu::noipa]] inline double Longitude(double degreesEast) {
    const double turns = degreesEast / 360.0;
    double whole = turns;
    if (turns > -4503599627370496.0 && turns < 4503599627370496.0) {
        const double cut = static_cast<double>(static_cast<int64_t>(turns));
        if (cut != turns) whole = cut > turns ? cut - 1.0 : cut;
    }
    return (turns - whole) * HostLongitudeTurn;
}

}  // namespace aircraft_variables

inline double LatitudeVariable(double degreesNorth) {
    return WithExactArithmetic<&aircraft_variables::Latitude>(degreesNorth);
}

inline double LongitudeVariable(double degreesEast) {
    return WithExactArithmetic<&aircraft_variables::Longitude>(degreesEast);
}
