// The region and group jump buttons. Each calls host service 36 first, then moves the selection
// to the first waypoint of a region, or of a group inside the current region.
// Reads: RegionCursor, GroupCursor, RegionTable, GroupStartTable.
// Writes: WaypointIndex, RegionCursor, GroupCursor.
#include "controls/group_start_table.h"
#include "controls/mouse_routines.h"
#include "controls/selection.h"
#include "database/partition_tables.h"
#include "database/waypoint_database.h"

namespace {

// The region jumps follow RegionCursor, not the selected waypoint, and always land on group 0.
[[gnu::noipa]] void PreviousRegionBody() {
    GroupCursor = 0;
    RegionCursor = static_cast<int16_t>(RegionCursor - 1);
    if (RegionCursor == -1) RegionCursor = RegionCount - 1;
    WaypointIndex = RegionTable[RegionCursor].first;
}

[[gnu::noipa]] void NextRegionBody() {
    GroupCursor = 0;
    RegionCursor = static_cast<int16_t>(RegionCursor + 1);
    if (RegionCursor == RegionCount) RegionCursor = 0;
    WaypointIndex = RegionTable[RegionCursor].first;
}

// The group jumps stay inside the current region. After steps GroupCursor may lie past the end
// of this region's list: going back then only lowers it until it names a group again.
[[gnu::noipa]] void PreviousGroupBody() {
    GroupCursor = static_cast<int16_t>(GroupCursor - 1);
    const GroupList& groups = GroupStartTable[RegionCursor];
    if (GroupCursor < 0) GroupCursor = static_cast<int16_t>(groups.count - 1);
    if (GroupCursor < groups.count) WaypointIndex = groups.first[GroupCursor];
}

[[gnu::noipa]] void NextGroupBody() {
    GroupCursor = static_cast<int16_t>(GroupCursor + 1);
    const GroupList& groups = GroupStartTable[RegionCursor];
    if (GroupCursor > groups.count - 1) GroupCursor = 0;
    WaypointIndex = groups.first[GroupCursor];
}

}  // namespace

uint32_t __stdcall PreviousRegion(uint32_t, uint32_t) { return AnswerClick<PreviousRegionBody>(); }
uint32_t __stdcall NextRegion(uint32_t, uint32_t) { return AnswerClick<NextRegionBody>(); }
uint32_t __stdcall PreviousGroup(uint32_t, uint32_t) { return AnswerClick<PreviousGroupBody>(); }
uint32_t __stdcall NextGroup(uint32_t, uint32_t) { return AnswerClick<NextGroupBody>(); }
