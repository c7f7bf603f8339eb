// The distance readout: how far the selected waypoint is, in nautical miles.
// Reads: WaypointIndex, PowerSwitch, the position tables, and the aircraft's latitude and longitude
// from DistanceText's first two source variables (the host brings them up to date before the call).
// Writes: DistanceText's text buffer and the hidden bit of its flags.
#include "navigation/distance_callback.h"
#include "controls/selection.h"
#include "database/waypoint_database.h"
#include "host/element_text.h"
#include "host/fpu_control.h"
#include "host/truncate.h"
#include "navigation/distance_text.h"
#include "navigation/waypoint_offset.h"

namespace {

// A selection that names no row of the position tables (the buttons never make one) reads no
// table entry and leaves the text as it was.
[[gnu::noipa]] double DistanceCallbackBody() {
    const double selected = WaypointIndex;
    const int32_t row = WholeIndex(selected, PositionRowCount);
    SetHiddenFlag(DistanceText.header, PowerSwitch == 0);
    if (row < 0) return selected;

    const double aircraftLatitude = DistanceText.sourceVariables[0].value;   // variable 0x47
    const double aircraftLongitude = DistanceText.sourceVariables[1].value;  // variable 0x48
    const float distance = WaypointDistance(WaypointOffset(row, aircraftLatitude, aircraftLongitude));
    WriteDistanceText(DistanceText, distance);
    return selected;
}

}  // namespace

double __stdcall DistanceCallback(uint32_t, uint32_t) { return WithExactArithmetic<DistanceCallbackBody>(); }
