// What every element callback does to its own element: show or hide it, and write its text.
// Reads: the element's maximum text length. Writes: the element's flags word (the hidden bit only)
// and its text buffer, never more than the maximum length and a terminator.
#pragma once
#include "face/element_records.h"

// Sets the hidden bit when hidden, clears it otherwise; every other bit keeps its value.
inline void SetHiddenFlag(ElementHeader& element, bool hidden) {
    element.flags = hidden ? (element.flags | HiddenFlag) : (element.flags & ~HiddenFlag);
}

// Copies text, terminator included, into the element's buffer, cut to the element's maximum
// length so that no selection or host value can write past the buffer the host gave.
void WriteElementText(TextElementRecord& element, const char* text);
