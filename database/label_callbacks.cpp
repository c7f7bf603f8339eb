// The four label callbacks: the selected airport's name, region, waypoint number and state or
// country. Each reads WaypointIndex and PowerSwitch once, shows or hides its own element, writes
// its text whether shown or not, and returns the selection (the number callback: the number).
// Reads: WaypointIndex, PowerSwitch, the waypoint tables. Writes: its own element's hidden bit and text.
#include "database/label_callbacks.h"
#include "controls/selection.h"
#include "database/partition_lookup.h"
#include "database/waypoint_database.h"
#include "host/element_text.h"
#include "host/fpu_control.h"
#include "host/system_format.h"
#include "host/truncate.h"

static_assert(AirportNameTextLength == NameSlotSize - 2, "a name and its terminator fit the element");
static_assert(RegionTextLength == RegionLabelLength && StateCountryTextLength == StateCountryLabelLength,
              "each label fills its element");

namespace {

// The bodies run under the module's control word (host/fpu_control.h): the selection is compared
// and converted as a double.
[[gnu::noipa]] double AirportNameCallbackBody() {
    const double v = WaypointIndex;
    SetHiddenFlag(AirportNameText.header, PowerSwitch == 0);
    if (const int32_t slot = WholeIndex(v, WaypointCount); slot >= 0) {
        WriteShortText(AirportNameText, WaypointNameTable[slot]);  // at most 14 characters
    }
    return v;
}

[[gnu::noipa]] double RegionLabelCallbackBody() {
    const double v = WaypointIndex;
    SetHiddenFlag(RegionText.header, PowerSwitch == 0);
    if (const RegionRow* row = RegionRowHolding(v)) WriteFullLengthText<RegionTextLength>(RegionText, row->label);
    return v;
}

[[gnu::noipa]] double WaypointNumberCallbackBody() {
    const double v = WaypointIndex + 1.0;
    SetHiddenFlag(WaypointNumberText.header, PowerSwitch == 0);
    char text[SystemFormatBufferSize];
    wsprintfA(text, "WP %4d", TruncateInExactScope(v));  // 7 characters or more
    WriteFullLengthText<WaypointNumberTextLength>(WaypointNumberText, text);
    return v;
}

[[gnu::noipa]] double StateCountryLabelCallbackBody() {
    const double v = WaypointIndex;
    SetHiddenFlag(StateCountryText.header, PowerSwitch == 0);
    if (const StateCountryRow* row = StateCountryRowHolding(v)) {
        WriteFullLengthText<StateCountryTextLength>(StateCountryText, row->label);
    }
    return v;
}

}  // namespace

double __stdcall AirportNameCallback(uint32_t, uint32_t) { return WithExactArithmetic<AirportNameCallbackBody>(); }
double __stdcall RegionLabelCallback(uint32_t, uint32_t) { return WithExactArithmetic<RegionLabelCallbackBody>(); }
double __stdcall WaypointNumberCallback(uint32_t, uint32_t) { return WithExactArithmetic<WaypointNumberCallbackBody>(); }
double __stdcall StateCountryLabelCallback(uint32_t, uint32_t) {
    return WithExactArithmetic<StateCountryLabelCallbackBody>();
}
