// A bitmap resource of the gauge library, read into an Image with GDI.
// Reads: the library's RT_BITMAP resource by numeric id. Writes: the Image; false if there is none.
#pragma once
#include <windows.h>

#include <cstdint>

#include "panelhost/image.h"

bool LoadBitmapResource(HMODULE library, int32_t id, Image* image);
