// Tests of the waypoint database: the partitions, the airport rows and their positions.
// Reads: RegionTable, StateCountryTable, LatitudeTable, LongitudeTable, WaypointNameTable.
// Writes: nothing; failures name the row or case with the expected and actual values.
#include "database/partition_tables.h"
#include "database/waypoint_database.h"
#include "host/position_units.h"
#include "tests/support/partition_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The four extremes are the stored values of rows 3757 (south), 3620 (north), 3725 (west) and 3755
// (east) in TellingRows below; StayWithinTheExtremesAndReachThem requires every row to lie inside
// them and each bound to be met by some row.
constexpr int32_t LatitudeSouthmost = -5003365;
constexpr int32_t LatitudeNorthmost = 7921991;
constexpr int32_t LongitudeWestmost = -2127201857;
constexpr int32_t LongitudeEastmost = 2116908186;

constexpr double Pi = 3.14159265358979323846;

// Divides the stored value by MetresPerArcSecond to get arc-seconds, then by 3600 to get degrees;
// row 3771's -15290 comes out near -0.1376 degrees, south because the sign carries through.
double LatitudeDegrees(int32_t value) { return value / MetresPerArcSecond / 3600.0; }
// Multiplies by 360.0 before dividing, so the int32 is widened to double first and cannot
// overflow; row 3771's -936375447 gives about -78.4861 degrees, west.
double LongitudeDegrees(int32_t value) { return value * 360.0 / TableLongitudeTurn; }

// Builds the string up to the first terminator, so a slot without one would be read past its end;
// WaypointNames checks that every slot is terminated.
std::string Name(int i) { return std::string(WaypointNameTable[i]); }

// ---------------------------------------------------------------------------
// Partitions.

struct RegionCase {
    const char* label;
    // first and last are inclusive row indices; airports must equal last - first + 1, and groups
    // counts the StateCountryTable rows lying wholly inside first..last.
    int first, last, airports, groups;
};

// Each region starts one row after the previous one ends, from 0 up to 3774, so the airports add
// up to 3775, the WaypointCount that RegionsFollowEachOtherAndCoverAllRows requires; labels are
// space-padded to 8 characters.
const RegionCase Regions[RegionCount] = {
    {"NORAM NW", 0, 248, 249, 7},      {"NORAM NC", 249, 585, 337, 16},
    {"NORAM GL", 586, 1400, 815, 13},  {"NORAM NE", 1401, 1943, 543, 14},
    {"NORAM SW", 1944, 2281, 338, 5},  {"NORAM SC", 2282, 2425, 144, 4},
    {"NORAM SE", 2426, 3272, 847, 12}, {"AFRICA  ", 3273, 3294, 22, 17},
    {"ASIA    ", 3295, 3419, 125, 7},  {"CENTR AM", 3420, 3614, 195, 29},
    {"CANADA  ", 3615, 3622, 8, 3},    {"EUROPE  ", 3623, 3709, 87, 22},
    {"HAWAII  ", 3710, 3737, 28, 1},   {"HONGKONG", 3738, 3741, 4, 2},
    {"OCEANIA ", 3742, 3760, 19, 11},  {"SOUTH AM", 3761, 3774, 14, 9},
};

TEST(RegionTable, RowsMatchTheRegionList) {
    for (int r = 0; r < RegionCount; ++r) {
        const RegionCase& want = Regions[r];
        const RegionRow& row = RegionTable[r];
        int groups = 0;
        for (const StateCountryRow& g : StateCountryTable)
            if (row.first <= g.first && g.last <= row.last) ++groups;
        EXPECT_STREQ(row.label, want.label) << "region " << r;
        EXPECT_EQ(row.first, want.first) << "region " << r << " " << want.label;
        EXPECT_EQ(row.last, want.last) << "region " << r << " " << want.label;
        EXPECT_EQ(row.last - row.first + 1, want.airports) << "airports of " << want.label;
        EXPECT_EQ(groups, want.groups) << "groups of " << want.label;
    }
}

TEST(RegionTable, RegionsFollowEachOtherAndCoverAllRows) {
    // Starting at 0 and requiring each region to begin at the previous last + 1 rules out gaps and
    // overlaps; the final check shows the last region ends at WaypointCount - 1.
    int expected_first = 0;
    for (int r = 0; r < RegionCount; ++r) {
        EXPECT_EQ(RegionTable[r].first, expected_first) << "region " << r;
        EXPECT_LE(RegionTable[r].first, RegionTable[r].last) << "region " << r;
        expected_first = RegionTable[r].last + 1;
    }
    EXPECT_EQ(expected_first, WaypointCount);
}

TEST(StateCountryTable, GroupsCoverAllRowsWithoutGapOrOverlap) {
    std::vector<std::pair<int, int>> ranges;
    for (const StateCountryRow& g : StateCountryTable) ranges.emplace_back(g.first, g.last);
    // Sorting by first lets this test ignore the table's order;
    // RowsAscendAndNoneCrossesARegionBoundary requires that order separately.
    std::sort(ranges.begin(), ranges.end());
    int expected_first = 0;
    for (const auto& [first, last] : ranges) {
        EXPECT_EQ(first, expected_first) << "group " << first << ".." << last;
        EXPECT_LE(first, last) << "group " << first << ".." << last;
        expected_first = last + 1;
    }
    EXPECT_EQ(expected_first, WaypointCount);
}

TEST(StateCountryTable, RowsAscendAndNoneCrossesARegionBoundary) {
    for (int g = 0; g < StateCountryCount; ++g) {
        const StateCountryRow& row = StateCountryTable[g];
        if (g > 0) {
            EXPECT_EQ(row.first, StateCountryTable[g - 1].last + 1) << "group row " << g;
        }
        // A group's first and last rows must fall in the same region; as regions are contiguous,
        // every row between them does too.
        EXPECT_EQ(RegionRowHolding(row.first), RegionRowHolding(row.last))
            << "group row " << g << " " << row.label << " " << row.first << ".." << row.last;
    }
}

TEST(StateCountryTable, NoLabelTwiceInOneRegion) {
    for (int r = 0; r < RegionCount; ++r) {
        std::set<std::string> seen;
        for (const StateCountryRow& g : StateCountryTable) {
            if (RegionRowHolding(g.first) != r) continue;
            // insert returns false for a label already seen in this region; a label may recur in
            // other regions, as CALIFORNIA does in NORAM NW and NORAM SW.
            EXPECT_TRUE(seen.insert(g.label).second)
                << RegionTable[r].label << " has " << g.label << " twice";
        }
    }
}

TEST(PartitionLabels, HaveTheirFixedLengths) {
    for (const RegionRow& r : RegionTable)
        EXPECT_EQ(std::strlen(r.label), size_t{RegionLabelLength}) << '"' << r.label << '"';
    for (const StateCountryRow& g : StateCountryTable)
        EXPECT_EQ(std::strlen(g.label), size_t{StateCountryLabelLength})
            << '"' << g.label << "\" at " << g.first;
}

struct GroupCase {
    int index;
    const char* region;
    const char* group;
    int first, last;
};

TEST(StateCountryTable, GroupsAroundTheEdges) {
    // The indices sit on region edges (248, 249, 3741, 3742), on groups of a single row (272,
    // 3419, 3760, 3774), and inside groups whose first and last differ from the index.
    const GroupCase cases[] = {
        {0, "NORAM NW", "CANADA        ", 0, 4},
        {33, "NORAM NW", "OREGON        ", 33, 127},
        {248, "NORAM NW", "WASHINGTON    ", 128, 248},
        {249, "NORAM NC", "ARIZONA       ", 249, 250},
        {272, "NORAM NC", "IDAHO         ", 272, 272},
        {273, "NORAM NC", "ILLINOIS      ", 273, 293},
        {3419, "ASIA    ", "UNITED STATES ", 3419, 3419},
        {3573, "CENTR AM", "UNITED STATES ", 3558, 3573},
        {3737, "HAWAII  ", "HAWAII        ", 3710, 3737},
        {3741, "HONGKONG", "MACAU         ", 3741, 3741},
        {3742, "OCEANIA ", "INDONESIA     ", 3742, 3742},
        {3760, "OCEANIA ", "GUAM (US)     ", 3760, 3760},
        {3761, "SOUTH AM", "ARGENTINA     ", 3761, 3761},
        {3774, "SOUTH AM", "PERU          ", 3774, 3774},
    };
    for (const GroupCase& c : cases) {
        const int r = RegionRowHolding(c.index), g = StateCountryRowHolding(c.index);
        ASSERT_GE(r, 0) << "index " << c.index;
        ASSERT_GE(g, 0) << "index " << c.index;
        EXPECT_STREQ(RegionTable[r].label, c.region) << "index " << c.index;
        EXPECT_STREQ(StateCountryTable[g].label, c.group) << "index " << c.index;
        EXPECT_EQ(StateCountryTable[g].first, c.first) << "index " << c.index;
        EXPECT_EQ(StateCountryTable[g].last, c.last) << "index " << c.index;
    }
    // One past the last row belongs to no region or group, and both lookups signal that with -1.
    EXPECT_EQ(RegionRowHolding(WaypointCount), -1);
    EXPECT_EQ(StateCountryRowHolding(WaypointCount), -1);
}

// ---------------------------------------------------------------------------
// Telling rows: exact names, stored values, region and group.

struct TellingRow {
    int index;
    const char* name;
    // A nullopt position means only the name, region and group of that row are checked.
    std::optional<int32_t> latitude;
    std::optional<int32_t> longitude;
    const char* region;
    const char* group;
};

// Rows 3620, 3725, 3755 and 3757 carry the four extreme values, and row 8 carries the name cut
// after a space.
const TellingRow TellingRows[] = {
    {0, "Campbell River", 5551156, -1494549198, "NORAM NW", "CANADA        "},
    {1, "Comox", 5524485, -1489955969, "NORAM NW", "CANADA        "},
    {2, "Port Hardy", 5632096, -1519543521, "NORAM NW", "CANADA        "},
    {3, "Vancouver Intl", 5467319, -1469688081, "NORAM NW", "CANADA        "},
    {4, "Victoria Intl", 5406134, -1472517606, "NORAM NW", "CANADA        "},
    {5, "Alturas Muni", 4610028, -1438400785, "NORAM NW", "CALIFORNIA    "},
    {8, "Jack McNamara ", std::nullopt, std::nullopt, "NORAM NW", "CALIFORNIA    "},
    {214, "Seattle-Tacoma", 5273031, -1459206943, "NORAM NW", "WASHINGTON    "},
    {272, "Fanning Field", std::nullopt, std::nullopt, "NORAM NC", "IDAHO         "},
    {273, "Mercer County", std::nullopt, std::nullopt, "NORAM NC", "ILLINOIS      "},
    {600, "Chicago O'Hare", 4665215, -1048741107, "NORAM GL", "ILLINOIS      "},
    {1725, "John F Kennedy", 4516318, -880216867, "NORAM NE", "NEW YORK      "},
    {2095, "Los Angeles In", 3772052, -1412663353, "NORAM SW", "CALIFORNIA    "},
    {3620, "Wiley Post-Wil", 7921991, -1870291131, "CANADA  ", "ALASKA        "},
    {3698, "Heathrow", 5720630, -5488013, "EUROPE  ", "UNITED KINGDOM"},
    {3716, "Honolulu Intl", 2369118, -1884078871, "HAWAII  ", "HAWAII        "},
    {3725, "Kure Is.", 3154255, -2127201857, "HAWAII  ", "HAWAII        "},
    {3754, "Kingsford Smit", -3772511, 1803607886, "OCEANIA ", "AUSTRALIA     "},
    {3755, "Nadi Intl.", -1973733, 2116908186, "OCEANIA ", "FIJI          "},
    {3757, "Queenstown", -5003365, 2013179821, "OCEANIA ", "NEW ZEALAND   "},
    {3771, "Mariscal Sucre", -15290, -936375447, "SOUTH AM", "ECUADOR       "},
    {3773, "Asuncion/Silvi", -2804825, -686220180, "SOUTH AM", "PARAGUAY      "},
    {3774, "Jorge Chavez I", -1335437, -920000553, "SOUTH AM", "PERU          "},
};

TEST(TellingRows, HoldTheirNamesPositionsAndGroups) {
    for (const TellingRow& t : TellingRows) {
        EXPECT_EQ(Name(t.index), t.name) << "row " << t.index;
        if (t.latitude) {
            EXPECT_EQ(LatitudeTable[t.index], *t.latitude) << "latitude of row " << t.index;
        }
        if (t.longitude) {
            EXPECT_EQ(LongitudeTable[t.index], *t.longitude) << "longitude of row " << t.index;
        }
        const int r = RegionRowHolding(t.index), g = StateCountryRowHolding(t.index);
        ASSERT_GE(r, 0) << "row " << t.index;
        ASSERT_GE(g, 0) << "row " << t.index;
        EXPECT_STREQ(RegionTable[r].label, t.region) << "region of row " << t.index;
        EXPECT_STREQ(StateCountryTable[g].label, t.group) << "group of row " << t.index;
    }
}

TEST(TellingRows, NegativeLatitudeNearTheEquatorDecodesSouth) {
    // Row 3771 lies just south of the equator, where a dropped sign would still give a plausible
    // latitude, so the decoded sign is checked here.
    EXPECT_NEAR(LatitudeDegrees(LatitudeTable[3771]), -0.1376, 0.00005);
    EXPECT_NEAR(LongitudeDegrees(LongitudeTable[3771]), -78.4861, 0.00005);
}

TEST(PositionTables, ExtraRowIsTheEquatorAtThePrimeMeridian) {
    // The row at index WaypointCount, one past the last airport, holds the equator at the prime
    // meridian.
    EXPECT_EQ(LatitudeTable[WaypointCount], 0);
    EXPECT_EQ(LongitudeTable[WaypointCount], 0);
}

// ---------------------------------------------------------------------------
// Names.

bool NameCharacterAllowed(char c) {
    // Letters, space and the listed punctuation only; digits are rejected. strchr would also match
    // '\0', but the caller only passes characters before the terminator.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || std::strchr(" &'(),-./", c) != nullptr;
}

TEST(WaypointNames, AreTerminatedPlainTextOfThreeToFourteenCharacters) {
    int bad = 0;
    // Reporting stops after 20 bad rows, so a broken table does not flood the output.
    for (int i = 0; i < WaypointCount && bad < 20; ++i) {
        const char* slot = WaypointNameTable[i];
        size_t length = 0;
        while (length < size_t{NameSlotSize} && slot[length] != '\0') ++length;
        std::string failure;
        if (length < 3 || length > 14) failure = "length " + std::to_string(length);
        for (size_t k = 0; k < length && failure.empty(); ++k)
            if (!NameCharacterAllowed(slot[k])) failure = std::string("character '") + slot[k] + "'";
        if (failure.empty() && length > 0 && slot[0] == ' ') failure = "leading space";
        // Every byte after the terminator must be zero, so a shorter name written over a longer
        // one leaves no tail behind.
        for (size_t k = length; k < size_t{NameSlotSize} && failure.empty(); ++k)
            if (slot[k] != '\0') failure = "byte " + std::to_string(k) + " after the terminator";
        if (!failure.empty()) {
            ++bad;
            ADD_FAILURE() << "row " << i << " \"" << std::string(slot, length) << "\": " << failure;
        }
    }
}

TEST(WaypointNames, CutNamesKeepTheirTrailingSpace) {
    // A name cut just after a space keeps it: "Jack McNamara " is 14 characters.
    EXPECT_EQ(std::strlen(WaypointNameTable[8]), 14u);
    // The name fills 14 characters with its trailing space, and the terminator follows at index
    // 14.
    EXPECT_EQ(WaypointNameTable[8][13], ' ');
    EXPECT_EQ(WaypointNameTable[8][14], '\0');
    // A shorter name after a longer one ends at its own terminator.
    EXPECT_EQ(std::strlen(WaypointNameTable[1]), 5u);
}

// ---------------------------------------------------------------------------
// Positions.

TEST(PositionTables, StayWithinTheExtremesAndReachThem) {
    int bad = 0;
    for (int i = 0; i < WaypointCount && bad < 20; ++i) {
        const int32_t lat = LatitudeTable[i], lon = LongitudeTable[i];
        if (lat < LatitudeSouthmost || lat > LatitudeNorthmost || lon < LongitudeWestmost ||
            lon > LongitudeEastmost) {
            ++bad;
            ADD_FAILURE() << "row " << i << " " << Name(i) << " at " << lat << ", " << lon;
        }
    }
    // minmax_element returns the first smallest and the last largest element; subtracting the
    // table's start gives the row named in a failure.
    const auto [lat_min, lat_max] =
        std::minmax_element(LatitudeTable, LatitudeTable + WaypointCount);
    const auto [lon_min, lon_max] =
        std::minmax_element(LongitudeTable, LongitudeTable + WaypointCount);
    EXPECT_EQ(*lat_min, LatitudeSouthmost) << "southernmost row " << lat_min - LatitudeTable;
    EXPECT_EQ(*lat_max, LatitudeNorthmost) << "northernmost row " << lat_max - LatitudeTable;
    EXPECT_EQ(*lon_min, LongitudeWestmost) << "westernmost row " << lon_min - LongitudeTable;
    EXPECT_EQ(*lon_max, LongitudeEastmost) << "easternmost row " << lon_max - LongitudeTable;
}

TEST(PositionTables, NoTwoRowsShareAPosition) {
    std::map<std::pair<int32_t, int32_t>, int> seen;
    for (int i = 0; i < PositionRowCount; ++i) {
        // emplace leaves an existing entry in place, so on a duplicate the iterator points at the
        // earlier row, which the message names together with the current one.
        const auto [it, fresh] = seen.emplace(std::make_pair(LatitudeTable[i], LongitudeTable[i]), i);
        EXPECT_TRUE(fresh) << "rows " << it->second << " and " << i << " both at " << LatitudeTable[i]
                           << ", " << LongitudeTable[i];
    }
}

// Signs of the positions by region: north and west for the Americas, east for Asia
// and Oceania.  A sign slip in either encoding moves whole regions across the globe.
struct HemisphereCase {
    const char* region;
    // A sign of 0 skips the check, for regions that straddle the equator or the prime meridian;
    // Europe has Heathrow west of it.
    int latitude_sign;   // +1 north, -1 south, 0 either
    int longitude_sign;  // +1 east, -1 west, 0 either
};

TEST(PositionTables, RegionsLieInTheirHemispheres) {
    const HemisphereCase cases[] = {
        {"NORAM NW", 1, -1}, {"NORAM NC", 1, -1}, {"NORAM GL", 1, -1}, {"NORAM NE", 1, -1},
        {"NORAM SW", 1, -1}, {"NORAM SC", 1, -1}, {"NORAM SE", 1, -1}, {"ASIA    ", 1, 1},
        {"CENTR AM", 1, -1}, {"CANADA  ", 1, -1}, {"EUROPE  ", 1, 0},  {"HAWAII  ", 1, -1},
        {"HONGKONG", 1, 1},  {"OCEANIA ", 0, 1},  {"SOUTH AM", 0, -1},
    };
    for (const HemisphereCase& c : cases) {
        const auto row = std::find_if(std::begin(RegionTable), std::end(RegionTable),
                                      [&](const RegionRow& r) { return std::strcmp(r.label, c.region) == 0; });
        ASSERT_NE(row, std::end(RegionTable)) << c.region;
        for (int i = row->first; i <= row->last; ++i) {
            if (c.latitude_sign != 0) {
                // Widening to int64 before multiplying keeps -1 times the smallest int32 from
                // overflowing.
                EXPECT_GT(c.latitude_sign * int64_t{LatitudeTable[i]}, 0)
                    << c.region << " row " << i << " " << Name(i) << " latitude " << LatitudeTable[i];
            }
            if (c.longitude_sign != 0) {
                EXPECT_GT(c.longitude_sign * int64_t{LongitudeTable[i]}, 0)
                    << c.region << " row " << i << " " << Name(i) << " longitude " << LongitudeTable[i];
            }
        }
    }
}

// Every group is one state or country: its airports lie within 1,300 nm of their
// mean position (the widest, Australia and Hawaii with Kure, stay under that).
TEST(PositionTables, GroupsAreGeographicallyCompact) {
    for (const StateCountryRow& g : StateCountryTable) {
        double lat_sum = 0, lon_sum = 0;
        for (int i = g.first; i <= g.last; ++i) {
            lat_sum += LatitudeDegrees(LatitudeTable[i]);
            lon_sum += LongitudeDegrees(LongitudeTable[i]);
        }
        const int n = g.last - g.first + 1;
        // The group's centre is the plain mean of the degrees, turned into radians.
        const double lat0 = lat_sum / n * Pi / 180, lon0 = lon_sum / n * Pi / 180;
        for (int i = g.first; i <= g.last; ++i) {
            const double lat = LatitudeDegrees(LatitudeTable[i]) * Pi / 180;
            const double lon = LongitudeDegrees(LongitudeTable[i]) * Pi / 180;
            // Haversine term: sin² of half the latitude gap plus the cosine-weighted sin² of half
            // the longitude gap.
            const double h = std::pow(std::sin((lat - lat0) / 2), 2) +
                             std::cos(lat) * std::cos(lat0) * std::pow(std::sin((lon - lon0) / 2), 2);
            // 3440.065 is the Earth's mean radius in nautical miles; two rows 1 degree apart on
            // the equator give 2 * 3440.065 * asin(sin(0.5 deg)), about 60.04 nm.
            const double nm = 2 * 3440.065 * std::asin(std::sqrt(h));
            EXPECT_LT(nm, 1300.0) << g.label << " row " << i << " " << Name(i) << " lies " << nm
                                  << " nm from the group's mean position";
        }
    }
}

}  // namespace
