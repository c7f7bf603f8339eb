// GroupStartTable: for each region, the first waypoint index of each of its groups, in ascending
// order; the group jump buttons step through these lists. Worked out from the partition tables
// when the module is built, so it follows any change of them.
// Reads: nothing. Writes: nothing; constant module data.
#pragma once
#include <array>
#include <cstdint>
#include "database/partition_tables.h"
#include "database/waypoint_database.h"

// Whether a StateCountryTable row lies inside a RegionTable row.
constexpr bool GroupLiesInRegion(const StateCountryRow& group, const RegionRow& region) {
    return region.first <= group.first && group.last <= region.last;
}

// The most groups any one region holds (CENTR AM's 29).
inline constexpr int MostGroupsInRegion = [] {
    int most = 0;
    for (const RegionRow& region : RegionTable) {
        int count = 0;
        for (const StateCountryRow& group : StateCountryTable) count += GroupLiesInRegion(group, region);
        if (count > most) most = count;
    }
    return most;
}();

struct GroupList {
    int32_t count;                         // 1 to MostGroupsInRegion
    int32_t first[MostGroupsInRegion];     // entries past count are 0 and never read
};

// Row r lists the first indices of the StateCountryTable rows that lie inside region r of
// RegionTable, in the table's ascending order; entry 0 is the region's own first index.
extern const std::array<GroupList, RegionCount> GroupStartTable;
