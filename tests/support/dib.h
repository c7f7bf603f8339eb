// Reading an 8-bit device-independent bitmap as the host finds it: a BITMAPINFOHEADER, a palette
// of 256 blue-green-red-reserved entries, then bottom-up rows padded to four bytes.
#pragma once
#include <cstdint>
#include <cstring>

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};

struct Dib {
    const uint8_t* info;  // the BITMAPINFOHEADER

    int32_t Read32(int offset) const { int32_t v; std::memcpy(&v, info + offset, 4); return v; }
    int16_t Read16(int offset) const { int16_t v; std::memcpy(&v, info + offset, 2); return v; }
    int32_t HeaderSize() const { return Read32(0); }
    int32_t Width() const { return Read32(4); }
    int32_t Height() const { return Read32(8); }
    int BitCount() const { return Read16(14); }
    int32_t Compression() const { return Read32(16); }
    int32_t ColoursUsed() const { return Read32(32); }
    Rgb Palette(int index) const {
        const uint8_t* entry = info + HeaderSize() + 4 * index;
        return {entry[2], entry[1], entry[0]};
    }
    int Index(int x, int y) const {  // y counts down from the top row
        const int stride = (Width() + 3) & ~3;
        return info[HeaderSize() + 4 * 256 + (Height() - 1 - y) * stride + x];
    }
    Rgb Pixel(int x, int y) const { return Palette(Index(x, y)); }
};
