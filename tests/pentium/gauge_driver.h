// What the emulated Pentium runs on the shipped quorin.gau, written once for the bare program
// (tests/pentium/bare_main.cpp) and for the same run as a 32-bit Linux program under qemu-i386
// (tests/pentium/linux_main.cpp), so that the two print the same lines: the DLL loaded by the
// loader's own half (tests/loader/pe_image.h), then the panel session, random clicks and
// refreshes under every x87 control word a host may leave set, and a seeded sweep of aircraft
// positions, each read under every one of those words. Every input is a whole number turned
// into a double, so that both programs feed the gauge the same bits whatever their own FPU does.
// Reads: the DLL's file. Writes: the memory it is handed for the image; lines through EmitLine.
#pragma once
#include <cstdint>

struct SweepInput {
    int index;                            // in the sweep, from 0
    int32_t row;                          // of the position tables
    double latitude, longitude, heading;  // host units: metres north, 2^48 to the turn, degrees
};

// Supplied by each program: a line of output (without its end), and what it makes of a sweep
// readout (the Linux program checks it against the IEEE reference).
void EmitLine(const char* line);
void CheckSweepReadout(const SweepInput& input, const char* distanceText, int bearing);

// Where the image lies once loaded, for the fault report (0 before).
extern uint32_t LoadedImageBase, LoadedImageSize;

// Runs it all; the count of what it found wrong itself (a line says each).
int RunGaugeDriver(const uint8_t* file, uint32_t size, uint8_t* memory, uint32_t room);
