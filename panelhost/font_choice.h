// The font for a text element: the face its record names, or, where the system substitutes an
// unrelated font, the named family or a metric-compatible free monospace font.
// Reads: face name, weight, character set, pixel height. Writes: a cached HFONT (kept to exit)
// and, once per face, a note on stderr saying which font stands in.
#pragma once
#include <windows.h>

HFONT ChooseFont(const char* face, int weight, int characterSet, int emHeight);
