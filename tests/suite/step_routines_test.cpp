// The power button, the four step buttons and the region lookup they share.
// Reads and writes: the selection state, restored after each test; the fake host's record.
#include <gtest/gtest.h>

#include <cmath>
#include "controls/mouse_routines.h"
#include "tests/support/selection_state.h"

namespace {

using PowerButtonTest = SelectionFixture;

// Starting from power 0, four clicks should give 1, 0, 1, 0. The waypoint, region and group must
// keep 1234, 3 and 2 throughout.
TEST_F(PowerButtonTest, TogglesBetweenOffAndOnAndTouchesNothingElse) {
    SetSelection({1234.0, 3, 2, 0});
    const uint16_t expected[] = {1, 0, 1, 0};
    for (int click = 0; click < 4; ++click) {
        Click(PowerButton);
        EXPECT_EQ(CurrentSelection(), (Selection{1234.0, 3, 2, expected[click]})) << "after click " << click + 1;
    }
}

struct StepCase {
    const char* routineName;
    MouseRoutine routine;
    double from;
    int16_t fromRegion;
    double to;
    int16_t toRegion;
};

// Each row gives a start and an expected end. The rows cross region boundaries (248 to 249 moves
// region 0 to 1), and cover the wraps at 0 and 3774 and a 10-step overshoot, which goes to 0.
const StepCase Steps[] = {
    {"StepForward1", StepForward1, 0, 0, 1, 0},
    {"StepForward1", StepForward1, 248, 0, 249, 1},
    {"StepForward1", StepForward1, 3614, 9, 3615, 10},
    {"StepForward1", StepForward1, 3773, 15, 3774, 15},
    {"StepForward1", StepForward1, 3774, 15, 0, 0},
    {"StepBack1", StepBack1, 1, 0, 0, 0},
    {"StepBack1", StepBack1, 249, 1, 248, 0},
    {"StepBack1", StepBack1, 3761, 15, 3760, 14},
    {"StepBack1", StepBack1, 0, 0, 3774, 15},
    {"StepForward10", StepForward10, 0, 0, 10, 0},
    {"StepForward10", StepForward10, 240, 0, 250, 1},
    {"StepForward10", StepForward10, 3270, 6, 3280, 7},
    {"StepForward10", StepForward10, 3764, 15, 3774, 15},
    {"StepForward10", StepForward10, 3765, 15, 0, 0},
    {"StepForward10", StepForward10, 3770, 15, 0, 0},
    {"StepForward10", StepForward10, 3774, 15, 0, 0},
    {"StepBack10", StepBack10, 3774, 15, 3764, 15},
    {"StepBack10", StepBack10, 259, 1, 249, 1},
    {"StepBack10", StepBack10, 258, 1, 248, 0},
    {"StepBack10", StepBack10, 245, 0, 235, 0},
    {"StepBack10", StepBack10, 10, 0, 0, 0},
    {"StepBack10", StepBack10, 9, 0, 3774, 15},
    {"StepBack10", StepBack10, 5, 0, 3774, 15},
    {"StepBack10", StepBack10, 0, 0, 3774, 15},
};

using StepRoutines = SelectionFixture;

// The power stays off and the group cursor stays where it was, also across a region boundary.
TEST_F(StepRoutines, MoveWrapAndKeepTheRegionInStep) {
    for (const StepCase& c : Steps) {
        // Group 5 and power 0 are set, so any change to either shows in the comparison.
        SetSelection({c.from, c.fromRegion, 5, 0});
        Click(c.routine);
        EXPECT_EQ(CurrentSelection(), (Selection{c.to, c.toRegion, 5, 0})) << c.routineName << " from " << c.from;
    }
}

// Plain TEST, so the selection is saved here and restored at the end.
TEST(SyncRegionCursor, NamesTheRegionThatHoldsEverySelection) {
    const Selection saved = CurrentSelection();
    int16_t region = 0;
    // Walks every waypoint and moves the expected region forward when i reaches the next region's
    // first waypoint. The region + 1 < 16 test keeps RegionFirsts indexed within its 16 entries.
    for (int i = 0; i < 3775; ++i) {
        if (region + 1 < 16 && i == RegionFirsts[region + 1]) ++region;
        WaypointIndex = i;
        // Setting the cursor to -1 before each call means a value left over from the previous
        // index cannot pass.
        RegionCursor = -1;
        SyncRegionCursor();
        EXPECT_EQ(RegionCursor, region) << "selection " << i;
    }
    SetSelection(saved);
}

TEST(SyncRegionCursor, LeavesTheCursorForAnIndexNoRegionHolds) {
    const Selection saved = CurrentSelection();
    // Below 0, above 3774, a fraction and NaN: none lies in any region, so the cursor must keep 7.
    for (double index : {-1.0, 3775.0, 248.5, std::nan("")}) {
        WaypointIndex = index;
        RegionCursor = 7;
        SyncRegionCursor();
        EXPECT_EQ(RegionCursor, 7) << "selection " << index;
    }
    SetSelection(saved);
}

}  // namespace
