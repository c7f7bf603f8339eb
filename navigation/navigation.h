// Navigation: the flat-earth offset from the aircraft to the selected waypoint, the distance
// readout and the bearing needle.
#pragma once
#include <cstdint>
#include "host/module_var.h"

// Arc-minutes; the longitudes as they stand before the difference is taken.
struct WaypointOffsetResult {
    float north;
    float east;
    float waypointLongitude;
    float aircraftLongitude;
};

// What the offset needs of a waypoint's row of the position tables, which no aircraft changes:
// its latitude in arc-minutes north, its longitude in arc-minutes from 0 up to a full turn, and
// the cosine of its latitude, each a float.
struct WaypointRow {
    float latitude;
    float longitude;
    float cosine;
};

// The same from a waypoint's own table values: LatitudeTable's and LongitudeTable's units.
WaypointRow WaypointRowFrom(int32_t waypointLatitude, int32_t waypointLongitude);
// WaypointRowFrom of every row of the position tables, worked out when the module is built
// (database/waypoint_rows.cpp).
extern const WaypointRow WaypointRowTable[];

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
// Whole degrees clockwise from the nose; waypointLongitude is the raw LongitudeTable value.
int16_t RelativeBearing(int32_t waypointLongitude, const WaypointOffsetResult& offset, double heading);

double __stdcall DistanceCallback(uint32_t, uint32_t);
double __stdcall BearingCallback(uint32_t);

// The bearing's own variable records, fetched through host service 40 in this order.
extern ModuleVar BearingLatitudeVar;
extern ModuleVar BearingLongitudeVar;
extern ModuleVar BearingHeadingVar;
