// The element list as the host keeps it: install (buffers, bitmaps, image records), refresh
// (source variables, then each callback) and kill, and the check that the tree is still the one
// installed.
// Reads: the gauge's element records and bitmap resources. Writes: Host().face, and into the
// records the text-buffer and image-record addresses and the source-variable values.
#pragma once
#include <string>

#include "face/element_records.h"

// A sprite's window bitmap lies three ids above its texture.
inline constexpr int32_t SpriteWindowOffset = 3;

void InstallElements(ElementHeader* root);
void RefreshElements();
void KillElements();

// Ends the session with a broken contract if a gauge routine wrote past a text buffer or changed
// the installed tree (a child list, an element's type or bitmap); afterWhat names the routine
// and the step. Reads no record the tree does not still hold where it was installed.
void CheckInstalledFace(const std::string& afterWhat);
