// Truncation of a real number toward zero to a 32-bit integer, defined for every input: the one
// conversion every layer of the module uses, and its two cheaper forms for where the x87 word is
// known.
#pragma once
#include <cstdint>

#include "host/fpu_control.h"

// In range the result is the value cut toward zero. NaN and values outside the 32-bit range give
// the lowest integer, as the processor's own truncating conversion does, instead of leaving the
// conversion undefined.
constexpr int32_t TruncateToInt32(double value) {
    if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
    return INT32_MIN;
}

// TruncateToInt32 inside an exact-arithmetic scope (host/fpu_control.h). The scope's words are
// known, so the conversion loads rounding toward zero and then the scope's own word back, where
// GCC's conversion would first save the word in force and work the truncating one out of it.
// fistp gives the lowest integer for NaN and out of range, as TruncateToInt32 does.
inline int32_t TruncateInExactScope(double value) {
#ifdef QUORIN_X87_ARITHMETIC
    int32_t result;
    asm("fldcw %2\n\t"
        "fistpl %0\n\t"
        "fldcw %3"
        : "=m"(result)
        : "t"(value), "m"(ScopeControl.truncating), "m"(ScopeControl.exact)
        : "st");
    return result;
#else
    return TruncateToInt32(value);
#endif
}

// The table index a real number names: a whole number from 0 up to count, or -1 for any other
// value (a fraction, NaN, anything out of range), which must read no table entry. On the x87 the
// conversion rounds as whatever word is in force: a whole number converts to itself in every
// mode, and a fraction, rounded either way, is not equal to what it came from; NaN and values out
// of range give the lowest integer. So no word is loaded for it.
inline int32_t WholeIndex(double value, int32_t count) {
#ifdef QUORIN_X87_ARITHMETIC
    int32_t index;
    asm("fistl %0" : "=m"(index) : "t"(value));
#else
    const int32_t index = TruncateToInt32(value);
#endif
    return static_cast<uint32_t>(index) < static_cast<uint32_t>(count) && index == value ? index : -1;
}
