// Writes an Image as a PNG file through the Windows Imaging Component, optionally enlarged by
// a whole factor (each pixel becomes a square). Reads: the Image. Writes: the file; false and a
// message if WIC cannot.
#pragma once
#include <string>

#include "panelhost/image.h"

bool WritePng(const std::string& path, const Image& image, int scale, std::string* error);
