// Tests of the distance readout: the texts DistanceCallback writes for aircraft positions around a
// waypoint, the one-decimal rounding, the hidden bit, and wild host values against the buffer's end.
// Reads and writes: DistanceText (text buffer, flags, source variable values), WaypointIndex and
// PowerSwitch, all put back after each test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "database/waypoint_database.h"
#include "face/face.h"
#include "host/position_units.h"
#include "navigation/distance_text.h"
#include "navigation/distance_callback.h"
#include "navigation/waypoint_offset.h"
#include "tests/support/navigation_positions.h"
#include "tests/support/selection_state.h"

namespace {

constexpr char Guard = '#';
constexpr int TextLength = 8;        // DistanceText's maxLength

// A buffer with room to spare, so that a write past the element's 8 characters and terminator shows.
struct GuardedBuffer {
    char bytes[64];
    GuardedBuffer() { std::memset(bytes, Guard, sizeof bytes); }
    std::string Text() const { return std::string(bytes, strnlen(bytes, sizeof bytes)); }
    bool GuardIntact() const {
        for (size_t i = TextLength + 1; i < sizeof bytes; ++i)
            if (bytes[i] != Guard) return false;
        return true;
    }
};

class DistanceCallbackTest : public SelectionFixture {
protected:
    void SetUp() override {
        SelectionFixture::SetUp();
        DistanceText.textBuffer = buffer_.bytes;
        WaypointIndex = OriginRow;
        PowerSwitch = 1;
    }

    // The host brings the source variables up to date, then calls the callback.
    std::string Show(double hostLatitude, double hostLongitude) {
        DistanceText.sourceVariables[0].value = hostLatitude;
        DistanceText.sourceVariables[1].value = hostLongitude;
        DistanceCallback(UnreadArgument1, UnreadArgument2);
        return buffer_.Text();
    }

    GuardedBuffer buffer_;
};

struct TextCase {
    const char* name;
    double hostLatitude, hostLongitude;
    const char* text;
};

// The waypoint at 0, 0.
const TextCase OriginCases[] = {
    {"aircraft on the waypoint", 0, 0, "  0.0 NM"},
    {"aircraft 1 deg south", HostLatitude(-1), 0, "   60 NM"},
    {"aircraft 1 deg north", HostLatitude(1), 0, "   60 NM"},
    {"aircraft 1 deg south, 1 deg east (84.85, truncated)", HostLatitude(-1), HostLongitude(1), "   84 NM"},
    {"aircraft at 359 deg", 0, HostLongitude(359), "   60 NM"},
    {"south by 9.95' (9.9499998 as a float)", HostLatitudeMinutes(-9.95), 0, "  9.9 NM"},
    {"south by 9.9501'", HostLatitudeMinutes(-9.9501), 0, "    9 NM"},
    {"south by 9.99'", HostLatitudeMinutes(-9.99), 0, "    9 NM"},
    {"south by 10'", HostLatitudeMinutes(-10), 0, "   10 NM"},
    {"south by 1.25' (a tie rounds up)", HostLatitudeMinutes(-1.25), 0, "  1.3 NM"},
    {"south by 2.25' (a tie rounds up)", HostLatitudeMinutes(-2.25), 0, "  2.3 NM"},
    {"north by 9.25' (a tie rounds up)", HostLatitudeMinutes(9.25), 0, "  9.3 NM"},
    {"south by 0.04'", HostLatitudeMinutes(-0.04), 0, "  0.0 NM"},
    {"south by 0.05' (the float is a hair above)", HostLatitudeMinutes(-0.05), 0, "  0.1 NM"},
    {"180 deg apart on the equator", 0, HostLongitude(180), "10800 NM"},
    {"aircraft longitude given as -10 deg", 0, HostLongitude(-10), "  600 NM"},
};

TEST_F(DistanceCallbackTest, TextsAroundTheWaypointAtTheOrigin) {
    for (const TextCase& c : OriginCases) EXPECT_EQ(Show(c.hostLatitude, c.hostLongitude), c.text) << c.name;
}

TEST_F(DistanceCallbackTest, ZeroAtEveryWaypointsOwnPosition) {
    for (int row = 0; row < WaypointCount; ++row) {
        WaypointIndex = row;
        const double longitude = LongitudeTable[row] * HostLongitudePerTableUnit;
        // The host's longitude from 0 up to a full turn, and centred on 0: the same distance.
        const double eastward = longitude < 0 ? longitude + HostLongitudeTurn : longitude;
        ASSERT_EQ(Show(LatitudeTable[row], eastward), "  0.0 NM") << "row " << row << ", eastward longitude";
        ASSERT_EQ(Show(LatitudeTable[row], longitude), "  0.0 NM") << "row " << row << ", signed longitude";
    }
}

TEST_F(DistanceCallbackTest, HiddenBitFollowsPowerSwitchAndTheTextIsWrittenEither) {
    constexpr uint32_t OtherBits = 0x80000006;
    DistanceText.header.flags = OtherBits;
    PowerSwitch = 0;
    EXPECT_EQ(Show(HostLatitude(-1), 0), "   60 NM") << "switched off";
    EXPECT_EQ(DistanceText.header.flags, OtherBits | HiddenFlag) << "switched off";
    PowerSwitch = 1;
    EXPECT_EQ(Show(HostLatitude(1), HostLongitude(1)), "   84 NM") << "switched on";
    EXPECT_EQ(DistanceText.header.flags, OtherBits) << "switched on";
}

TEST_F(DistanceCallbackTest, ReturnsTheIndexAndCallsNoHostService) {
    for (double index : {0.0, 17.0, 3774.0, 3775.0}) {
        WaypointIndex = index;
        DistanceText.sourceVariables[0].value = HostLatitude(-1);
        EXPECT_EQ(DistanceCallback(UnreadArgument1, UnreadArgument2), index);
        EXPECT_EQ(WaypointIndex, index);
    }
    EXPECT_TRUE(host_.calls.empty()) << host_.calls.size() << " host calls";
}

// Selections the buttons never make: no table row is read (a wild one would lie far outside the
// tables) and the text stays as it was; the hidden bit and the value returned are as ever.
TEST_F(DistanceCallbackTest, ASelectionThatNamesNoRowReadsNoTable) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double Inf = std::numeric_limits<double>::infinity();
    for (double selection : {-1.0, 3776.0, 12.5, 1e6, -1e9, NaN, Inf, -Inf}) {
        WaypointIndex = OriginRow;
        Show(HostLatitude(-1), 0);
        WaypointIndex = selection;
        PowerSwitch = 0;
        DistanceText.sourceVariables[0].value = HostLatitude(-2);
        const double returned = DistanceCallback(UnreadArgument1, UnreadArgument2);
        EXPECT_TRUE(returned == selection || (std::isnan(returned) && std::isnan(selection)))
            << "selection " << selection << " returned " << returned;
        EXPECT_EQ(buffer_.Text(), "   60 NM") << "selection " << selection;
        EXPECT_TRUE(DistanceText.header.flags & HiddenFlag) << "selection " << selection;
        PowerSwitch = 1;
    }
}

// No value a host may deliver makes the text longer than the element's 8 characters.
TEST_F(DistanceCallbackTest, WildHostValuesStayInsideTheBuffer) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double Inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double latitude, longitude;
    } cases[] = {
        {"NaN latitude", NaN, 0},        {"NaN longitude", 0, NaN},     {"infinite latitude", Inf, 0},
        {"-infinite latitude", -Inf, 0}, {"infinite longitude", 0, Inf}, {"both infinite", Inf, -Inf},
        {"latitude 1e300", 1e300, 0},    {"latitude 1e12", 1e12, 0},    {"longitude -1e300", 0, -1e300},
        {"largest double", std::numeric_limits<double>::max(), std::numeric_limits<double>::max()},
    };
    for (const auto& c : cases) {
        buffer_ = GuardedBuffer();
        const std::string text = Show(c.latitude, c.longitude);
        EXPECT_LE(text.size(), static_cast<size_t>(TextLength)) << c.name << ": " << text;
        EXPECT_TRUE(buffer_.GuardIntact()) << c.name << ": written past the terminator";
    }
}

// Waypoints away from the origin, through the same steps the callback takes.
TEST(DistanceText, TextsForWaypointsAwayFromTheOrigin) {
    const struct {
        const char* name;
        double waypointLatitude, waypointLongitude, aircraftLatitude, aircraftLongitude;  // degrees
        const char* text;
    } cases[] = {
        {"waypoint 60 N 10 E: mean of the cosines, not cosine of the mean (3637)", 60, 10, 0, 0, " 3628 NM"},
        {"waypoint 60 N 0.15 E, aircraft 60 N 0", 60, 0.15, 60, 0, "  4.5 NM"},
        {"waypoint 179.5 W, aircraft 179.5 E", 0, -179.5, 0, 179.5, "   60 NM"},
        {"waypoint 179.5 E, aircraft at 180.5", 0, 179.5, 0, 180.5, "   60 NM"},
        {"opposite poles", 90, 0, -90, 0, "10800 NM"},
        {"opposite poles, aircraft at 180", -90, 0, 90, 180, "10800 NM"},
    };
    for (const auto& c : cases) {
        GuardedBuffer buffer;
        TextElementRecord element{};
        element.textBuffer = buffer.bytes;
        element.maxLength = TextLength;
        const WaypointOffsetResult offset =
            WaypointOffsetFrom(TableLatitude(c.waypointLatitude), TableLongitude(c.waypointLongitude),
                               HostLatitude(c.aircraftLatitude), HostLongitude(c.aircraftLongitude));
        WriteDistanceText(element, WaypointDistance(offset));
        EXPECT_EQ(buffer.Text(), c.text) << c.name;
    }
}

std::string Format(float distance) {
    GuardedBuffer buffer;
    TextElementRecord element{};
    element.textBuffer = buffer.bytes;
    element.maxLength = TextLength;
    WriteDistanceText(element, distance);
    EXPECT_TRUE(buffer.GuardIntact()) << "distance " << distance;
    return buffer.Text();
}

TEST(DistanceText, DistancesToText) {
    constexpr float Inf = std::numeric_limits<float>::infinity();
    const struct {
        float distance;
        const char* text;
    } cases[] = {
        {0.0f, "  0.0 NM"},
        {0.04f, "  0.0 NM"},
        {0.05f, "  0.1 NM"},
        {0.25f, "  0.3 NM"},
        {1.25f, "  1.3 NM"},
        {9.75f, "  9.8 NM"},
        {9.95f, "  9.9 NM"},                                 // 9.9499998, below the double 9.95
        {std::nextafter(9.95f, 10.0f), "    9 NM"},
        {10.0f, "   10 NM"},
        {84.85f, "   84 NM"},
        {10800.0f, "10800 NM"},
        {99999.0f, "99999 NM"},
        {123456.0f, "123456 N"},                             // wider than the field: cut at 8
        {3e9f, "-2147483"},
        {Inf, "-2147483"},
        {std::numeric_limits<float>::quiet_NaN(), "-2147483"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.distance), c.text) << "distance " << c.distance;
}

// One decimal, rounded half up, from the float's decimal expansion: the reference against which
// the readout is checked. A float below 9.95 that is not a tie lies more than 1e-11 from one, so
// the digits printed decide it on any C runtime.
std::string ReferenceOneDecimal(float distance) {
    char digits[80];
    std::snprintf(digits, sizeof digits, "%.60f", static_cast<double>(distance));
    const char* point = std::strchr(digits, '.');
    int tenths = std::atoi(digits) * 10 + (point[1] - '0');
    if (point[2] >= '5') ++tenths;
    char text[32];
    std::snprintf(text, sizeof text, "%3d.%d NM", tenths / 10, tenths % 10);
    return text;
}

TEST(DistanceText, OneDecimalRoundsTheExactValueHalfUp) {
    int failures = 0;
    for (int thousandths = 0; thousandths < 9950 && failures < 10; ++thousandths) {
        const float near = static_cast<float>(thousandths / 1000.0);
        for (float d : {std::nextafter(near, 0.0f), near, std::nextafter(near, 10.0f)}) {
            if (!(d < 9.95)) continue;
            const std::string text = Format(d);
            const std::string expected = ReferenceOneDecimal(d);
            if (text != expected) ++failures;
            EXPECT_EQ(text, expected) << "distance " << d;
        }
    }
    // Every float tie below 9.95: the multiples of 0.25 that end in 5 hundredths.
    for (float tie = 0.25f; tie < 9.95f; tie += 0.5f) EXPECT_EQ(Format(tie), ReferenceOneDecimal(tie));
    EXPECT_EQ(ReferenceOneDecimal(1.25f), "  1.3 NM");  // the reference itself rounds ties up
}

}  // namespace
