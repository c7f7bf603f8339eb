// Bounded writes into the host's text buffers.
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
