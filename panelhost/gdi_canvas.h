// A 32-bit top-down DIB section selected into a memory DC: the surface the host draws on.
// Reads: an Image to start from (optional). Writes: pixels through GDI or through bits directly.
#pragma once
#include <windows.h>

#include "panelhost/image.h"

// The header of a 32-bit DIB with rows from the top, as Image holds its pixels.
BITMAPINFO TopDownBitmapInfo(int width, int height);

class GdiCanvas {
public:
    GdiCanvas(int width, int height);
    explicit GdiCanvas(const Image& start);
    ~GdiCanvas();
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    Image Read() const;           // call GdiFlush() after GDI drawing first
    uint32_t* Row(int y) const { return bits + static_cast<size_t>(y) * width; }

    HDC dc = nullptr;
    int width, height;
    uint32_t* bits = nullptr;

private:
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};
