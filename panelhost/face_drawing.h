// The face composed as the host draws it: bitmaps, the turned sprite, the texts; hidden
// elements (and what hangs from them) left out. Reads: the installed face and the records.
// Writes: the returned Image, the size of the root bitmap.
#pragma once
#include "host/element_records.h"
#include "panelhost/gdi_canvas.h"
#include "panelhost/host_state.h"

Image DrawFace(const InstalledFace& face);

// The sprite's window at its position, with the texture under it turned clockwise by
// clockwiseDegrees about the window's centre; pure black is transparent in both.
void DrawSprite(GdiCanvas& canvas, const BearingSpriteRecord& sprite, const Image& texture, const Image* window,
                double clockwiseDegrees);

// A text element's buffer in its box, colour, font and placement.
void DrawTextElement(GdiCanvas& canvas, const TextElementRecord& text);
