// The selection state: which waypoint is shown, which region and group the jump buttons work
// from, and whether the readouts are switched on. Written only by the mouse routines; read by the
// element callbacks. All four are 0 at load and nothing resets them.
#pragma once
#include <cstdint>
#include "host/element_records.h"

// The airport-name text element (face/face_elements.cpp lays it out, database/label_callbacks.cpp
// writes its text): the selection keeps WaypointIndex inside it.
extern TextElementRecord AirportNameText;

// The selected waypoint, always a whole number from 0 to 3774. It is stored as the value of the
// airport-name element's first source variable, which names variable 0 and so is never written
// by the host.
inline double& WaypointIndex = AirportNameText.sourceVariables[0].value;

extern int16_t RegionCursor;   // row of RegionTable that holds WaypointIndex, 0 to 15
extern int16_t GroupCursor;    // position in the current region's group list; may lie past its end after steps
extern uint16_t PowerSwitch;   // 0 off, 1 on

// Sets RegionCursor to the region whose index range holds WaypointIndex.
void SyncRegionCursor();
