// The module's arithmetic whatever x87 control word the host leaves set: the distance text and
// the bearing of a seeded sweep against the IEEE reference under every precision and rounding
// mode, the offsets, distances and bearings to the bit, and every routine the host calls handing
// back the caller's control word with no exception pending that the caller would fault on.
// Reads and writes: the text elements' buffers, flags and source variables, the bearing's
// variable records and the selection, all put back after each test; host calls go to a fake.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "controls/mouse_routines.h"
#include "database/label_callbacks.h"
#include "database/waypoint_database.h"
#include "face/face.h"
#include "host/fpu_control.h"
#include "navigation/distance_text.h"
#include "navigation/bearing_callback.h"
#include "navigation/distance_callback.h"
#include "navigation/waypoint_offset.h"
#include "tests/support/ieee_reference.h"
#include "tests/support/navigation_sweep.h"
#include "tests/support/selection_state.h"
#include "tests/support/x87_control.h"

namespace {

// The five text elements with buffers of the host's (the fixture puts the records back).
class HostRefresh : public SelectionFixture {
protected:
    void SetUp() override {
        SelectionFixture::SetUp();
        for (int i = 0; i < 5; ++i) TextElements[i]->textBuffer = buffers_[i];
        PowerSwitch = 1;
    }

    // What the host does for the two navigation elements: bring the source variables and the
    // fetched variables up to date, then call the callbacks.
    NavigationReadout Read(const SweepPoint& point) {
        WaypointIndex = point.row;
        host_.variableValues = {{0x47, point.latitude}, {0x48, point.longitude}, {0x56, point.heading}};
        DistanceText.sourceVariables[0].value = point.latitude;
        DistanceText.sourceVariables[1].value = point.longitude;
        DistanceCallback(UnreadArgument1, UnreadArgument2);
        const double bearing = BearingCallback(UnreadArgument1);
        return {DistanceText.textBuffer, bearing};
    }

private:
    char buffers_[5][64] = {};
};

TEST_F(HostRefresh, ReadoutsAreTheIeeeReferenceWhateverControlWordTheHostLeaves) {
    ExpectIeeeResultsUnderEveryControlWord([this](const SweepPoint& point) { return Read(point); });
}

// The routines below the callbacks, run under the module's own control word as the callbacks run
// them, give the reference's floats to the last bit.
[[gnu::noipa]] WaypointOffsetResult OffsetAt(SweepPoint point) {
    return WaypointOffset(point.row, point.latitude, point.longitude);
}
[[gnu::noipa]] float DistanceOf(WaypointOffsetResult offset) { return WaypointDistance(offset); }
[[gnu::noipa]] int16_t BearingOf(int32_t longitude, WaypointOffsetResult offset, double heading) {
    return RelativeBearing(longitude, offset, heading);
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ExactArithmetic, OffsetsDistancesAndBearingsAreTheReferenceToTheBit) {
    int differences = 0;
    for (const SweepPoint& point : SweepPoints()) {
        const int32_t longitude = LongitudeTable[point.row];
        const ReferenceOffset expected =
            ReferenceWaypointOffset(LatitudeTable[point.row], longitude, point.latitude, point.longitude);
        const WaypointOffsetResult offset = WithExactArithmetic<OffsetAt>(point);
        const float distance = WithExactArithmetic<DistanceOf>(offset);
        const int16_t bearing = WithExactArithmetic<BearingOf>(longitude, offset, point.heading);
        const bool same = SameBits(offset.north, expected.north) && SameBits(offset.east, expected.east) &&
                          SameBits(offset.waypointLongitude, expected.waypointLongitude) &&
                          SameBits(offset.aircraftLongitude, expected.aircraftLongitude) &&
                          SameBits(distance, ReferenceDistance(expected)) &&
                          bearing == ReferenceBearing(longitude, expected, point.heading);
        if (!same && ++differences <= 10) {
            ADD_FAILURE() << "row " << point.row << ", aircraft " << point.latitude << " m, " << point.longitude
                          << ", heading " << point.heading << ": north " << offset.north << " (" << expected.north
                          << "), east " << offset.east << " (" << expected.east << "), distance " << distance
                          << " (" << ReferenceDistance(expected) << "), bearing " << bearing << " ("
                          << ReferenceBearing(longitude, expected, point.heading) << ")";
        }
    }
    EXPECT_EQ(differences, 0);
}

// The readouts are the reference's for an aircraft anywhere in the simulator's world (the sweeps
// above). Far beyond it the cosine's argument grows past what the x87 reduces exactly: fcos divides
// by a 66-bit pi where the C library's cosine reduces exactly, so from latitudes of about 1e22 m
// the east offset can differ in its last digits. The readout is still one the field can show.
TEST(ExactArithmetic, FarBeyondTheWorldTheReadoutsStayInTheirFields) {
    for (const double latitude : {1e9, 1e15, 1e22, 1e24, -1e24, 1e30}) {
        const WaypointOffsetResult offset = WithExactArithmetic<OffsetAt>(SweepPoint{214, latitude, 1e14, 0});
        const ReferenceOffset expected = ReferenceWaypointOffset(LatitudeTable[214], LongitudeTable[214], latitude, 1e14);
        EXPECT_TRUE(SameBits(offset.north, expected.north)) << latitude << " m: north " << offset.north;
        EXPECT_LE(std::fabs(offset.east), 10800.0f) << latitude << " m";
        const int16_t bearing = WithExactArithmetic<BearingOf>(LongitudeTable[214], offset, 0.0);
        EXPECT_TRUE(bearing >= -89 && bearing <= 359) << latitude << " m: bearing " << bearing;
        if (!SameBits(offset.east, expected.east))
            std::printf("far beyond the world, latitude %g m: east offset %.9g, the C library's cosine gives %.9g\n",
                        latitude, offset.east, expected.east);
    }
}

// Every routine the host calls, under every setting and with every exception unmasked, at an
// ordinary selection and with wild values that raise the invalid-operation flag inside.
TEST_F(HostRefresh, EveryRoutineHandsBackTheCallersControlWordWithNothingPending) {
    const struct {
        const char* name;
        void (*call)();
    } routines[] = {
        {"BearingCallback", [] { BearingCallback(UnreadArgument1); }},
        {"DistanceCallback", [] { DistanceCallback(UnreadArgument1, UnreadArgument2); }},
        {"AirportNameCallback", [] { AirportNameCallback(UnreadArgument1, UnreadArgument2); }},
        {"RegionLabelCallback", [] { RegionLabelCallback(UnreadArgument1, UnreadArgument2); }},
        {"WaypointNumberCallback", [] { WaypointNumberCallback(UnreadArgument1, UnreadArgument2); }},
        {"StateCountryLabelCallback", [] { StateCountryLabelCallback(UnreadArgument1, UnreadArgument2); }},
        {"PowerButton", [] { PowerButton(UnreadArgument1, UnreadArgument2); }},
        {"StepForward1", [] { StepForward1(UnreadArgument1, UnreadArgument2); }},
        {"StepBack1", [] { StepBack1(UnreadArgument1, UnreadArgument2); }},
        {"StepForward10", [] { StepForward10(UnreadArgument1, UnreadArgument2); }},
        {"StepBack10", [] { StepBack10(UnreadArgument1, UnreadArgument2); }},
        {"PreviousRegion", [] { PreviousRegion(UnreadArgument1, UnreadArgument2); }},
        {"NextRegion", [] { NextRegion(UnreadArgument1, UnreadArgument2); }},
        {"PreviousGroup", [] { PreviousGroup(UnreadArgument1, UnreadArgument2); }},
        {"NextGroup", [] { NextGroup(UnreadArgument1, UnreadArgument2); }},
    };
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double selection, hostValue;
    } states[] = {{"selection 1234", 1234, 4e6}, {"NaN selection and host values", NaN, NaN}};

    for (const auto& state : states) {
        for (const auto& routine : routines) {
            for (const X87Setting& setting : EveryX87Setting()) {
                WaypointIndex = state.selection;
                host_.variableValues = {{0x47, state.hostValue}, {0x48, state.hostValue}, {0x56, state.hostValue}};
                DistanceText.sourceVariables[0].value = state.hostValue;
                const HandedBack back = CallWithControlWord(setting.word, routine.call);
                EXPECT_EQ(back.word, setting.word) << routine.name << ", " << setting.name << ", " << state.name;
                EXPECT_EQ(back.pending, 0) << routine.name << ", " << setting.name << ", " << state.name;
            }
        }
    }
}

}  // namespace
