// The direction of the offset to the waypoint, in radians from east, counter-clockwise.
// Reads and writes: nothing but the values handed in.
#pragma once

// pi/4 and 3pi/4, each rounded to nearest double.
inline constexpr double QuarterPi = 0x1.921fb54442d18p-1;
inline constexpr double ThreeQuarterPi = 0x1.2d97c7f3321d2p+1;

// From -pi to pi. An offset whose north and east parts are equal in size, and not zero, lies on a
// diagonal: its angle is one of four constants, the same bits a correctly rounded arc tangent
// gives there (a real x87's fpatan under the module's control word, the C library's atan2). Not
// every emulated x87 does: Bochs 2.7's fpatan answers pi/4 on both west diagonals. Every other
// offset goes to ArcTangent(north, east) (ArcTangent2 in the module; the tests hand in others).
// The parts are compared as they are stored, floats, which every precision compares exactly.
template <double (*ArcTangent)(double y, double x)>
double OffsetAngle(float north, float east) {
    if (north != 0 && (north == east || north == -east)) {
        const double angle = east > 0 ? QuarterPi : ThreeQuarterPi;
        return north > 0 ? angle : -angle;
    }
    return ArcTangent(static_cast<double>(north), static_cast<double>(east));
}
