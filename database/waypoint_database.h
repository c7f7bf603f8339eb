// The built-in waypoint database: 3775 airports, their positions and names, the offset's view of
// each position row, and the region and state-or-country partitions of their rows.
// Reads: nothing. Writes: nothing; every table is constant module data.
#pragma once
#include <cstdint>

inline constexpr int WaypointCount = 3775;      // rows 0 to 3774 are airports
inline constexpr int PositionRowCount = 3776;   // row 3775 is 0, 0: the equator at the prime meridian
inline constexpr int NameSlotSize = 16;         // at most 14 characters and the terminator
inline constexpr int RegionCount = 16;
inline constexpr int StateCountryCount = 172;
inline constexpr int RegionLabelLength = 8;
inline constexpr int StateCountryLabelLength = 14;

// Latitude: units of which 30.8695987654321 make one arc-second, north positive.
extern const int32_t LatitudeTable[PositionRowCount];
// Longitude: a 32-bit binary angle, 2^32 to the full turn, east positive.
extern const int32_t LongitudeTable[PositionRowCount];
extern const char WaypointNameTable[WaypointCount][NameSlotSize];

// What the offset to a waypoint needs of its row of the position tables, which no aircraft
// changes: its latitude in arc-minutes north, its longitude in arc-minutes from 0 up to a full
// turn, and the cosine of its latitude, each a float.
struct WaypointRow {
    float latitude;
    float longitude;
    float cosine;
};

// Row i: WaypointRowFrom(LatitudeTable[i], LongitudeTable[i]) (navigation/waypoint_offset.h),
// worked out when the module is built (database/waypoint_rows.cpp).
extern const WaypointRow WaypointRowTable[PositionRowCount];

struct RegionRow {
    char label[RegionLabelLength + 1];  // exactly 8 characters, space padded
    int32_t first;                      // inclusive index range
    int32_t last;
};

struct StateCountryRow {
    int32_t first;                            // inclusive index range
    int32_t last;
    char label[StateCountryLabelLength + 1];  // exactly 14 characters, space padded or cut
};

// RegionTable and StateCountryTable: database/partition_tables.h.
