// GroupStartTable against the rule it is made by: region r's list is the first indices of the
// StateCountryTable rows inside region r, ascending.
// Reads: GroupStartTable, RegionTable, StateCountryTable. Writes: nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>
#include "controls/group_start_table.h"
#include "database/partition_tables.h"
#include "database/waypoint_database.h"

namespace {

TEST(GroupStartTable, ListsTheGroupsOfEachRegionByTheirFirstIndex) {
    int entries = 0;
    for (int r = 0; r < RegionCount; ++r) {
        std::vector<int32_t> byRule;
        for (const StateCountryRow& row : StateCountryTable) {
            if (RegionTable[r].first <= row.first && row.last <= RegionTable[r].last) byRule.push_back(row.first);
        }
        std::sort(byRule.begin(), byRule.end());
        const GroupList& list = GroupStartTable[r];
        ASSERT_GE(list.count, 1) << "region " << r;
        ASSERT_LE(list.count, MostGroupsInRegion) << "region " << r;
        const std::vector<int32_t> stored(list.first, list.first + list.count);
        EXPECT_EQ(stored, byRule) << "region " << r << " " << RegionTable[r].label;
        entries += list.count;
    }
    EXPECT_EQ(entries, StateCountryCount);
}

}  // namespace
