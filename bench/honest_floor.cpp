// The honest floor of a refresh (bench/honest_floor.h): the six entry points' irreducible work,
// with the module's own x87 routines (Cosine, ArcTangent2, SquareRoot) and exact-arithmetic scope,
// and the tests' wsprintfA. Built with the module's code generation; every routine of this
// namespace but Prepare (with RowAt), Select, Refresh and Last is counted by
// tools/count_instructions.py.
// Reads: the waypoint tables (Prepare), the host's services table, the selection, power and
// aircraft. Writes: the floor's own records, text buffers and variable records.
#include "bench/honest_floor.h"

#include "database/partition_lookup.h"
#include "database/waypoint_database.h"
#include "host/element_text.h"
#include "face/face.h"
#include "host/fpu_control.h"
#include "host/position_units.h"
#include "host/system_format.h"
#include "host/truncate.h"
#include "navigation/ieee_arithmetic.h"
#include "navigation/distance_callback.h"
#include "navigation/waypoint_offset.h"
#include "stand_in_host/stand_in_host.h"

namespace honest_floor {

namespace {

// What may be computed once from the constant tables: each row's converted coordinates and
// cosine, the raw longitude's sign, and which labels it has.
struct Row {
    WaypointRow position;
    bool west;
    const char* region;
    const char* stateCountry;
};
Row Rows[WaypointCount];

// The entry points and the fetch are routines of their own, as the host and the module have them
// (noipa: not inlined into Refresh, which stands for the host's walk and is not counted).

// The floor's own records, laid out as the module's: the host's services table reached through
// an import table, the bearing's three variable records, the needle's flags and the five texts,
// each with its buffer's address, written by the host.
ImportTableRecord Imports;
ModuleVar LatitudeVar{AircraftLatitudeVar, {}, 0.0, {}};
ModuleVar LongitudeVar{AircraftLongitudeVar, {}, 0.0, {}};
ModuleVar HeadingVar{AircraftHeadingVar, {}, 0.0, {}};
ElementHeader Needle;
TextElementRecord NameText, DistanceText, RegionText, NumberText, StateCountryText;
char Buffers[FaceTextCount][16];
int32_t Bearing;
uint16_t Power;

// The selection, where the module keeps it: the name element's first source variable.
double& Selection = NameText.sourceVariables[0].value;

[[gnu::noipa]] WaypointRow RowAt(int32_t index) { return WaypointRowFrom(LatitudeTable[index], LongitudeTable[index]); }

// The integer a whole number is (the selection, and the number shown, one more): it converts to
// itself whatever the rounding, so no control word is loaded for the truncation.
inline int32_t WholeNumber(double whole) {
    int32_t integer;
    asm("fistl %0" : "=m"(integer) : "t"(whole));
    return integer;
}

[[gnu::noipa]] void Fetch(ModuleVar& variable) {
    using VariableService = uint32_t(__stdcall*)(ModuleVar*);
    reinterpret_cast<VariableService>(Imports.panelServices[FetchVariableSlot])(&variable);
}

// The aircraft's conversions and the offset to the row, as each of the two entry points must do
// them: every named value rounded to single by its store; the difference's test, made on the
// double before that rounding, needs no store (the scope's word rounds it to double).
inline WaypointOffsetResult Offset(const WaypointRow& w, double latitude, double longitude) {
    const float aLatitude = Single(latitude / 60.0 / MetresPerArcSecond);
    float aLongitude = Single(longitude / HostLongitudePerTableUnit / 0.6 / 3314.01797530864);
    const float aCosine = Single(Cosine(static_cast<double>(aLatitude) / 60.0f * 0.0174532925f));
    aLongitude = Single(static_cast<double>(aLongitude) / 100.0f);
    const float north = Single(static_cast<double>(w.latitude) - aLatitude);
    const double exact = static_cast<double>(w.longitude) - aLongitude;
    float difference = Single(exact);
    if (exact < -10800.0f) difference = Single(static_cast<double>(difference) + 21600.0f);
    if (difference > 10800.0f) difference = Single(21600.0 - difference);
    const float east = Single((static_cast<double>(w.cosine) + aCosine) / 2.0f * static_cast<double>(difference));
    return {north, east, w.longitude, aLongitude};
}

// Inside the scope: the sign fix's truncation compared as the double it comes from (its
// truncation exceeds 10,800 in size exactly when it is 10,801 or more), the arc tangent, the
// bearing truncated with the scope's own words.
[[gnu::noipa]] double NeedleBody(double selection) {
    SetHiddenFlag(Needle, Power == 0);
    const Row& row = Rows[WholeNumber(selection)];
    const WaypointOffsetResult offset = Offset(row.position, LatitudeVar.value, LongitudeVar.value);
    float east = offset.east;
    if (row.west) {
        const double apart = static_cast<double>(offset.waypointLongitude) - offset.aircraftLongitude;
        if (apart >= 10801 || apart <= -10801) east = -east;
    }
    const double angle = ArcTangent2(offset.north, east);
    int16_t degrees = static_cast<int16_t>(TruncateInExactScope(90.0 - angle * 57.2957795130823 - HeadingVar.value));
    if (degrees < 0) degrees = static_cast<int16_t>(degrees + 360);
    return degrees;
}

[[gnu::noipa]] double __stdcall NeedleCallback(uint32_t) {
    const double selection = Selection;
    Fetch(LatitudeVar);
    Fetch(LongitudeVar);
    Fetch(HeadingVar);
    return WithExactArithmetic<NeedleBody>(selection);
}

// The distance as the readout shows it, formatted straight into the element's buffer: for every
// selection and an aircraft in the world it is 8 characters (with one decimal below 9.95 NM).
[[gnu::noipa]] double DistanceBody() {
    const double selection = Selection;
    SetHiddenFlag(DistanceText.header, Power == 0);
    const WaypointOffsetResult offset = Offset(Rows[WholeNumber(selection)].position, DistanceText.sourceVariables[0].value,
                                               DistanceText.sourceVariables[1].value);
    const double north = offset.north, east = offset.east;
    const double miles = Single(SquareRoot(north * north + east * east));
    if (miles < 9.95) {
        const int32_t tenths = TruncateInExactScope(miles * 10.0 + 0.5);
        wsprintfA(DistanceText.textBuffer, "%3d.%d NM", tenths / 10, tenths % 10);
    } else {
        wsprintfA(DistanceText.textBuffer, "%5d NM", TruncateInExactScope(miles));
    }
    return selection;
}

[[gnu::noipa]] double __stdcall DistanceCallback(uint32_t, uint32_t) { return WithExactArithmetic<DistanceBody>(); }

// The labels need no scope: the whole-number range test and the row's conversion round as any
// word says (host/truncate.h), and they compute nothing.
[[gnu::noipa]] double __stdcall NameCallback(uint32_t, uint32_t) {
    const double selection = Selection;
    SetHiddenFlag(NameText.header, Power == 0);
    if (const int32_t row = WholeIndex(selection, WaypointCount); row >= 0)
        WriteShortText(NameText, WaypointNameTable[row]);
    return selection;
}

[[gnu::noipa]] double __stdcall RegionCallback(uint32_t, uint32_t) {
    const double selection = Selection;
    SetHiddenFlag(RegionText.header, Power == 0);
    if (const int32_t row = WholeIndex(selection, WaypointCount); row >= 0)
        WriteFullLengthText<RegionLabelLength>(RegionText, Rows[row].region);
    return selection;
}

// The number is 7 characters for every selection: formatted straight into the buffer.
[[gnu::noipa]] double __stdcall NumberCallback(uint32_t, uint32_t) {
    const double number = Selection + 1.0;
    SetHiddenFlag(NumberText.header, Power == 0);
    wsprintfA(NumberText.textBuffer, "WP %4d", WholeNumber(number));
    return number;
}

[[gnu::noipa]] double __stdcall StateCountryCallback(uint32_t, uint32_t) {
    const double selection = Selection;
    SetHiddenFlag(StateCountryText.header, Power == 0);
    if (const int32_t row = WholeIndex(selection, WaypointCount); row >= 0)
        WriteFullLengthText<StateCountryLabelLength>(StateCountryText, Rows[row].stateCountry);
    return selection;
}

}  // namespace

void Prepare(HostServiceSlot* services) {
    for (int32_t index = 0; index < WaypointCount; ++index) {
        Rows[index] = {WithExactArithmetic<RowAt>(index), LongitudeTable[index] < 0,
                       RegionRowHolding(index)->label, StateCountryRowHolding(index)->label};
    }
    Imports.panelServices = services;
    TextElementRecord* const texts[FaceTextCount] = {&NameText, &DistanceText, &RegionText, &NumberText, &StateCountryText};
    for (int child = 0; child < FaceTextCount; ++child) texts[child]->textBuffer = Buffers[child];
    DistanceText.sourceVariables[0].id = AircraftLatitudeVar;
    DistanceText.sourceVariables[1].id = AircraftLongitudeVar;
}

void Select(double selection, uint16_t power) {
    Selection = selection;
    Power = power;
    BringSourceVariablesUpToDate(DistanceText);
}

void Refresh() {
    Bearing = static_cast<int32_t>(NeedleCallback(0));
    NameCallback(0, 0);
    DistanceCallback(0, 0);
    RegionCallback(0, 0);
    NumberCallback(0, 0);
    StateCountryCallback(0, 0);
}

Readouts Last() {
    const ElementHeader* const elements[6] = {&Needle, &NameText.header, &DistanceText.header, &RegionText.header,
                                              &NumberText.header, &StateCountryText.header};
    uint32_t hidden = 0;
    for (int i = 0; i < 6; ++i) hidden |= (elements[i]->flags & HiddenFlag ? 1u : 0u) << i;
    return {NameText.textBuffer, DistanceText.textBuffer, RegionText.textBuffer, NumberText.textBuffer,
            StateCountryText.textBuffer, Bearing, hidden};
}

}  // namespace honest_floor
