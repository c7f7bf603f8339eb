// Reads a bitmap resource (a packed DIB) and lets GDI convert it to 32-bit pixels, by drawing it
// with StretchDIBits into a 32-bit DIB section, so any bit depth and palette it uses is handled
// by the system.
#include "panelhost/bitmap_resource.h"

#include <cstring>

#include "panelhost/gdi_canvas.h"

namespace {

// Bytes between the start of the header and the first pixel row.
size_t PixelOffset(const BITMAPINFOHEADER& header) {
    size_t colours = header.biClrUsed;
    if (colours == 0 && header.biBitCount <= 8) colours = size_t{1} << header.biBitCount;
    size_t masks = (header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER)) ? 3 : 0;
    return header.biSize + (colours + masks) * 4;
}

}  // namespace

bool LoadBitmapResource(HMODULE library, int32_t id, Image* image) {
    if (id <= 0 || id > 0xFFFF) return false;
    HRSRC found = FindResourceA(library, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));  // RT_BITMAP
    if (found == nullptr) return false;
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(library, found)));
    if (data == nullptr || SizeofResource(library, found) < sizeof(BITMAPINFOHEADER)) return false;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(data);
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const int width = header.biWidth, height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;

    GdiCanvas canvas(width, height);
    int rows = StretchDIBits(canvas.dc, 0, 0, width, height, 0, 0, width, height, data + PixelOffset(header), info,
                             DIB_RGB_COLORS, SRCCOPY);
    GdiFlush();
    *image = canvas.Read();
    return rows != 0 && rows != static_cast<int>(GDI_ERROR);
}
