// Reproducible randomness for the long-running tests: SplitMix64 with our own mappings, so that a
// seed gives the same session on every compiler and standard library, and settings read from the
// environment (QUORIN_SOAK_SEED, QUORIN_SOAK_STEPS) so that a failure can be replayed.
#pragma once
#include <cstdint>
#include <cstdlib>

inline constexpr uint64_t DefaultSeed = 0x51A4C0DE;

inline uint64_t FromEnvironment(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    return end == text ? fallback : static_cast<uint64_t>(value);
}

struct Random {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(((Next() >> 32) * n) >> 32); }
    bool OneIn(uint32_t n) { return Below(n) == 0; }
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
    double Between(double low, double high) { return low + (high - low) * Unit(); }
};
