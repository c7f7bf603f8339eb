// IEEE rounding and the three standard functions the navigation uses, giving the same bits on the
// x87 as with SSE. Under the module's control word (host/fpu_control.h) the x87 rounds each +, -,
// *, / and square root of doubles as IEEE double, but keeps results in its registers wider than
// the type says, across casts too (GCC's C++ has no standard excess precision): a value is only
// rounded to its type when it is stored. Single and Double store it.
// Reads and writes: nothing but the value handed in.
#pragma once
#include "host/fpu_control.h"

// value rounded to nearest single precision.
inline float Single(double value) {
    float stored = static_cast<float>(value);
    asm("" : "+m"(stored));  // the compiler must store it, rounded, before the empty asm reads it
    return stored;
}

// value rounded to nearest double precision.
inline double Double(long double value) {
    double stored = static_cast<double>(value);
    asm("" : "+m"(stored));
    return stored;
}

// The cosine of radians and the arc tangent of y / x in radians from -pi to pi (0 when both are 0),
// each rounded to double; the square root of a double, correctly rounded under the module's word,
// where the module calls it.
double Cosine(double radians);
double ArcTangent2(double y, double x);
double SquareRoot(double value);
