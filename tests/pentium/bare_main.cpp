// The bare program's main: the DLL's file lies where the image builder put it, right after the
// program (a "QGAU" mark and its size, then its bytes); the driver maps it at 2 MB and runs.
// Reads: the file after the program. Writes: the image at 2 MB; the driver's lines to port 0xE9.
#include <stdint.h>

#include "tests/pentium/gauge_driver.h"
#include "tests/pentium/port_output.h"

extern "C" const unsigned char program_end[];

namespace {

struct GaugeFileMark {
    char mark[4];  // "QGAU"
    uint32_t size;
};

uint8_t* const ImageMemory = reinterpret_cast<uint8_t*>(0x200000);
constexpr uint32_t ImageRoom = 0x100000;

}  // namespace

void EmitLine(const char* line) {
    PortPrint(line);
    PortPrint("\n");
}

void CheckSweepReadout(const SweepInput&, const char*, int) {}  // the Linux run checks the reference

extern "C" void PentiumMain() {
    const auto* mark = reinterpret_cast<const GaugeFileMark*>(program_end);
    if (mark->mark[0] != 'Q' || mark->mark[1] != 'G' || mark->mark[2] != 'A' || mark->mark[3] != 'U') {
        PortPrint("no gauge after the program\n");
        return;
    }
    RunGaugeDriver(program_end + sizeof(GaugeFileMark), mark->size, ImageMemory, ImageRoom);
    PortPrint("bare program: the run is over\n");
}
