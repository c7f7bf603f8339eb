// The units in which the host and the waypoint tables hold positions.
#pragma once

// Latitude, the host's variable 0x47 and LatitudeTable alike: metres north, 40,007,000 m to
// 1,296,000 arc-seconds.
inline constexpr double MetresPerArcSecond = 30.8695987654321;
// Longitude: the host's variable 0x48 eastward, 2^48 to the full turn; LongitudeTable's 32-bit
// binary angle, 2^32 to the turn, east positive.
inline constexpr double HostLongitudeTurn = 281474976710656.0;
inline constexpr double TableLongitudeTurn = 4294967296.0;
inline constexpr double HostLongitudePerTableUnit = HostLongitudeTurn / TableLongitudeTurn;  // 65536
