// The bearing needle: its callback, the sprite element it turns and hides, and the three variable
// records it fetches the aircraft's position and heading into (navigation/bearing_callback.cpp).
// Reads: WaypointIndex, PowerSwitch, the position tables, the host's variables 0x47, 0x48, 0x56.
// Writes: the three variable records (through the host) and the hidden bit of BearingSprite.
#pragma once
#include <cstdint>
#include "host/element_records.h"
#include "host/module_var.h"
#include "navigation/waypoint_offset.h"

// The needle's element; face/face_elements.cpp lays it out.
extern BearingSpriteRecord BearingSprite;

double __stdcall BearingCallback(uint32_t);

// Whole degrees clockwise from the nose; waypointLongitude is the raw LongitudeTable value.
int16_t RelativeBearing(int32_t waypointLongitude, const WaypointOffsetResult& offset, double heading);

// The bearing's own variable records, fetched through host service 40 in this order.
extern ModuleVar BearingLatitudeVar;
extern ModuleVar BearingLongitudeVar;
extern ModuleVar BearingHeadingVar;
