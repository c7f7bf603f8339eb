// The flat-earth offset from the aircraft to a waypoint, in arc-minutes, shared by the distance
// readout and the bearing needle (navigation/waypoint_offset.cpp).
// Reads: a row of WaypointRowTable, or a waypoint's own table values, and the aircraft position
// handed in. Writes: nothing.
#pragma once
#include <cstdint>
#include "database/waypoint_database.h"

// Arc-minutes; the longitudes as they stand before the difference is taken.
struct WaypointOffsetResult {
    float north;
    float east;
    float waypointLongitude;
    float aircraftLongitude;
};

// A waypoint's WaypointRow from its own table values: LatitudeTable's and LongitudeTable's units.
WaypointRow WaypointRowFrom(int32_t waypointLatitude, int32_t waypointLongitude);

// The offset from an aircraft to a waypoint's row.
WaypointOffsetResult WaypointOffsetFromRow(const WaypointRow& waypoint, double aircraftLatitude,
                                           double aircraftLongitude);

// index: row of the position tables (0 to 3775). aircraftLatitude: metres north,
// 30.8695987654321 per arc-second. aircraftLongitude: eastward, 2^48 to the full turn. A row's own
// values were worked out when the module was built: the same bits (the tests compare every row),
// without their six divisions and cosine on every call.
inline WaypointOffsetResult WaypointOffset(int32_t index, double aircraftLatitude, double aircraftLongitude) {
    return WaypointOffsetFromRow(WaypointRowTable[index], aircraftLatitude, aircraftLongitude);
}
// The same from a waypoint's own table values: LatitudeTable's and LongitudeTable's units.
WaypointOffsetResult WaypointOffsetFrom(int32_t waypointLatitude, int32_t waypointLongitude,
                                        double aircraftLatitude, double aircraftLongitude);
