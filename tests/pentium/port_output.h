// What the bare program says, and how it ends: text through the debug port 0xE9 (Bochs's
// port_e9_hack prints each byte the guest writes there, among its own messages on the same
// output; qemu's isa-debugcon writes them to a file of their own), and the end of the emulator's
// run through port 0x8900 (Bochs's shutdown port; qemu's isa-debug-exit). Every line the guest
// prints starts with GuestLineMark, so that its lines are told from the emulator's by the mark,
// whatever they say.
// Reads: nothing. Writes: the two ports.
#pragma once
#include <cstdint>

inline constexpr char GuestLineMark = '\x1e';  // ASCII record separator: no emulator prints it

// Prints text, a mark before the first character of each line.
void PortPrint(const char* text);
extern "C" [[noreturn]] void EndRun();
