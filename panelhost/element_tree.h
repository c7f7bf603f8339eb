// The element list as the host keeps it: install (buffers, bitmaps, image records), refresh
// (source variables, then each callback through CallGauge) and kill. The check that the tree is
// still the one installed, after every gauge routine, is face_check.h's.
// Reads: the gauge's element records and bitmap resources. Writes: Host().face, and into the
// records the text-buffer and image-record addresses and the source-variable values.
#pragma once
#include "host/element_records.h"

// A sprite's window bitmap lies three ids above its texture.
inline constexpr int32_t SpriteWindowOffset = 3;

void InstallElements(ElementHeader* root);
void RefreshElements();
void KillElements();
