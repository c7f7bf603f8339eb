// What the bare program says, and how it ends: text through Bochs's debug port 0xE9 (its
// port_e9_hack prints each byte the guest writes there), and the end of the emulator's run
// through its shutdown port 0x8900.
// Reads: nothing. Writes: the two ports.
#pragma once
#include <cstdint>

void PortPrint(const char* text);
extern "C" [[noreturn]] void EndRun();
