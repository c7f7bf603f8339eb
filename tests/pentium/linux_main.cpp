// The emulated Pentium's run as a 32-bit Linux program (under qemu-i386 where the kernel refuses
// 32-bit programs): the same driver, the same lines on standard output, and each sweep readout
// checked against the IEEE reference, which the bare program cannot compute.
// Reads: the DLL's file (argv[1]). Writes: the lines to stdout; what differs from the reference to
// stderr; to the file argv[2], if named, the sweep lines where Bochs 2.7's needle may differ, with
// what it shows there. Exit status: 0 when the driver and the reference found nothing wrong.
#include <sys/mman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/waypoint_database.h"
#include "tests/ieee_reference.h"
#include "tests/pentium/gauge_driver.h"

namespace {

int Differences = 0;
std::FILE* Allowances = nullptr;  // where Bochs 2.7's needle may differ, and what it shows there

// Bochs 2.7's fpatan where |y| = |x| and x < 0: pi/4 with the sign of y, where an x87 gives
// 3pi/4 (mended in Bochs 2.8).
double Bochs27ArcTangent2(double y, double x) {
    if (std::fabs(y) == std::fabs(x) && x < 0) return std::copysign(std::atan(1.0), y);
    return std::atan2(y, x);
}

}  // namespace

void EmitLine(const char* line) { std::printf("%s\n", line); }

void CheckSweepReadout(const SweepInput& input, const char* distanceText, int bearing) {
    const int32_t latitude = LatitudeTable[input.row], longitude = LongitudeTable[input.row];
    const ReferenceOffset offset = ReferenceWaypointOffset(latitude, longitude, input.latitude, input.longitude);
    const std::string text = ReferenceDistanceText(ReferenceDistance(offset));
    const int expected = ReferenceBearing(longitude, offset, input.heading);
    const int onBochs27 = ReferenceBearing(longitude, offset, input.heading, &Bochs27ArcTangent2);
    if (onBochs27 != expected && Allowances != nullptr)
        std::fprintf(Allowances, "sweep %d: Bochs 2.7 needle %d\n", input.index, onBochs27);
    if (text == distanceText && expected == bearing) return;
    if (++Differences <= 10)
        std::fprintf(stderr, "row %d, aircraft %.17g m, %.17g, heading %.17g: '%s' %d, the reference '%s' %d\n", input.row,
                     input.latitude, input.longitude, input.heading, distanceText, bearing, text.c_str(), expected);
}

int main(int argc, char** argv) {
    if (argc < 2) return std::fprintf(stderr, "usage: pentium_driver QUORIN.GAU [ALLOWANCES]\n"), 2;
    if (argc > 2) Allowances = std::fopen(argv[2], "w");
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr uint32_t Room = 0x100000;
    void* memory = mmap(nullptr, Room, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (file.empty() || memory == MAP_FAILED) return std::fprintf(stderr, "cannot read %s or map its image\n", argv[1]), 2;
    const int problems = RunGaugeDriver(file.data(), static_cast<uint32_t>(file.size()), static_cast<uint8_t*>(memory), Room);
    std::fflush(stdout);
    if (Allowances != nullptr) std::fclose(Allowances);
    if (Differences > 0) std::fprintf(stderr, "%d sweep readouts differ from the IEEE reference\n", Differences);
    return problems == 0 && Differences == 0 ? 0 : 1;
}
