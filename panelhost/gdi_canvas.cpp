// Creates and frees the memory DC and DIB section of a GdiCanvas, and copies its pixels out.
#include "panelhost/gdi_canvas.h"

#include <cstring>

#include "panelhost/failure.h"

// Builds the header of a 32-bit top-down DIB, and wraps a memory DC holding such a DIB section,
// whose pixel memory is reachable directly through bits. The constructor creates the DC and
// section, zeroes the pixels and selects the bitmap into the DC. The destructor puts the DC's
// previous object back before deleting bitmap and DC. Read copies the pixels out into an Image.
BITMAPINFO TopDownBitmapInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

GdiCanvas::GdiCanvas(int canvasWidth, int canvasHeight) : width(canvasWidth), height(canvasHeight) {
    const BITMAPINFO info = TopDownBitmapInfo(width, height);
    dc = CreateCompatibleDC(nullptr);
    void* memory = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    if (dc == nullptr || bitmap == nullptr) Fail(OutputFailed, "GDI could not create a drawing surface");
    bits = static_cast<uint32_t*>(memory);
    // Four bytes per pixel, so a 100 by 50 canvas clears 20000 bytes.
    std::memset(bits, 0, static_cast<size_t>(width) * height * 4);
    previous = SelectObject(dc, bitmap);
}

GdiCanvas::GdiCanvas(const Image& start) : GdiCanvas(start.width, start.height) {
    // Copies start.pixels.size() pixels, so start must hold exactly width times height of them.
    std::memcpy(bits, start.pixels.data(), start.pixels.size() * 4);
}

GdiCanvas::~GdiCanvas() {
    // A bitmap still selected into a DC cannot be deleted, so it is deselected first.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

Image GdiCanvas::Read() const {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(bits, bits + static_cast<size_t>(width) * height);
    // Keeps Image's 0x00RRGGBB form whatever the top byte holds.
    for (uint32_t& pixel : image.pixels) pixel &= 0x00FFFFFF;
    return image;
}
