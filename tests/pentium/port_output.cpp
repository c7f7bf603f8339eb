// The ports of tests/pentium/port_output.h.
#include "port_output.h"

namespace {

void Out(uint16_t port, uint8_t byte) { asm volatile("outb %0, %1" : : "a"(byte), "Nd"(port)); }

bool AtLineStart = true;

}  // namespace

void PortPrint(const char* text) {
    for (; *text != '\0'; ++text) {
        if (AtLineStart) Out(0xE9, static_cast<uint8_t>(GuestLineMark));
        Out(0xE9, static_cast<uint8_t>(*text));
        AtLineStart = *text == '\n';
    }
}

extern "C" [[noreturn]] void EndRun() {
    for (const char* word = "Shutdown"; *word != '\0'; ++word) Out(0x8900, static_cast<uint8_t>(*word));
    for (;;) asm volatile("cli; hlt");
}
