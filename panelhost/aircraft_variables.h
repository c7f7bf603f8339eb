// The aircraft's position as the host's variables hold it, from degrees: 0x47 metres north, 0x48
// eastward in 2^48 to the full turn (any longitude, taken modulo the turn); and back to degrees.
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

// And back: the host's variables in degrees, north and east (-180 up to 180).
inline double DegreesNorth(double latitudeVariable) { return latitudeVariable / (3600.0 * MetresPerArcSecond); }

inline double DegreesEast(double longitudeVariable) {
    double degrees = longitudeVariable / HostLongitudeTurn * 360.0;
    degrees -= 360.0 * std::floor(degrees / 360.0);
    return degrees >= 180.0 ? degrees - 360.0 : degrees;
}
