// The aircraft's position as the host's variables hold it, from degrees: 0x47 metres north, 0x48
// eastward in 2^48 to the full turn (any longitude, taken modulo the turn).
// Reads and writes: nothing.
#pragma once
#include <cmath>

#include "host/position_units.h"

inline double LatitudeVariable(double degreesNorth) { return degreesNorth * 3600.0 * MetresPerArcSecond; }

inline double LongitudeVariable(double degreesEast) {
    double turns = degreesEast / 360.0;
    turns -= std::floor(turns);
    return turns * HostLongitudeTurn;
}
