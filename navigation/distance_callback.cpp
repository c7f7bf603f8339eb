// The distance readout: how far the selected waypoint is, in nautical miles.
// Reads: WaypointIndex, PowerSwitch, the position tables, and the aircraft's latitude and longitude
// from DistanceText's first two source variables (the host brings them up to date before the call).
// Writes: DistanceText's text buffer and the hidden bit of its flags.
#include "controls/selection.h"
#include "face/element_text.h"
#include "face/face.h"
#include "module/truncate.h"
#include "navigation/distance_text.h"
#include "navigation/navigation.h"

double __stdcall DistanceCallback(uint32_t, uint32_t) {
    const double selected = WaypointIndex;
    const int32_t index = TruncateToInt32(selected);
    const double aircraftLatitude = DistanceText.sourceVariables[0].value;   // variable 0x47
    const double aircraftLongitude = DistanceText.sourceVariables[1].value;  // variable 0x48

    const float distance = WaypointDistance(WaypointOffset(index, aircraftLatitude, aircraftLongitude));

    SetHiddenFlag(DistanceText.header, PowerSwitch == 0);
    WriteDistanceText(DistanceText, distance);
    return selected;
}
