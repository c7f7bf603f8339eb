// The calling contract of the nine mouse routines: host service 36 with 0x10000 and 0, once,
// before any state changes; the host's arguments unread; result 0.
// Reads and writes: the selection state, restored after each test; the fake host's record.
#include <gtest/gtest.h>

#include "controls/mouse_routines.h"
#include "tests/support/selection_state.h"

namespace {

struct RoutineCase {
    const char* name;
    MouseRoutine routine;
};

// From this selection every routine changes something, so a change made before the host call
// would show inside it.
constexpr Selection Start = {3614.0, 9, 5, 0};

const RoutineCase Routines[] = {
    {"PowerButton", PowerButton},       {"StepForward1", StepForward1},
    {"StepBack1", StepBack1},           {"StepForward10", StepForward10},
    {"StepBack10", StepBack10},         {"PreviousRegion", PreviousRegion},
    {"NextRegion", NextRegion},         {"PreviousGroup", PreviousGroup},
    {"NextGroup", NextGroup},
};

using MouseRoutineContract = SelectionFixture;

TEST_F(MouseRoutineContract, CallsSlot36OnceWithTheStateUntouchedThenChangesItAndReturns0) {
    for (const RoutineCase& c : Routines) {
        SetSelection(Start);
        host_.calls.clear();
        Selection seenInsideTheCall{};
        host_.hook = [&](const FakeHostCall&) { seenInsideTheCall = CurrentSelection(); };

        const uint32_t result = Click(c.routine);

        ASSERT_EQ(host_.calls.size(), 1u) << c.name;
        EXPECT_EQ(host_.calls[0].slot, MouseEventSlot) << c.name;
        EXPECT_EQ(host_.calls[0].arguments, (std::vector<uintptr_t>{0x10000, 0})) << c.name;
        EXPECT_EQ(seenInsideTheCall, Start) << c.name << ": state changed before the host call";
        EXPECT_NE(CurrentSelection(), Start) << c.name << ": no change after the host call";
        EXPECT_EQ(result, 0u) << c.name << " passed on the host's result or another value";
    }
}

}  // namespace
