// The honest floor of a refresh: all that any implementation of the gauge must do when the host
// refreshes its six elements, counted by `make bench` the same way as the module
// (bench/instruction_count.cpp, tools/count_instructions.py). Per refresh: each of the six
// callbacks converts the selection to a row (a truncation) and shows or hides its element; the
// bearing and the distance each convert the aircraft's latitude and longitude and work out the
// offset to the waypoint from them, with its one cosine (every call recomputes from its inputs),
// inside their own control-word scope; the bearing its arc tangent and truncation (and, for a
// waypoint west of the prime meridian, the sign fix's), the distance its square root and
// truncation; the label copies, and the two formatted writes, the distance as the readout shows
// it ("%3d.%d NM" below 9.95 NM). What depends only on a waypoint's row of the constant tables
// (its latitude and longitude in arc-minutes, its cosine, which labels it has) may be computed
// once, at build time: here by Prepare, outside the counted work.
// Reads: the waypoint tables, the aircraft and selection handed to Prepare and Refresh.
// Writes: the floor's own six text buffers and hidden flags.
#pragma once
#include <cstdint>

namespace honest_floor {

struct Aircraft {
    double latitude, longitude, heading;  // the host's units
};

// Fills the per-row constants, from the module's own arithmetic. Not counted.
void Prepare();

// One refresh of the selection (a whole number, 0 to 3774), as the host walks the face; power as
// PowerSwitch.
void Refresh(double selection, const Aircraft& aircraft, uint16_t power);

// What the floor wrote, for a check that it did the work: the six texts and the bearing.
struct Readouts {
    char name[16], distance[16], region[16], number[16], stateCountry[16];
    int32_t bearing;
    uint32_t hidden;
};
const Readouts& Last();

}  // namespace honest_floor
