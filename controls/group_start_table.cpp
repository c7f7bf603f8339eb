// The group lists of the sixteen regions, worked out by the compiler from the partition tables
// (tests/suite/group_start_table_test.cpp holds them to the rule by a search of its own).
// Reads: RegionTable, StateCountryTable, at build time. Writes: nothing.
#include "controls/group_start_table.h"

namespace {

constexpr std::array<GroupList, RegionCount> GroupListsOfRegions() {
    std::array<GroupList, RegionCount> lists{};
    for (int r = 0; r < RegionCount; ++r) {
        GroupList& list = lists[r];
        for (const StateCountryRow& group : StateCountryTable)
            if (GroupLiesInRegion(group, RegionTable[r])) list.first[list.count++] = group.first;
    }
    return lists;
}

}  // namespace

constinit const std::array<GroupList, RegionCount> GroupStartTable = GroupListsOfRegions();
