// Tests of the bearing needle: the relative bearings BearingCallback returns for aircraft positions
// and headings around a waypoint, its three variable fetches, the hidden bit and wild host values;
// the diagonals' angles, which no arc tangent computes.
// Reads and writes: BearingSprite's flags, the three bearing variable records, WaypointIndex and
// PowerSwitch, all put back after each test; host calls go to a recording fake.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "face/face.h"
#include "navigation/ieee_arithmetic.h"
#include "navigation/bearing_callback.h"
#include "navigation/distance_callback.h"
#include "navigation/waypoint_offset.h"
#include "navigation/offset_angle.h"
#include "tests/support/navigation_positions.h"
#include "tests/support/selection_state.h"

namespace {

class BearingCallbackTest : public SelectionFixture {
protected:
    void SetUp() override {
        SelectionFixture::SetUp();
        WaypointIndex = OriginRow;
        PowerSwitch = 1;
    }

    // The host's current values of variables 0x47, 0x48 and 0x56, then the host's call.
    double Bearing(double hostLatitude, double hostLongitude, double heading) {
        host_.variableValues = {{0x47, hostLatitude}, {0x48, hostLongitude}, {0x56, heading}};
        return BearingCallback(UnreadArgument1);
    }

    static constexpr ModuleVar* Variables[3] = {&BearingLatitudeVar, &BearingLongitudeVar, &BearingHeadingVar};
};

struct BearingCase {
    const char* name;
    double aircraftLatitude, aircraftLongitude, heading;  // degrees; longitude eastward
    double bearing;
};

// The waypoint at 0, 0. 57.2957795130823 is a hair below 180/pi, so north and west come out a hair
// above the whole degree and south a hair below it; truncation does the rest.
const BearingCase OriginCases[] = {
    {"due north (aircraft 1 deg south)", -1, 0, 0, 0},
    {"due east (aircraft at 359 deg)", 0, 359, 0, 90},
    {"due south (aircraft 1 deg north)", 1, 0, 0, 179},
    {"due west (aircraft at 1 deg E)", 0, 1, 0, 271},
    {"due north, heading 90", -1, 0, 90, 271},
    {"north-east", -1, 359, 0, 44},
    {"south-east", 1, 359, 0, 135},
    {"south-west", 1, 1, 0, 224},
    {"north-west", -1, 1, 0, 316},
    {"north-west, heading 350 (-394 plus 360 once)", -1, 1, 350, -34},
    {"due north, heading 0.5 (-0.5 truncates to 0)", -1, 0, 0.5, 0},
    {"due north, heading 1.5", -1, 0, 1.5, 359},
    {"due north, heading 359.5", -1, 0, 359.5, 1},
    {"due north, heading 720 (360 is added once only)", -1, 0, 720, -360},
    {"aircraft on the waypoint, heading 0", 0, 0, 0, 90},
    {"aircraft on the waypoint, heading 100", 0, 0, 100, 350},
};

TEST_F(BearingCallbackTest, BearingsAroundTheWaypointAtTheOrigin) {
    for (const BearingCase& c : OriginCases) {
        EXPECT_EQ(Bearing(HostLatitude(c.aircraftLatitude), HostLongitude(c.aircraftLongitude), c.heading),
                  c.bearing)
            << c.name;
    }
}

// The four exact diagonals: the aircraft half an arc-minute each way from the waypoint at 0, 0,
// where both cosines round to 1 and the two parts of the offset are equally long (the first
// points of the emulated machines' sweep, tests/pentium/gauge_driver.cpp).
TEST_F(BearingCallbackTest, TheFourExactDiagonals) {
    const double East = HostLongitude(0.5 / 60), West = HostLongitude(360 - 0.5 / 60);
    const BearingCase cases[] = {
        {"north-west", -HostLatitudeMinutes(0.5), East, 0, 316},
        {"south-west", HostLatitudeMinutes(0.5), East, 0, 224},
        {"north-east", -HostLatitudeMinutes(0.5), West, 0, 45},
        {"south-east", HostLatitudeMinutes(0.5), West, 0, 135},
    };
    for (const BearingCase& c : cases)
        EXPECT_EQ(Bearing(c.aircraftLatitude, c.aircraftLongitude, c.heading), c.bearing) << c.name;
}

TEST_F(BearingCallbackTest, FetchesItsOwnThreeVariablesInOrder) {
    EXPECT_EQ(BearingLatitudeVar.id, 0x47);
    EXPECT_EQ(BearingLongitudeVar.id, 0x48);
    EXPECT_EQ(BearingHeadingVar.id, 0x56);

    // The distance element's copies of the position must not be what the needle uses.
    const double distanceLatitude = DistanceText.sourceVariables[0].value;
    DistanceText.sourceVariables[0].value = HostLatitude(1);
    EXPECT_EQ(Bearing(HostLatitude(-1), HostLongitude(1), 350), -34);
    DistanceText.sourceVariables[0].value = distanceLatitude;

    ASSERT_EQ(host_.calls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host_.calls[i].slot, FetchVariableSlot) << "call " << i;
        EXPECT_EQ(host_.calls[i].arguments, std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(Variables[i])})
            << "call " << i;
    }
}

TEST_F(BearingCallbackTest, HiddenBitFollowsPowerSwitchAndTheBearingIsComputedEither) {
    constexpr uint32_t OtherBits = 0x80000007;
    BearingSprite.header.flags = OtherBits;
    PowerSwitch = 0;
    EXPECT_EQ(Bearing(HostLatitude(-1), HostLongitude(1), 0), 316) << "switched off";
    EXPECT_EQ(BearingSprite.header.flags, OtherBits | HiddenFlag) << "switched off";
    PowerSwitch = 1;
    EXPECT_EQ(Bearing(HostLatitude(1), HostLongitude(1), 0), 224) << "switched on";
    EXPECT_EQ(BearingSprite.header.flags, OtherBits) << "switched on";
}

// Whatever the host delivers, the value is a whole number that a signed 16-bit value holds.
TEST_F(BearingCallbackTest, WildHostValuesGiveA16BitWholeNumber) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double Inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double latitude, longitude, heading;
    } cases[] = {
        {"NaN heading", HostLatitude(-1), 0, NaN},
        {"infinite heading", HostLatitude(-1), 0, Inf},
        {"-infinite heading", HostLatitude(-1), 0, -Inf},
        {"heading 1e9", HostLatitude(-1), 0, 1e9},
        {"heading -1e5", HostLatitude(-1), 0, -1e5},
        {"NaN latitude", NaN, 0, 0},
        {"infinite latitude", Inf, 0, 0},
        {"NaN longitude", 0, NaN, 0},
        {"infinite longitude", 0, -Inf, 0},
        {"longitude 1e300", 0, 1e300, 0},
    };
    for (const auto& c : cases) {
        const double bearing = Bearing(c.latitude, c.longitude, c.heading);
        EXPECT_EQ(bearing, std::trunc(bearing)) << c.name;
        EXPECT_GE(bearing, -32768) << c.name;
        EXPECT_LE(bearing, 32767) << c.name;
    }
}

// Selections the buttons never make: no table row is read (a wild one would lie far outside the
// tables), the three variables are still fetched, the hidden bit follows the power, and the
// needle shows 0.
TEST_F(BearingCallbackTest, ASelectionThatNamesNoRowReadsNoTable) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double Inf = std::numeric_limits<double>::infinity();
    for (double selection : {-1.0, 3776.0, 12.5, 1e6, -1e9, NaN, Inf, -Inf}) {
        WaypointIndex = selection;
        host_.calls.clear();
        PowerSwitch = 0;
        EXPECT_EQ(Bearing(HostLatitude(-1), 0, 0), 0) << "selection " << selection;
        EXPECT_EQ(host_.Slots(), (std::vector<int>{FetchVariableSlot, FetchVariableSlot, FetchVariableSlot}))
            << "selection " << selection;
        EXPECT_TRUE(BearingSprite.header.flags & HiddenFlag) << "selection " << selection;
    }
    WaypointIndex = 3775;  // the last row, at 0, 0, is a row
    EXPECT_EQ(Bearing(HostLatitude(-1), 0, 0), 0) << "due north of row 3775";
    EXPECT_EQ(Bearing(HostLatitude(1), 0, 0), 179) << "due south of row 3775";
}

// Waypoints away from the origin, through the same steps the callback takes.
TEST(RelativeBearing, WaypointsAwayFromTheOrigin) {
    const struct {
        const char* name;
        double waypointLatitude, waypointLongitude, aircraftLatitude, aircraftLongitude;  // degrees
        int16_t bearing;
    } cases[] = {
        {"waypoint 179.5 W, aircraft 179.5 E", 0, -179.5, 0, 179.5, 90},
        {"waypoint 179.5 E, aircraft at 180.5", 0, 179.5, 0, 180.5, 271},
        {"waypoint 10 E, aircraft at 260", 0, 10, 0, 260, 90},
        {"waypoint 100 W, aircraft 10 E", 0, -100, 0, 10, 271},
        {"waypoint 21 N 140 E, aircraft 21 N at 203", 21, 140, 21, 203, 271},
        // Past half a turn by 1.5 arc-minutes: the sign is set right; by 0.5 (truncated to
        // 10,800) it is not.
        {"waypoint 179 deg 58.5' W, aircraft at 0", 0, -(179 + 58.5 / 60), 0, 0, 271},
        {"waypoint 179 deg 59.5' W, aircraft at 0", 0, -(179 + 59.5 / 60), 0, 0, 90},
        {"waypoint 60 N 10 E, aircraft at 0", 60, 10, 0, 0, 7},
    };
    for (const auto& c : cases) {
        const int32_t longitude = TableLongitude(c.waypointLongitude);
        const WaypointOffsetResult offset = WaypointOffsetFrom(
            TableLatitude(c.waypointLatitude), longitude, HostLatitude(c.aircraftLatitude),
            HostLongitude(c.aircraftLongitude));
        EXPECT_EQ(RelativeBearing(longitude, offset, 0), c.bearing) << c.name;
    }
}

uint64_t Bits(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// An arc tangent that must not be asked: its answer is no angle at all.
double UnaskedArcTangent(double, double) { return std::numeric_limits<double>::quiet_NaN(); }

// Bochs 2.7's fpatan where |y| = |x|: pi/4 with the sign of y, also where x < 0.
double Bochs27ArcTangent(double y, double x) {
    return std::fabs(y) == std::fabs(x) ? std::copysign(std::atan2(1.0, 1.0), y) : std::atan2(y, x);
}

// Where the offset's north and east parts are equal in size, the angle is the constant's, whatever
// the arc tangent would say: the bits of pi/4 or 3pi/4 rounded to double, which the module's own
// arc tangent and the IEEE reference give there too.
TEST(OffsetAngle, TheDiagonalsTakeTheConstantAnglesNotTheArcTangent) {
    const struct {
        const char* name;
        int north, east;  // signs
        uint64_t bits;
    } diagonals[] = {
        {"north-east", 1, 1, 0x3FE921FB54442D18},
        {"north-west", 1, -1, 0x4002D97C7F3321D2},
        {"south-west", -1, -1, 0xC002D97C7F3321D2},
        {"south-east", -1, 1, 0xBFE921FB54442D18},
    };
    for (const auto& d : diagonals) {
        for (float size : {0.5f, 1.0f, 3.0e-6f, 10800.0f, 1.0e-40f, std::numeric_limits<float>::max()}) {
            const float north = static_cast<float>(d.north) * size, east = static_cast<float>(d.east) * size;
            EXPECT_EQ(Bits(OffsetAngle<UnaskedArcTangent>(north, east)), d.bits) << d.name << ", size " << size;
            EXPECT_EQ(Bits(OffsetAngle<Bochs27ArcTangent>(north, east)), d.bits) << d.name << ", size " << size;
            EXPECT_EQ(Bits(OffsetAngle<ArcTangent2>(north, east)), d.bits) << d.name << ", size " << size;
            EXPECT_EQ(Bits(ArcTangent2(north, east)), d.bits) << d.name << ", size " << size << ": the x87's own";
            EXPECT_EQ(Bits(std::atan2(static_cast<double>(north), static_cast<double>(east))), d.bits)
                << d.name << ", size " << size << ": the IEEE reference";
        }
    }
    // Off the diagonals, and at no offset at all, the arc tangent answers.
    const struct {
        float north, east;
    } others[] = {{0.5f, 0.50000006f}, {-1, 2}, {0, 0}, {-0.0f, -0.0f}, {0, -1}, {1, 0}};
    for (const auto& o : others)
        EXPECT_TRUE(std::isnan(OffsetAngle<UnaskedArcTangent>(o.north, o.east))) << o.north << ", " << o.east;
}

}  // namespace
