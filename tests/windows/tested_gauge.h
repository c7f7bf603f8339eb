// Which quorin.gau the tests of the loaded module load: the build's own (QUORIN_GAU_PATH), unless
// QUORIN_GAU in the environment names another file (the planted-fault table hands them a copy
// built from sources with a fault planted).
// Reads: the environment. Writes: nothing.
#pragma once
#include <cstdlib>

inline const char* TestedGauge() {
    const char* named = std::getenv("QUORIN_GAU");
    return named != nullptr && *named != '\0' ? named : QUORIN_GAU_PATH;
}
