// Draws one text element: its buffer, in its colour and font, placed in its box by the record's
// DrawText flags over a transparent background. Reads: the text element record and its buffer.
// Writes: the canvas through GDI.
#include <cstring>

#include "panelhost/face_drawing.h"
#include "panelhost/font_choice.h"

void DrawTextElement(GdiCanvas& canvas, const TextElementRecord& text) {
    if (text.textBuffer == nullptr) return;
    const int length = static_cast<int>(strnlen(text.textBuffer, static_cast<size_t>(text.maxLength) + 1));
    char face[sizeof text.fontFace + 1] = {};
    std::memcpy(face, text.fontFace, sizeof text.fontFace);
    const int emHeight = (text.boxHeight * 13 + 8) / 16;  // 13 pixels in the 16-pixel box

    HGDIOBJ previous = SelectObject(canvas.dc, ChooseFont(face, text.fontWeight, text.characterSet, emHeight));
    SetTextColor(canvas.dc, text.textColour);
    SetBkMode(canvas.dc, TRANSPARENT);
    RECT box{text.header.x, text.header.y, text.header.x + text.boxWidth, text.header.y + text.boxHeight};
    DrawTextA(canvas.dc, text.textBuffer, length, &box, text.textPlacement | DT_NOPREFIX);
    SelectObject(canvas.dc, previous);
}
