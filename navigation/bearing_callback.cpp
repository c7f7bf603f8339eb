// The bearing needle: the waypoint's direction in whole degrees clockwise from the aircraft's nose.
// Reads: WaypointIndex, PowerSwitch, the position tables, and the aircraft's latitude, longitude and
// heading fetched through host service 40 into the needle's own three variable records.
// Writes: those three records (through the host) and the hidden bit of BearingSprite's flags.
#include "navigation/bearing_callback.h"
#include "controls/selection.h"
#include "database/waypoint_database.h"
#include "host/element_text.h"
#include "host/host_services.h"
#include "host/fpu_control.h"
#include "host/truncate.h"
#include "navigation/ieee_arithmetic.h"
#include "navigation/offset_angle.h"
#include "navigation/waypoint_offset.h"

constinit ModuleVar BearingLatitudeVar = {AircraftLatitudeVar, {}, 0.0, {}};
constinit ModuleVar BearingLongitudeVar = {AircraftLongitudeVar, {}, 0.0, {}};
constinit ModuleVar BearingHeadingVar = {AircraftHeadingVar, {}, 0.0, {}};

namespace {

constexpr int32_t HalfTurnArcMinutes = 10800;
constexpr double DegreesPerRadian = 57.2957795130823;  // a hair below 180/pi; the edge bearings rely on it
constexpr double NorthFromEast = 90.0;                 // east counter-clockwise to north clockwise
constexpr int16_t FullTurnDegrees = 360;

}  // namespace

int16_t RelativeBearing(int32_t waypointLongitude, const WaypointOffsetResult& offset, double heading) {
    // The offset reverses the east sign when it takes the short way round by subtracting from a
    // full turn, which (for an aircraft longitude from 0 up to a turn) only a waypoint west of the
    // prime meridian can need. Turn it back when the whole arc-minutes between the two longitudes
    // exceed half a turn; a gap above 10,800 but below 10,801 truncates to 10,800 and keeps the
    // reversed sign. The truncation of the gap exceeds 10,800 in size exactly when the gap itself
    // is 10,801 or more in size, so two comparisons of the double make the test with no
    // conversion. Only a NaN gap (a NaN host longitude) is told apart: its truncation, the lowest
    // integer, turned the sign; the east offset is NaN then, and the bearing is the same either way.
    float east = offset.east;
    if (waypointLongitude < 0) {
        const double apart = static_cast<double>(offset.waypointLongitude) - offset.aircraftLongitude;
        if (apart >= HalfTurnArcMinutes + 1 || apart <= -(HalfTurnArcMinutes + 1)) east = -east;
    }

    // Radians from east, counter-clockwise (a diagonal's from its constant, the rest from fpatan);
    // then degrees from north, clockwise, less the heading. The module's word rounds each step to
    // double as it is made, so the bearing needs no store to be the double it names.
    const double angle = OffsetAngle<ArcTangent2>(offset.north, east);
    const double bearing = NorthFromEast - angle * DegreesPerRadian - heading;

    // Whole degrees toward zero, kept to 16 bits (wrapping, for host headings far out of range),
    // and one turn added to a negative value: -0.9 gives 0, -1.2 gives 359.
    int16_t degrees = static_cast<int16_t>(TruncateInExactScope(bearing));
    if (degrees < 0) degrees = static_cast<int16_t>(degrees + FullTurnDegrees);
    return degrees;
}

namespace {

// Everything after the fetches, under the module's control word. A selection that names no row
// of the position tables (the buttons never make one) reads no table entry and gives 0.
[[gnu::noipa]] double BearingCallbackBody(double selected) {
    SetHiddenFlag(BearingSprite.header, PowerSwitch == 0);
    const int32_t row = WholeIndex(selected, PositionRowCount);
    if (row < 0) return 0;

    const WaypointOffsetResult offset = WaypointOffset(row, BearingLatitudeVar.value, BearingLongitudeVar.value);
    return RelativeBearing(LongitudeTable[row], offset, BearingHeadingVar.value);
}

}  // namespace

// The host's variable service runs under the host's own control word.
double __stdcall BearingCallback(uint32_t) {
    const double selected = WaypointIndex;
    FetchVariable(&BearingLatitudeVar);
    FetchVariable(&BearingLongitudeVar);
    FetchVariable(&BearingHeadingVar);
    return WithExactArithmetic<BearingCallbackBody>(selected);
}
