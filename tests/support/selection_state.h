// The selection state as one comparable, printable value, and a test fixture that puts the
// module's state back after each test (tests/support/module_state.h) and routes host calls to a
// recording fake.
// Reads and writes: WaypointIndex, RegionCursor, GroupCursor, PowerSwitch; ImportTable (by FakeHost).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include "controls/selection.h"
#include "host/element_records.h"
#include "tests/support/fake_host.h"
#include "tests/support/module_state.h"

struct Selection {
    double waypoint;
    int16_t region;
    int16_t group;
    uint16_t power;

    friend bool operator==(const Selection&, const Selection&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Selection& s) {
        return out << "{waypoint " << s.waypoint << ", region " << s.region << ", group " << s.group
                   << ", power " << s.power << "}";
    }
};

inline Selection CurrentSelection() { return {WaypointIndex, RegionCursor, GroupCursor, PowerSwitch}; }

inline void SetSelection(const Selection& s) {
    WaypointIndex = s.waypoint;
    RegionCursor = s.region;
    GroupCursor = s.group;
    PowerSwitch = s.power;
}

// Arguments the routines must not read: anything they did with them would show.
inline constexpr uint32_t UnreadArgument1 = 0xDEADBEEF;
inline constexpr uint32_t UnreadArgument2 = 0x7FFFFFFF;

class SelectionFixture : public testing::Test {
protected:
    void SetUp() override { host_.Install(); }
    void TearDown() override { host_.Uninstall(); }

    uint32_t Click(MouseRoutine routine) { return routine(UnreadArgument1, UnreadArgument2); }

    FakeHost host_;

private:
    ModuleStateGuard saved_;  // puts the module back after TearDown
};
