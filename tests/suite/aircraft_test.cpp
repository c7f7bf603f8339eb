// The panel window's aircraft: flown over the flat earth, turned and sped up within its limits.
// Reads and writes: local Aircraft records only.
#include <gtest/gtest.h>

#include "panelhost/aircraft.h"

namespace {

TEST(WindowAircraft, FliesAlongItsHeadingAtItsGroundSpeed) {
    struct Case {
        const char* name;
        Aircraft start;
        double seconds;
        double latitude, longitude;
    };
    const Case cases[] = {
        {"north, 60 NM is one degree", {47.0, -122.0, 0, 120}, 1800, 48.0, -122.0},
        {"south", {47.0, -122.0, 180, 120}, 1800, 46.0, -122.0},
        {"east on the equator", {0.0, 10.0, 90, 600}, 360, 0.0, 11.0},
        {"west at 60 north, degrees of longitude half as long", {60.0, 10.0, 270, 60}, 3600, 60.0, 8.0},
        {"east over the antimeridian", {0.0, 179.5, 90, 60}, 3600, 0.0, -179.5},
        {"west over the antimeridian", {0.0, -179.5, 270, 60}, 3600, 0.0, 179.5},
        {"over the pole it stops short", {89.5, 0.0, 0, 600}, 3600, 89.9, 0.0},
        {"standing still", {47.0, -122.0, 45, 0}, 3600, 47.0, -122.0},
    };
    for (const Case& c : cases) {
        Aircraft aircraft = c.start;
        Fly(aircraft, c.seconds);
        EXPECT_NEAR(aircraft.latitude, c.latitude, 1e-9) << c.name;
        EXPECT_NEAR(aircraft.longitude, c.longitude, 1e-9) << c.name;
        EXPECT_GE(aircraft.longitude, -180.0) << c.name;
        EXPECT_LT(aircraft.longitude, 180.0) << c.name;
    }
}

TEST(WindowAircraft, TurnsAndChangesSpeedWithinTheirRanges) {
    Aircraft aircraft{0, 0, 355, 990};
    Turn(aircraft, 5);
    EXPECT_EQ(aircraft.heading, 0.0) << "right past north";
    Turn(aircraft, -5);
    EXPECT_EQ(aircraft.heading, 355.0) << "left past north";
    Turn(aircraft, -1e-14);
    EXPECT_LT(aircraft.heading, 360.0);
    ChangeSpeed(aircraft, 20);
    EXPECT_EQ(aircraft.groundSpeed, 999.0);
    ChangeSpeed(aircraft, -2000);
    EXPECT_EQ(aircraft.groundSpeed, 0.0);
}

}  // namespace
