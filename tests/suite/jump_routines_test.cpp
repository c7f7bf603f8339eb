// The region and group jumps: where each click lands, how the cursors move, and the group
// cursor left stale by steps.
// Reads and writes: the selection state, restored after each test; the fake host's record.
#include <gtest/gtest.h>

#include <vector>
#include "controls/mouse_routines.h"
#include "tests/support/selection_state.h"

namespace {

// Each case clicks one routine repeatedly from the selection in from. afterEachClick holds the
// selection expected after click 1, 2 and so on, so its size is the number of clicks. The fourth
// field of a selection never changes in any of these cases.
struct JumpCase {
    const char* what;
    MouseRoutine routine;
    Selection from;
    std::vector<Selection> afterEachClick;
};

// Region jumps wrap in both directions: previous from region 0 goes to region 15 at 3761, and next
// from region 15 goes to region 0 at 0. Every jump lands on the target region's first waypoint
// with the group cursor at 0. For example, from 1800 in region 3, previous lands on 586, which is
// region 2's first waypoint. It does not go to region 3's own first.
const std::vector<JumpCase> RegionJumps = {
    {"previous region from region 0", PreviousRegion, {5, 0, 1, 0}, {{3761, 15, 0, 0}, {3742, 14, 0, 0}}},
    {"next region from region 15", NextRegion, {3770, 15, 4, 1}, {{0, 0, 0, 1}, {249, 1, 0, 1}}},
    {"previous region goes to the region's first, not to this one's", PreviousRegion, {1800, 3, 0, 0},
     {{586, 2, 0, 0}}},
    {"next region resets a group cursor left past the end", NextRegion, {3617, 10, 20, 0},
     {{3623, 11, 0, 0}}},
    {"previous region resets the group cursor", PreviousRegion, {3588, 9, 28, 0}, {{3295, 8, 0, 0}}},
};

// Region 12 has one group, so next and previous both land on 3710 and stay there. In region 10 the
// stale cursor 20 drops by one per click while the index stays at 3617, until the cursor reaches
// 2. From there the clicks visit 3619, 3618, 3615 and then wrap back to 3619, so that region has
// three groups. Next with the same stale cursor goes straight to group 0.
const std::vector<JumpCase> GroupJumps = {
    {"one group, next", NextGroup, {3720, 12, 0, 0}, {{3710, 12, 0, 0}, {3710, 12, 0, 0}}},
    {"one group, previous", PreviousGroup, {3720, 12, 0, 0}, {{3710, 12, 0, 0}, {3710, 12, 0, 0}}},
    {"two groups alternate", NextGroup, {3738, 13, 0, 0},
     {{3741, 13, 1, 0}, {3738, 13, 0, 0}, {3741, 13, 1, 0}}},
    {"next inside region 2", NextGroup, {792, 2, 3, 0}, {{851, 2, 4, 0}}},
    {"previous from group 0 wraps to the last group", PreviousGroup, {586, 2, 0, 0},
     {{1323, 2, 12, 0}, {1286, 2, 11, 0}}},
    {"next from the last group wraps inside the region", NextGroup, {3588, 9, 28, 1}, {{3420, 9, 0, 1}}},
    {"next after steps moves on from the group last jumped to", NextGroup, {309, 1, 0, 0}, {{251, 1, 1, 0}}},
    {"next with a stale cursor past a shorter list", NextGroup, {3617, 10, 20, 0}, {{3615, 10, 0, 0}}},
    {"previous with a stale cursor only lowers it until it names a group", PreviousGroup, {3617, 10, 20, 0},
     {{3617, 10, 19, 0}, {3617, 10, 18, 0}, {3617, 10, 17, 0}, {3617, 10, 16, 0}, {3617, 10, 15, 0},
      {3617, 10, 14, 0}, {3617, 10, 13, 0}, {3617, 10, 12, 0}, {3617, 10, 11, 0}, {3617, 10, 10, 0},
      {3617, 10, 9, 0}, {3617, 10, 8, 0}, {3617, 10, 7, 0}, {3617, 10, 6, 0}, {3617, 10, 5, 0},
      {3617, 10, 4, 0}, {3617, 10, 3, 0}, {3619, 10, 2, 0}, {3618, 10, 1, 0}, {3615, 10, 0, 0},
      {3619, 10, 2, 0}}},
};

// Sets the start selection and then calls the routine once per expected entry. The check runs
// after every click, so a failure names its click, counted from 1. The routine is passed
// UnreadArgument1 and UnreadArgument2 as the host's two words.
void ExpectClicks(const JumpCase& c) {
    SetSelection(c.from);
    for (size_t click = 0; click < c.afterEachClick.size(); ++click) {
        c.routine(UnreadArgument1, UnreadArgument2);
        EXPECT_EQ(CurrentSelection(), c.afterEachClick[click]) << c.what << ", click " << click + 1;
    }
}

using RegionJumpRoutines = SelectionFixture;
using GroupJumpRoutines = SelectionFixture;

TEST_F(RegionJumpRoutines, LandOnTheFirstWaypointOfTheNeighbouringRegionAtGroup0) {
    for (const JumpCase& c : RegionJumps) ExpectClicks(c);
}

// With sixteen regions, click k of NextRegion lands on region k % 16, so click 16 brings the
// selection back to region 0. PreviousRegion then visits region (16 - k) % 16: 15, 14, down to 0.
// Each stop is expected at RegionFirsts of that region with the group cursor at 0.
TEST_F(RegionJumpRoutines, SixteenClicksVisitEveryRegionOnceInEachDirection) {
    SetSelection({0, 0, 0, 0});
    for (int click = 1; click <= 16; ++click) {
        Click(NextRegion);
        const int16_t region = static_cast<int16_t>(click % 16);
        EXPECT_EQ(CurrentSelection(), (Selection{double(RegionFirsts[region]), region, 0, 0}))
            << "next region, click " << click;
    }
    for (int click = 1; click <= 16; ++click) {
        Click(PreviousRegion);
        const int16_t region = static_cast<int16_t>((16 - click) % 16);
        EXPECT_EQ(CurrentSelection(), (Selection{double(RegionFirsts[region]), region, 0, 0}))
            << "previous region, click " << click;
    }
}

// Steps move the index without moving the group cursor. That is why the case starting at 309 with
// cursor 0 lands on group 1 (251) rather than on the group after 309.
TEST_F(GroupJumpRoutines, StepThroughTheGroupsOfTheCurrentRegionOnly) {
    for (const JumpCase& c : GroupJumps) ExpectClicks(c);
}

}  // namespace
