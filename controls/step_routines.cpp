// The power button and the four step buttons. Each calls host service 36 first, then changes
// the selection; the steps wrap at the ends of the database and keep the region in step.
// Reads: WaypointIndex, PowerSwitch. Writes: WaypointIndex, RegionCursor, PowerSwitch.
#include "controls/mouse_routines.h"
#include "controls/selection.h"
#include "database/waypoint_database.h"

namespace {

constexpr double LastWaypoint = WaypointCount - 1;  // 3774

[[gnu::noipa]] void PowerButtonBody() {
    PowerSwitch = static_cast<uint16_t>(PowerSwitch + 1);
    if (PowerSwitch == 2) PowerSwitch = 0;
}

// The one-steps wrap on the single value just outside the database; the ten-steps on any value
// past its end, without carrying the overshoot over.
[[gnu::noipa]] void StepForward1Body() {
    WaypointIndex = WaypointIndex + 1.0;
    if (WaypointIndex == LastWaypoint + 1.0) WaypointIndex = 0.0;
    SyncRegionCursor();
}

[[gnu::noipa]] void StepBack1Body() {
    WaypointIndex = WaypointIndex - 1.0;
    if (WaypointIndex == -1.0) WaypointIndex = LastWaypoint;
    SyncRegionCursor();
}

[[gnu::noipa]] void StepForward10Body() {
    WaypointIndex = WaypointIndex + 10.0;
    if (WaypointIndex > LastWaypoint) WaypointIndex = 0.0;
    SyncRegionCursor();
}

[[gnu::noipa]] void StepBack10Body() {
    WaypointIndex = WaypointIndex - 10.0;
    if (WaypointIndex < 0.0) WaypointIndex = LastWaypoint;
    SyncRegionCursor();
}

}  // namespace

uint32_t __stdcall PowerButton(uint32_t, uint32_t) { return AnswerClick<PowerButtonBody>(); }
uint32_t __stdcall StepForward1(uint32_t, uint32_t) { return AnswerClick<StepForward1Body>(); }
uint32_t __stdcall StepBack1(uint32_t, uint32_t) { return AnswerClick<StepBack1Body>(); }
uint32_t __stdcall StepForward10(uint32_t, uint32_t) { return AnswerClick<StepForward10Body>(); }
uint32_t __stdcall StepBack10(uint32_t, uint32_t) { return AnswerClick<StepBack10Body>(); }
