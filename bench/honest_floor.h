// The honest floor of a refresh: all that any implementation of the gauge must do when the host
// refreshes its six elements, counted by `make bench` the same way as the module
// (bench/instruction_count.cpp, tools/count_instructions.py), and built with the module's code
// generation (cmake/bench.cmake). Six entry points, each returning a double, as the host calls
// them; docs/performance.md says point by point what each must do and what it may leave out.
// What depends only on a waypoint's row of the constant tables (its latitude and longitude in
// arc-minutes, its cosine, which labels it has) may be computed once, at build time: here by
// Prepare, outside the counted work.
// Reads: the waypoint tables, the host's services table, the selection, power and aircraft the
// driver sets. Writes: the floor's own element records, text buffers and variable records.
#pragma once
#include <cstdint>

#include "host/host_services.h"

namespace honest_floor {

// Fills the per-row constants, from the module's own arithmetic, and takes the host's services
// table (the one the stand-in host wrote into the module's import table). Not counted.
void Prepare(HostServiceSlot* services);

// What the host does before it walks the face, not counted: the selection (a whole number, 0 to
// 3774) and power as the buttons leave them, and the distance's source variables brought up to date.
void Select(double selection, uint16_t power);

// One refresh: the six entry points in the order the host walks the face. Not counted itself
// (the host's walk); the entry points are.
void Refresh();

// What the floor wrote: the five texts, from its text buffers, the bearing and the hidden bits.
struct Readouts {
    const char *name, *distance, *region, *number, *stateCountry;
    int32_t bearing;
    uint32_t hidden;  // bit 0 the needle, then the five texts in the face's order
};
Readouts Last();

}  // namespace honest_floor
