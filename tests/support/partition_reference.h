// The partition lookups as the tables define them, for tests to check the module against: each
// row's inclusive range tested in turn. Reads: RegionTable, StateCountryTable. Writes: nothing.
#pragma once
#include <cstdint>
#include "database/partition_tables.h"
#include "database/waypoint_database.h"

// The region row that holds index, or -1.
inline int RegionRowHolding(int32_t index) {
    for (int r = 0; r < RegionCount; ++r)
        if (RegionTable[r].first <= index && index <= RegionTable[r].last) return r;
    return -1;
}

// The state-or-country row that holds index, or -1.
inline int StateCountryRowHolding(int32_t index) {
    for (int s = 0; s < StateCountryCount; ++s)
        if (StateCountryTable[s].first <= index && index <= StateCountryTable[s].last) return s;
    return -1;
}
