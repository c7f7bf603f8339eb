// Positions in degrees and arc-minutes turned into the units the navigation reads: the host's
// latitude (metres north) and longitude (2^48 to the turn), and the tables' raw values.
// Reads and writes: nothing.
#pragma once
#include <cmath>
#include <cstdint>

#include "host/position_units.h"


inline double HostLatitudeMinutes(double minutes) { return minutes * 60.0 * MetresPerArcSecond; }
inline double HostLatitude(double degrees) { return HostLatitudeMinutes(degrees * 60.0); }
// Eastward, as the host delivers it: 0 up to a full turn (values outside are passed on as given).
inline double HostLongitude(double degrees) { return degrees / 360.0 * HostLongitudeTurn; }

inline int32_t TableLatitude(double degrees) {
    return static_cast<int32_t>(std::lround(degrees * 3600.0 * MetresPerArcSecond));
}
// East positive, west negative.
inline int32_t TableLongitude(double degrees) {
    return static_cast<int32_t>(std::llround(degrees / 360.0 * TableLongitudeTurn));
}
