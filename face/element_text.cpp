// Bounded writes into the host's text buffers.
#include "face/element_text.h"

void WriteElementText(TextElementRecord& element, const char* text) {
    // Both read once: the characters written could otherwise be taken to change them.
    char* const buffer = element.textBuffer;
    const int32_t limit = element.maxLength;
    int32_t length = 0;
    for (char c; length < limit && (c = text[length]) != '\0'; ++length) buffer[length] = c;
    buffer[length] = '\0';
}
