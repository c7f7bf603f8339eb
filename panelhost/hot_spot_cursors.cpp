// Windows has no downward-arrow cursor, so both vertical arrows are drawn here, alike: white
// with a black outline, 32 by 32, the hot point at the tip.
#include "panelhost/hot_spot_cursors.h"

#include <array>

namespace {

constexpr int Size = 32;

// The upward arrow: a head on rows 1 to 12, widening by a pixel each side per row, on a shaft
// six pixels wide down to row 29.
bool InUpArrow(int x, int y) {
    if (x < 0 || y < 0 || x >= Size || y >= Size) return false;
    if (y >= 1 && y <= 12) return x >= 16 - y && x <= 15 + y;
    return y >= 13 && y <= 29 && x >= 13 && x <= 18;
}

HCURSOR MakeArrow(bool pointingDown) {
    // A monochrome cursor: AND 1, XOR 0 transparent; AND 0, XOR 0 black; AND 0, XOR 1 white.
    std::array<BYTE, Size * Size / 8> andPlane, xorPlane;
    andPlane.fill(0xFF);
    xorPlane.fill(0x00);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const int shapeY = pointingDown ? Size - 1 - y : y;
            if (!InUpArrow(x, shapeY)) continue;
            const bool edge = !InUpArrow(x - 1, shapeY) || !InUpArrow(x + 1, shapeY) || !InUpArrow(x, shapeY - 1) ||
                              !InUpArrow(x, shapeY + 1);
            const int byte = y * (Size / 8) + x / 8;
            const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
            andPlane[byte] &= static_cast<BYTE>(~bit);
            if (!edge) xorPlane[byte] |= bit;
        }
    const int tipY = pointingDown ? Size - 2 : 1;
    return CreateCursor(GetModuleHandleA(nullptr), 15, tipY, Size, Size, andPlane.data(), xorPlane.data());
}

}  // namespace

HCURSOR CursorForNumber(int32_t cursorNumber) {
    static const HCURSOR up = MakeArrow(false), down = MakeArrow(true);
    switch (cursorNumber) {
    case 1: return up;
    case 2: return down;
    case 5: return LoadCursor(nullptr, IDC_HAND);
    default: return LoadCursor(nullptr, IDC_ARROW);
    }
}
