// The lookup of the partition rows that hold a selection, worked out from the partition tables
// (database/partition_tables.h) when the module is built.
// Reads: the partition tables. Writes: nothing.
#include "database/partition_lookup.h"

#include <array>

#include "database/partition_tables.h"
#include "database/waypoint_database.h"
#include "host/truncate.h"

namespace {

// The rows of the region holding each state or country, and of the state or country holding
// each waypoint, worked out by the compiler from the two partition tables, so that a lookup is two
// reads rather than a search. The partitions must be sound for that: every waypoint in exactly
// one state or country, every state or country inside exactly one region.
constexpr int HoldingRegion(int g) {
    int found = -1;
    for (int r = 0; r < RegionCount; ++r)
        if (RegionTable[r].first <= StateCountryTable[g].first && StateCountryTable[g].last <= RegionTable[r].last)
            found = found == -1 ? r : -2;
    return found;
}

constexpr bool PartitionsAreSound() {
    std::array<int, WaypointCount> holders{};
    for (int g = 0; g < StateCountryCount; ++g) {
        if (HoldingRegion(g) < 0 || StateCountryTable[g].first < 0 || StateCountryTable[g].last >= WaypointCount)
            return false;
        for (int32_t i = StateCountryTable[g].first; i <= StateCountryTable[g].last; ++i) ++holders[i];
    }
    for (const int count : holders)
        if (count != 1) return false;
    return true;
}
static_assert(PartitionsAreSound(), "every waypoint in one state or country, every one of those inside one region");

constexpr std::array<uint8_t, WaypointCount> StateCountryRowOfWaypoint = [] {
    std::array<uint8_t, WaypointCount> rows{};
    for (int g = 0; g < StateCountryCount; ++g)
        for (int32_t i = StateCountryTable[g].first; i <= StateCountryTable[g].last; ++i) rows[i] = static_cast<uint8_t>(g);
    return rows;
}();

constexpr std::array<uint8_t, StateCountryCount> RegionRowOfStateCountryRow = [] {
    std::array<uint8_t, StateCountryCount> rows{};
    for (int g = 0; g < StateCountryCount; ++g) rows[g] = static_cast<uint8_t>(HoldingRegion(g));
    return rows;
}();

// The whole waypoint at or below v, if v lies from 0 up to the last airport, else -1 (NaN too).
// The callers run inside an exact-arithmetic scope (the label callbacks, the buttons).
int32_t WaypointAtOrBelow(double v) { return v >= 0.0 && v < WaypointCount ? TruncateInExactScope(v) : -1; }

}  // namespace

// The rows' first indices are whole numbers, so the row of the whole waypoint at or below v is the
// only one that can hold v; it does when v is no further than its last index (a fraction past it
// lies between two rows).
const StateCountryRow* StateCountryRowHolding(double v) {
    const int32_t waypoint = WaypointAtOrBelow(v);
    if (waypoint < 0) return nullptr;
    const StateCountryRow& row = StateCountryTable[StateCountryRowOfWaypoint[waypoint]];
    return v <= row.last ? &row : nullptr;
}

const RegionRow* RegionRowHolding(double v) {
    const int32_t waypoint = WaypointAtOrBelow(v);
    if (waypoint < 0) return nullptr;
    const RegionRow& row = RegionTable[RegionRowOfStateCountryRow[StateCountryRowOfWaypoint[waypoint]]];
    return v <= row.last ? &row : nullptr;
}
