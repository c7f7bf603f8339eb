// The x87's own cosine, arc tangent and square root (fcos, fpatan, fsqrt), so that the module needs
// no maths library: the static ones of the cross compiler hold instructions later than the 486, and
// run at whatever precision the host left set. Where the build computes with SSE (the native tests)
// the C library's functions serve.
#include "navigation/ieee_arithmetic.h"

#include <cmath>

#ifdef QUORIN_X87_ARITHMETIC

double Cosine(double radians) {
    // fcos takes arguments below 2^63 in magnitude; above that it sets C2 and leaves the argument,
    // which is then reduced by 2 pi with fprem1 until C2 clears. The result is wider than double.
    long double result;
    asm("fcos\n\t"
        "fnstsw %%ax\n\t"
        "testw $0x400, %%ax\n\t"
        "jz 1f\n\t"
        "fldpi\n\t"
        "fadd %%st(0), %%st\n\t"
        "fxch %%st(1)\n"
        "2:\n\t"
        "fprem1\n\t"
        "fnstsw %%ax\n\t"
        "testw $0x400, %%ax\n\t"
        "jnz 2b\n\t"
        "fstp %%st(1)\n\t"
        "fcos\n"
        "1:"
        : "=t"(result)
        : "0"(static_cast<long double>(radians))
        : "ax", "st(7)");
    return Double(result);
}

double ArcTangent2(double y, double x) {
    // fpatan: the arc tangent of st(1) / st(0) in the quadrant of the pair, popping one; wider
    // than double.
    long double result;
    asm("fpatan" : "=t"(result) : "0"(static_cast<long double>(x)), "u"(static_cast<long double>(y)) : "st(1)");
    return Double(result);
}

double SquareRoot(double value) {
    // Under the module's word (53-bit precision) fsqrt rounds as IEEE double itself: unlike fcos
    // and fpatan, whose results are wider whatever the word, it needs no store to round it.
    double result;
    asm("fsqrt" : "=t"(result) : "0"(value));
    return result;
}

#else

double Cosine(double radians) { return std::cos(radians); }
double ArcTangent2(double y, double x) { return std::atan2(y, x); }
double SquareRoot(double value) { return std::sqrt(value); }

#endif
