// The sweep of tests/support/navigation_sweep.h.
#include "tests/support/navigation_sweep.h"

#include <gtest/gtest.h>

#include "database/waypoint_database.h"
#include "host/position_units.h"
#include "tests/support/ieee_reference.h"
#include "tests/support/navigation_positions.h"
#include "tests/support/seeded_random.h"
#include "tests/support/x87_control.h"

namespace {

// Table and host latitudes share this unit, so a row's LatitudeTable value serves directly as an
// aircraft latitude.
constexpr double ArcMinute = 60.0 * MetresPerArcSecond;            // of latitude, in metres
// A turn has 21600 arc-minutes: 10800 of them make half a turn, and 5400 arc-minutes of latitude
// reach a pole.
constexpr double LongitudeMinute = HostLongitudeTurn / 21600.0;   // in the host's unit

// The host's longitude from 0 up to a full turn.
double Eastward(double longitude) {
    // Floor rather than truncation, so a negative longitude wraps upward: -0.25 of a turn gives
    // turns = -1 and so 0.75 of a turn, and exactly a turn gives 0.
    const double turns = std::floor(longitude / HostLongitudeTurn);
    return longitude - turns * HostLongitudeTurn;
}

double Heading(Random& random) {
    // Cases 2 and 3 both draw a uniform heading, so that kind takes half the draws.
    switch (random.Below(4)) {
    case 0: return random.Below(360);                     // whole degrees
    case 1: return random.Between(-1080.0, 1080.0);       // out of range
    default: return random.Between(0.0, 360.0);
    }
}

}  // namespace

std::vector<SweepPoint> SweepPoints() {
    Random random{FromEnvironment("QUORIN_SWEEP_SEED", DefaultSeed)};
    // Both settings are read by strtoull with base 0, so hexadecimal works too; an unset, empty or
    // unreadable value keeps the default.
    const uint64_t count = FromEnvironment("QUORIN_SWEEP_POINTS", 20000);
    std::vector<SweepPoint> points;
    for (uint64_t i = 0; i < count; ++i) {
        const int32_t row = static_cast<int32_t>(random.Below(PositionRowCount));
        const double latitude = LatitudeTable[row];
        // Table longitudes are negative to the west, so the offsets below go through Eastward to
        // land in the host's range of 0 up to a turn.
        const double longitude = LongitudeTable[row] * HostLongitudePerTableUnit;
        // The heading is drawn before the case: the order of the draws fixes every point of a
        // seed, so reordering them changes the whole sweep.
        SweepPoint point{row, 0, 0, Heading(random)};
        switch (random.Below(5)) {
        case 0:  // whole arc-minutes away: the bearings fall on and near whole degrees
            point.latitude = latitude + (static_cast<int>(random.Below(241)) - 120) * ArcMinute;
            point.longitude = Eastward(longitude + (static_cast<int>(random.Below(241)) - 120) * LongitudeMinute);
            break;
        case 1:  // within a few degrees
            point.latitude = latitude + random.Between(-300.0, 300.0) * ArcMinute;
            point.longitude = Eastward(longitude + random.Between(-300.0, 300.0) * LongitudeMinute);
            break;
        case 2:  // anywhere
            point.latitude = random.Between(-90.0, 90.0) * 60.0 * ArcMinute;
            point.longitude = random.Between(0.0, HostLongitudeTurn);
            break;
        case 3:  // about half a turn apart in longitude, within two arc-minutes of it
            point.latitude = random.Between(-90.0, 90.0) * 60.0 * ArcMinute;
            // Half a turn from the waypoint, give or take two arc-minutes, straddles the half-turn
            // folds of the longitude difference and the sign flip of the bearing.
            point.longitude = Eastward(longitude + (10800.0 + random.Between(-2.0, 2.0)) * LongitudeMinute);
            break;
        default:  // at the edges of the world: within an arc-minute of a pole, at either end of the longitudes
            point.latitude = (random.OneIn(2) ? 1 : -1) * (5400.0 - random.Between(0.0, 1.0)) * ArcMinute;
            point.longitude = random.OneIn(2) ? random.Between(0.0, LongitudeMinute)
                                              : HostLongitudeTurn - random.Between(0.0, LongitudeMinute);
            // One point in eight sits on the pole itself, on the side already drawn.
            if (random.OneIn(8)) point.latitude = std::copysign(5400.0 * ArcMinute, point.latitude);
            break;
        }
        points.push_back(point);
    }
    return points;
}

void ExpectIeeeResultsUnderEveryControlWord(const ReadNavigation& read) {
    int differences = 0;
    for (const SweepPoint& point : SweepPoints()) {
        // The reference runs once per point under the test's own control word and serves for every
        // setting.
        const ReferenceOffset offset = ReferenceWaypointOffset(LatitudeTable[point.row], LongitudeTable[point.row],
                                                               point.latitude, point.longitude);
        const std::string text = ReferenceDistanceText(ReferenceDistance(offset));
        // Widened to double so that it compares directly with the readout's bearing.
        const double bearing = ReferenceBearing(LongitudeTable[point.row], offset, point.heading);
        for (const X87Setting& setting : X87Settings) {
            NavigationReadout readout;
            // Only the control word handed back by CallWithControlWord is kept, and it must equal
            // the word that was set.
            const uint16_t handedBack = CallWithControlWord(setting.word, [&] { readout = read(point); }).word;
            const bool same = readout.distanceText == text && readout.bearing == bearing &&
                              handedBack == setting.word;
            // Every difference counts, but only the first ten are reported; the total shows at the
            // end.
            if (!same && ++differences <= 10) {
                ADD_FAILURE() << setting.name << ", row " << point.row << ", aircraft " << point.latitude << " m, "
                              << point.longitude << ", heading " << point.heading << ": text '"
                              << readout.distanceText << "' (reference '" << text << "'), bearing "
                              << readout.bearing << " (reference " << bearing << "), control word 0x" << std::hex
                              << handedBack << " handed back" << std::dec;
            }
        }
    }
    EXPECT_EQ(differences, 0) << "readouts that differ from the IEEE reference";
}
