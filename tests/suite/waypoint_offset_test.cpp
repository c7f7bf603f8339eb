// Tests of the flat-earth offset: the north and east offsets in arc-minutes and the two longitudes,
// for waypoints given by raw table values and for rows of the tables.
// Reads: LatitudeTable, LongitudeTable (through WaypointOffset). Writes: nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "database/waypoint_database.h"
#include "host/position_units.h"
#include "navigation/waypoint_offset.h"
#include "tests/support/module_state.h"
#include "tests/support/navigation_positions.h"

namespace {

struct OffsetCase {
    const char* name;
    double waypointLatitude, waypointLongitude;  // degrees, west negative
    double aircraftLatitude, aircraftLongitude;  // degrees, longitude eastward as the host gives it
    float north, east;                           // arc-minutes
    float waypointLongitudeMinutes, aircraftLongitudeMinutes;
};

// Longitudes in degrees only come close to whole arc-minutes after rounding, so these compare to
// within a hundredth of an arc-minute; what must be exact is checked separately below.
const OffsetCase OffsetCases[] = {
    {"aircraft 1 deg south", 0, 0, -1, 0, 60, 0, 0, 0},
    {"aircraft 1 deg north", 0, 0, 1, 0, -60, 0, 0, 0},
    {"waypoint due east of an aircraft at 359 deg", 0, 0, 0, 359, 0, 60, 0, 21540},
    {"waypoint due west of an aircraft at 1 deg E", 0, 0, 0, 1, 0, -60, 0, 60},
    {"mean of the cosines: waypoint 60 N 10 E", 60, 10, 0, 0, 3600, 450, 600, 0},
    {"mean of the cosines at 60 N, 0.15 deg apart", 60, 0.15, 60, 0, 0, 4.5, 9, 0},
    {"waypoint 179.5 W, aircraft 179.5 E", 0, -179.5, 0, 179.5, 0, 60, 10830, 10770},
    {"waypoint 179.5 E, aircraft at 180.5", 0, 179.5, 0, 180.5, 0, -60, 10770, 10830},
    // The short way round from 10 E to 100 W is west, but the replacement reverses the sign.
    {"waypoint 100 W, aircraft 10 E", 0, -100, 0, 10, 0, 6600, 15600, 600},
    {"waypoint 10 E, aircraft at 260", 0, 10, 0, 260, 0, 6600, 600, 15600},
    {"waypoint 179 deg 58.5' W, aircraft at 0", 0, -(179 + 58.5 / 60), 0, 0, 0, 10798.5, 10801.5, 0},
    {"180 deg apart on the equator", 0, 0, 0, 180, 0, -10800, 0, 10800},
    {"opposite poles", 90, 0, -90, 0, 10800, 0, 0, 0},
    // The host's longitude is taken as it comes, even outside a turn.
    {"aircraft longitude given as -10 deg", 0, 0, 0, -10, 0, 600, 0, -600},
    {"aircraft longitude given as 370 deg", 0, 0, 0, 370, 0, -600, 0, 22200},
};

TEST(WaypointOffset, OffsetsAndLongitudesInArcMinutes) {
    for (const OffsetCase& c : OffsetCases) {
        const WaypointOffsetResult r =
            WaypointOffsetFrom(TableLatitude(c.waypointLatitude), TableLongitude(c.waypointLongitude),
                               HostLatitude(c.aircraftLatitude), HostLongitude(c.aircraftLongitude));
        EXPECT_NEAR(r.north, c.north, 0.01) << c.name;
        EXPECT_NEAR(r.east, c.east, 0.01) << c.name;
        EXPECT_NEAR(r.waypointLongitude, c.waypointLongitudeMinutes, 0.01) << c.name;
        EXPECT_NEAR(r.aircraftLongitude, c.aircraftLongitudeMinutes, 0.01) << c.name;
    }
}

TEST(WaypointOffset, ReadsTheRowItIsGiven) {
    const WaypointOffsetResult south = WaypointOffset(OriginRow, HostLatitude(-1), 0);
    EXPECT_EQ(south.north, 60.0f) << "aircraft 1 deg south of row 3775";
    EXPECT_EQ(south.east, 0.0f) << "aircraft 1 deg south of row 3775";

    // A row's own position, its latitude converted the same way from the same integer, leaves no
    // north offset at all.
    for (int row = 0; row < WaypointCount; row += 97) {
        const double longitude = LongitudeTable[row] * HostLongitudePerTableUnit + (LongitudeTable[row] < 0 ? HostLongitudeTurn : 0);
        const WaypointOffsetResult r = WaypointOffset(row, LatitudeTable[row], longitude);
        EXPECT_EQ(r.north, 0.0f) << "row " << row;
        EXPECT_NEAR(r.east, 0.0f, 0.01) << "row " << row;  // longitudes are rounded to floats of 2^-9 spacing
    }
}

// The aircraft 10,800.0009765625 arc-minutes east of a waypoint at 0.000699 arc-minutes east: the
// difference before rounding, -10,800.00028, is below half a turn, though it rounds to -10,800.
// Judged before the rounding, the full turn is added and the east offset comes out +10,800.
TEST(WaypointOffset, HalfTurnTestSeesTheDifferenceBeforeRounding) {
    const int32_t waypointLongitude = 139;  // 0.0699 hundredths of an arc-minute
    const double aircraftLongitude = 1080000.125 * 0.6 * 3314.01797530864 * HostLongitudePerTableUnit;
    const WaypointOffsetResult r = WaypointOffsetFrom(0, waypointLongitude, 0, aircraftLongitude);
    ASSERT_EQ(r.aircraftLongitude, 10800.0009765625f);
    ASSERT_GT(r.waypointLongitude, 0.00048828125f);  // more than half the spacing of floats at 10,800
    ASSERT_LT(r.waypointLongitude, 0.0009765625f);
    ASSERT_EQ(static_cast<float>(static_cast<double>(r.waypointLongitude) - r.aircraftLongitude), -10800.0f);
    EXPECT_EQ(r.east, 10800.0f);
    EXPECT_EQ(r.north, 0.0f);
}

// The degree-to-radian factor, as a float, leaves the cosine of 90 degrees about 1.2e-8, so at a
// pole the east offset is tiny but still follows the longitudes.
TEST(WaypointOffset, AtAPoleTheLongitudeStillCounts) {
    const WaypointOffsetResult r =
        WaypointOffsetFrom(TableLatitude(90), 0, HostLatitude(90), HostLongitude(90));
    EXPECT_EQ(r.north, 0.0f);
    EXPECT_NEAR(r.east, -5400 * 1.2e-8, 0.1e-8 * 5400) << "waypoint at the pole, aircraft there at 90 E";
}

}  // namespace
