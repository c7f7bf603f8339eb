// The emulated era machines' run as a 32-bit Linux program (under qemu-i386 where the kernel
// refuses 32-bit programs): the same driver, the same lines on standard output, and each sweep
// readout checked against the IEEE reference, which the bare program cannot compute.
// Reads: the DLL's file (argv[1]). Writes: the lines to stdout; what differs from the reference to
// stderr. Exit status: 0 when the driver and the reference found nothing wrong.
#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/waypoint_database.h"
#include "tests/support/ieee_reference.h"
#include "tests/pentium/gauge_driver.h"

namespace {

int Differences = 0;

}  // namespace

void EmitLine(const char* line) { std::printf("%s\n", line); }

void CheckSweepReadout(const SweepInput& input, const char* distanceText, int bearing) {
    const int32_t latitude = LatitudeTable[input.row], longitude = LongitudeTable[input.row];
    const ReferenceOffset offset = ReferenceWaypointOffset(latitude, longitude, input.latitude, input.longitude);
    const std::string text = ReferenceDistanceText(ReferenceDistance(offset));
    const int expected = ReferenceBearing(longitude, offset, input.heading);
    if (text == distanceText && expected == bearing) return;
    if (++Differences <= 10)
        std::fprintf(stderr, "row %d, aircraft %.17g m, %.17g, heading %.17g: '%s' %d, the reference '%s' %d\n", input.row,
                     input.latitude, input.longitude, input.heading, distanceText, bearing, text.c_str(), expected);
}

int main(int argc, char** argv) {
    if (argc != 2) return std::fprintf(stderr, "usage: pentium_driver QUORIN.GAU\n"), 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr uint32_t Room = 0x100000;
    void* memory = mmap(nullptr, Room, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (file.empty() || memory == MAP_FAILED) return std::fprintf(stderr, "cannot read %s or map its image\n", argv[1]), 2;
    const int problems = RunGaugeDriver(file.data(), static_cast<uint32_t>(file.size()), static_cast<uint8_t*>(memory), Room);
    std::fflush(stdout);
    if (Differences > 0) std::fprintf(stderr, "%d sweep readouts differ from the IEEE reference\n", Differences);
    return problems == 0 && Differences == 0 ? 0 : 1;
}
