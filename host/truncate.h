// Truncation of a real number toward zero to a 32-bit integer, defined for every input: the one
// conversion every layer of the module uses.
#pragma once
#include <cstdint>

// In range the result is the value cut toward zero. NaN and values outside the 32-bit range give
// the lowest integer, as the processor's own truncating conversion does, instead of leaving the
// conversion undefined.
constexpr int32_t TruncateToInt32(double value) {
    if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
    return INT32_MIN;
}

// The table index a real number names: a whole number from 0 up to count, or -1 for any other
// value (a fraction, NaN, anything out of range), which must read no table entry.
constexpr int32_t WholeIndex(double value, int32_t count) {
    const int32_t index = TruncateToInt32(value);
    return index >= 0 && index < count && static_cast<double>(index) == value ? index : -1;
}
