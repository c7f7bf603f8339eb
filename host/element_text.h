// What every element callback does to its own element: show or hide it, and write its text.
// Reads: the element's text buffer address. Writes: the element's flags word (the hidden bit only)
// and its text buffer, never more than the element's maximum length and a terminator.
#pragma once
#include "host/element_records.h"

// Sets the hidden bit when hidden, clears it otherwise; every other bit keeps its value.
inline void SetHiddenFlag(ElementHeader& element, bool hidden) {
    element.flags = hidden ? (element.flags | HiddenFlag) : (element.flags & ~HiddenFlag);
}

// Writes a text of at least Length characters, Length being the element's maximum length: its
// first Length characters and a terminator, copied as a block, never past the buffer. A label of
// exactly that length ends as its own terminator would end it; a formatted text that could run
// longer (from a wild host value) is cut.
template <int32_t Length>
inline void WriteFullLengthText(TextElementRecord& element, const char* text) {
    char* const buffer = element.textBuffer;
    __builtin_memcpy(buffer, text, Length);
    buffer[Length] = '\0';
}

// A name of at most the element's maximum length: up to its terminator, with nothing to bound.
inline void WriteShortText(TextElementRecord& element, const char* text) {
    char* buffer = element.textBuffer;
    while ((*buffer++ = *text++) != '\0') {
    }
}
