// ModuleVar: the 28-byte record that names one simulation variable and holds its value.
// Reads: nothing. Writes: nothing; the host fills in the value.
#pragma once
#include <cstddef>
#include <cstdint>

// Host records keep the host's layout: 32-bit words, doubles on 4-byte boundaries.
#pragma pack(push, 4)
struct ModuleVar {
    int32_t id;             // simulation variable; 0 names none, so the host leaves the value alone
    uint32_t hostWords[2];
    double value;
    uint8_t hostBytes[8];
};
#pragma pack(pop)

static_assert(offsetof(ModuleVar, id) == 0);
static_assert(offsetof(ModuleVar, hostWords) == 4);
static_assert(offsetof(ModuleVar, value) == 12);
static_assert(offsetof(ModuleVar, hostBytes) == 20);
static_assert(sizeof(ModuleVar) == 28);

// Simulation variables the gauge reads.
inline constexpr int32_t AircraftLatitudeVar = 0x47;   // metres north, 30.8695987654321 per arc-second
inline constexpr int32_t AircraftLongitudeVar = 0x48;  // eastward, 2^48 to the full turn
inline constexpr int32_t AircraftHeadingVar = 0x56;    // degrees clockwise from north
inline constexpr int32_t UnreadVar = 1;                // named by every callback's last variable, never read
