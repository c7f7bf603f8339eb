// A picture in memory: rows from the top, one 32-bit pixel 0x00RRGGBB each (GDI's 32-bit layout).
#pragma once
#include <cstdint>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    bool Holds(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};
