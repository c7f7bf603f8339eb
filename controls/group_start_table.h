// GroupStartTable: for each region, the first waypoint index of each of its state-or-country
// groups, in ascending order; the group jump buttons step through these lists.
// Reads: nothing. Writes: nothing; constant module data.
#pragma once
#include <cstdint>
#include "database/waypoint_database.h"

inline constexpr int MostGroupsInRegion = 29;  // CENTR AM

struct GroupList {
    int32_t count;                         // 1 to MostGroupsInRegion
    int32_t first[MostGroupsInRegion];     // entries past count are 0 and never read
};

// Row r lists the first indices of the StateCountryTable rows that lie inside region r of
// RegionTable; entry 0 is the region's own first index.
extern const GroupList GroupStartTable[RegionCount];
