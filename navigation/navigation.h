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

// index: row of the position tables (0 to 3775). aircraftLatitude: metres north,
// 30.8695987654321 per arc-second. aircraftLongitude: eastward, 2^48 to the full turn.
WaypointOffsetResult WaypointOffset(int32_t index, double aircraftLatitude, double aircraftLongitude);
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
