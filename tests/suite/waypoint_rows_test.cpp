// The per-row constants the module carries (database/waypoint_rows.cpp, made by
// tools/generate_waypoint_rows.py): every row's stored latitude, longitude and cosine must be, bit
// for bit, what the module computes from LatitudeTable and LongitudeTable at run time (with the
// module's arithmetic: the x87's fcos under the module's control word in the x87 builds) and what
// the IEEE reference computes. A row that differs is named with its three values.
// Reads: LatitudeTable, LongitudeTable, WaypointRowTable. Writes: nothing.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "database/waypoint_database.h"
#include "host/fpu_control.h"
#include "navigation/waypoint_offset.h"
#include "tests/support/ieee_reference.h"

namespace {

[[gnu::noipa]] WaypointRow ModuleRow(int32_t latitude, int32_t longitude) {
    return WaypointRowFrom(latitude, longitude);
}

[[gnu::noipa]] WaypointOffsetResult ModuleOffset(int32_t row, double latitude, double longitude) {
    return WaypointOffset(row, latitude, longitude);
}

std::string Describe(float latitude, float longitude, float cosine) {
    char text[160];
    std::snprintf(text, sizeof text, "latitude %a, longitude %a, cosine %a", latitude, longitude, cosine);
    return text;
}

bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

TEST(WaypointRows, EveryStoredRowIsWhatTheModuleComputesAtRunTimeAndTheIeeeReference) {
    int differing = 0;
    for (int32_t row = 0; row < PositionRowCount; ++row) {
        const WaypointRow stored = WaypointRowTable[row];
        const WaypointRow computed = WithExactArithmetic<ModuleRow>(LatitudeTable[row], LongitudeTable[row]);
        const ReferenceRow reference = ReferenceWaypointRow(LatitudeTable[row], LongitudeTable[row]);
        const bool asComputed = SameBits(stored.latitude, computed.latitude) &&
                                SameBits(stored.longitude, computed.longitude) &&
                                SameBits(stored.cosine, computed.cosine);
        const bool asReference = SameBits(stored.latitude, reference.latitude) &&
                                 SameBits(stored.longitude, reference.longitude) &&
                                 SameBits(stored.cosine, reference.cosine);
        if (!asComputed || !asReference) {
            if (++differing <= 10) {
                ADD_FAILURE() << "row " << row << " stores " << Describe(stored.latitude, stored.longitude, stored.cosine)
                              << "; the module computes "
                              << Describe(computed.latitude, computed.longitude, computed.cosine)
                              << "; the IEEE reference "
                              << Describe(reference.latitude, reference.longitude, reference.cosine);
            }
        }
    }
    EXPECT_EQ(differing, 0) << "rows of WaypointRowTable that differ";
}

// The offset through the stored row is the offset computed from the raw table values.
TEST(WaypointRows, TheOffsetOfEveryRowIsTheOneFromItsTableValues) {
    constexpr double Latitude = 5273031.0, Longitude = 0.66024 * 281474976710656.0;
    for (int32_t row = 0; row < PositionRowCount; ++row) {
        const WaypointOffsetResult stored = WithExactArithmetic<ModuleOffset>(row, Latitude, Longitude);
        const ReferenceOffset reference =
            ReferenceWaypointOffset(LatitudeTable[row], LongitudeTable[row], Latitude, Longitude);
        ASSERT_TRUE(SameBits(stored.north, reference.north) && SameBits(stored.east, reference.east) &&
                    SameBits(stored.waypointLongitude, reference.waypointLongitude) &&
                    SameBits(stored.aircraftLongitude, reference.aircraftLongitude))
            << "row " << row;
    }
}

}  // namespace
