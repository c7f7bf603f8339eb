// The text buffers the host hands its text elements. Each lies in pages of its own: 256 bytes of
// guard before it, guard after it to the end of its last page, and an inaccessible page on either
// side. A write into the guards shows at the next check; one beyond them faults at once.
// Reads: the guard bytes. Writes: the buffers' pages, and a fixed table of where they lie, which
// the fault filter reads without the heap (a faulting gauge may have damaged it).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A buffer of length bytes (the text and its terminator) for the element of that index in the
// installed tree. Ends the session if the host cannot make one.
char* AllocateTextBuffer(size_t length, int elementIndex);

// Ends the session with a broken contract if a guard byte of any buffer was written, naming the
// buffer and the farthest byte written; afterWhat names the routine and the step.
void CheckTextBuffers(const std::string& afterWhat);

void FreeTextBuffers();

// For the fault filter: whether address lies in the inaccessible pages around a buffer; if so,
// message (size bytes) says which buffer and how far from it the write went.
bool DescribeTextBufferFault(uintptr_t address, char* message, int size);
