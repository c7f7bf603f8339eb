// Bounded writes into the host's text buffers.
// Reads: the element's maxLength. Writes: at most maxLength characters and a terminator.
#include "face/element_text.h"

void WriteElementText(TextElementRecord& element, const char* text) {
    char* buffer = element.textBuffer;
    int32_t length = 0;
    while (length < element.maxLength && text[length] != '\0') {
        buffer[length] = text[length];
        ++length;
    }
    buffer[length] = '\0';
}
