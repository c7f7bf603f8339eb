// The element list as the host keeps it: install (buffers, bitmaps, image records), refresh
// (source variables, then each callback, then the guard check) and kill.
// Reads: the gauge's element records and bitmap resources. Writes: Host().face, and into the
// records the text-buffer and image-record addresses and the source-variable values.
#pragma once
#include <cstddef>

#include "face/element_records.h"

// Each text buffer lies between two guard zones, in memory of its own apart from the heap, so that
// a write before or after it shows and even a long overrun damages nothing of the host's.
inline constexpr size_t GuardBytes = 256;
inline constexpr char GuardByte = static_cast<char>(0xFD);

// A sprite's window bitmap lies three ids above its texture.
inline constexpr int32_t SpriteWindowOffset = 3;

void InstallElements(ElementHeader* root);
void RefreshElements();
void KillElements();
