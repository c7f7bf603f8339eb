// The honest floor of a refresh (bench/honest_floor.h): the six callbacks' irreducible work, with
// the module's own x87 routines (Cosine, ArcTangent2, SquareRoot), the tests' wsprintfA, and the
// module's control word where a callback rounds. Built with the module's code generation; every
// routine of this namespace is counted by tools/count_instructions.py.
// Reads: the waypoint tables (Prepare), the selection and aircraft handed to Refresh.
// Writes: the floor's own readouts.
#include "bench/honest_floor.h"

#include "database/partition_lookup.h"
#include "database/waypoint_database.h"
#include "host/fpu_control.h"
#include "host/position_units.h"
#include "host/system_format.h"
#include "navigation/ieee_arithmetic.h"
#include "navigation/navigation.h"
#include "navigation/offset_angle.h"

namespace honest_floor {

namespace {

// What may be computed once from the constant tables: each row's converted coordinates and
// cosine, the raw longitude's sign, and which labels the row has.
struct Row {
    WaypointRow position;
    bool west;
    const char* region;
    const char* stateCountry;
};
Row Rows[WaypointCount];

Readouts Out;
double Selection;
const Aircraft* Plane;
uint16_t Power;

[[gnu::noipa]] WaypointRow RowAt(int32_t index) { return WaypointRowFrom(LatitudeTable[index], LongitudeTable[index]); }

// The only copy a label needs: up to its terminator.
inline void Copy(char* to, const char* from) {
    while ((*to++ = *from++) != '\0') {
    }
}

inline void Hide(uint32_t bit) { Out.hidden = Power == 0 ? Out.hidden | bit : Out.hidden & ~bit; }

// The aircraft's conversions and the offset to the row, as each of the two callbacks must do them.
inline WaypointOffsetResult Offset(const WaypointRow& w, double latitude, double longitude) {
    const float aLatitude = Single(latitude / 60.0 / MetresPerArcSecond);
    float aLongitude = Single(longitude / HostLongitudePerTableUnit / 0.6 / 3314.01797530864);
    const float aCosine = Single(Cosine(static_cast<double>(aLatitude) / 60.0f * 0.0174532925f));
    aLongitude = Single(static_cast<double>(aLongitude) / 100.0f);
    const float north = Single(static_cast<double>(w.latitude) - aLatitude);
    const double exact = Double(static_cast<double>(w.longitude) - aLongitude);
    float difference = Single(exact);
    if (exact < -10800.0f) difference = Single(static_cast<double>(difference) + 21600.0f);
    if (difference > 10800.0f) difference = Single(21600.0 - difference);
    const float east = Single((static_cast<double>(w.cosine) + aCosine) / 2.0f * static_cast<double>(difference));
    return {north, east, w.longitude, aLongitude};
}

[[gnu::noipa]] int32_t Bearing() {
    const int32_t row = static_cast<int32_t>(Selection);
    Hide(1);
    const WaypointOffsetResult offset = Offset(Rows[row].position, Plane->latitude, Plane->longitude);
    float east = offset.east;
    if (Rows[row].west) {
        const int32_t apart =
            static_cast<int32_t>(static_cast<double>(offset.waypointLongitude) - offset.aircraftLongitude);
        if (apart > 10800 || apart < -10800) east = -east;
    }
    const double angle = OffsetAngle<ArcTangent2>(offset.north, east);
    int16_t degrees = static_cast<int16_t>(static_cast<int32_t>(Double(90.0 - angle * 57.2957795130823 - Plane->heading)));
    if (degrees < 0) degrees = static_cast<int16_t>(degrees + 360);
    return degrees;
}

[[gnu::noipa]] void Distance() {
    const int32_t row = static_cast<int32_t>(Selection);
    Hide(4);
    const WaypointOffsetResult offset = Offset(Rows[row].position, Plane->latitude, Plane->longitude);
    const double north = offset.north, east = offset.east;
    const double miles = Single(SquareRoot(north * north + east * east));
    char text[SystemFormatBufferSize];
    if (miles < 9.95) {
        const int32_t tenths = static_cast<int32_t>(miles * 10.0 + 0.5);
        wsprintfA(text, "%3d.%d NM", tenths / 10, tenths % 10);
    } else {
        wsprintfA(text, "%5d NM", static_cast<int32_t>(miles));
    }
    Copy(Out.distance, text);
}

[[gnu::noipa]] void Labels() {
    int32_t row = static_cast<int32_t>(Selection);
    Hide(2);
    Copy(Out.name, WaypointNameTable[row]);
    row = static_cast<int32_t>(Selection);
    Hide(8);
    Copy(Out.region, Rows[row].region);
    char text[SystemFormatBufferSize];
    wsprintfA(text, "WP %4d", static_cast<int32_t>(Selection + 1.0));
    Hide(16);
    Copy(Out.number, text);
    row = static_cast<int32_t>(Selection);
    Hide(32);
    Copy(Out.stateCountry, Rows[row].stateCountry);
}

}  // namespace

void Prepare() {
    for (int32_t index = 0; index < WaypointCount; ++index) {
        Rows[index] = {WithExactArithmetic<RowAt>(index), LongitudeTable[index] < 0,
                       RegionRowHolding(index)->label, StateCountryRowHolding(index)->label};
    }
}

void Refresh(double selection, const Aircraft& aircraft, uint16_t power) {
    Selection = selection;
    Plane = &aircraft;
    Power = power;
    Out.bearing = WithExactArithmetic<Bearing>();
    Labels();
    WithExactArithmetic<Distance>();
}

const Readouts& Last() { return Out; }

}  // namespace honest_floor
