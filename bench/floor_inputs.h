// What every benchmark of the gauge shares: the aircraft they put at Seattle-Tacoma, and the inputs
// of the floor, the calls no refresh can do without (two cosines, a square root, an arc tangent, and
// the two integer texts), for each waypoint as a refresh of it would form them.
// Reads: the position tables, through WaypointOffset. Writes: nothing.
#pragma once
#include <cmath>
#include <cstdint>

#include "database/waypoint_database.h"
#include "host/position_units.h"
#include "navigation/waypoint_offset.h"

// An aircraft at Seattle-Tacoma, heading 163 degrees, in the host's units.
inline constexpr double AircraftLatitude = 5273031.0;  // 47.448 degrees north
inline constexpr double AircraftLongitude = (360.0 - 122.309) / 360.0 * HostLongitudeTurn;
inline constexpr double AircraftHeading = 163.0;

struct FloorInputs {
    double waypointCosineArgument, aircraftCosineArgument;  // radians
    double distanceSquared, north, east;                    // arc-minutes
    int32_t miles;
};

inline FloorInputs FloorInputsAt(int32_t index) {
    const WaypointOffsetResult offset = WaypointOffset(index, AircraftLatitude, AircraftLongitude);
    const double north = offset.north, east = offset.east;
    const double toRadians = 1.0 / 60.0 * 0.0174532925f;  // arc-minutes to radians, as the offset's cosines
    return {LatitudeTable[index] / 60.0 / MetresPerArcSecond * toRadians,
            AircraftLatitude / 60.0 / MetresPerArcSecond * toRadians, north * north + east * east, north, east,
            static_cast<int32_t>(std::sqrt(north * north + east * east))};
}
