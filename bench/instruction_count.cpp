// The work whose instructions tools/count_instructions.py counts: the built quorin.gau loaded at
// its preferred base by the tests' PE loader, in a 32-bit Linux program that qemu-i386 traces one
// instruction at a time. Each phase runs one workload over every selection, 0 to 3774, and opens
// with a call of PhaseMark, which the counter sees in the trace: 1 to 6 each callback alone, 7 the
// whole refresh (all six, in the order of the face's child list), 8 the floor (two cosines, a
// square root and an arc tangent with the module's own x87 routines, and the two formatted texts).
// Reads: the DLL at argv[1]. Writes: one line, "module BASE SIZE", then the phases.
#include <cstdio>
#include <cstdint>
#include <vector>

#include "bench/floor_inputs.h"
#include "bench/loaded_gauge.h"
#include "host/fpu_control.h"
#include "host/system_format.h"
#include "navigation/ieee_arithmetic.h"
#include "navigation/navigation.h"
#include "pe_image.h"
#include "pe_loader.h"

using namespace loaded_gauge;

[[gnu::noipa]] void PhaseMark(int phase) { asm volatile("" : : "r"(phase)); }

volatile double Sink;

namespace {

[[gnu::noipa]] void Floor(const FloorInputs& in, int index) {
    char distanceText[SystemFormatBufferSize];
    char numberText[SystemFormatBufferSize];
    Sink = Cosine(in.waypointCosineArgument) + Cosine(in.aircraftCosineArgument) + SquareRoot(in.distanceSquared) +
           ArcTangent2(in.north, in.east);
    wsprintfA(distanceText, "%5d NM", in.miles);
    wsprintfA(numberText, "WP %4d", index + 1);
}

}  // namespace

int main(int argc, char** argv) {
    SetPlacement(Placement::PreferredBase);
    Gauge gauge;
    if (argc < 2 || !Install(argv[1], gauge)) {
        std::fprintf(stderr, "instruction_count: cannot load the gauge: %s\n", LastRefusal().c_str());
        return 1;
    }
    const auto& headers = NtHeaders(reinterpret_cast<const uint8_t*>(gauge.module));
    std::printf("module 0x%lx 0x%lx\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(gauge.module)),
                static_cast<unsigned long>(headers.OptionalHeader.SizeOfImage));
    std::fflush(stdout);

    std::vector<FloorInputs> inputs;
    for (int index = 0; index < WaypointCount; ++index) inputs.push_back(FloorInputsAt(index));

    using Callback = void (*)(Gauge&);
    const Callback callbacks[6] = {
        [](Gauge& g) { Sink = g.sprite->slots[2].callback(0); },
        [](Gauge& g) { Sink = g.Text(1).callback(0, 0); },
        [](Gauge& g) { Sink = g.Text(2).callback(0, 0); },
        [](Gauge& g) { Sink = g.Text(3).callback(0, 0); },
        [](Gauge& g) { Sink = g.Text(4).callback(0, 0); },
        [](Gauge& g) { Sink = g.Text(5).callback(0, 0); },
    };
    for (int phase = 1; phase <= 6; ++phase) {
        PhaseMark(phase);
        for (int index = 0; index < WaypointCount; ++index) {
            gauge.Select(index);
            callbacks[phase - 1](gauge);
        }
    }
    PhaseMark(7);
    for (int index = 0; index < WaypointCount; ++index) {
        gauge.Select(index);
        for (const Callback callback : callbacks) callback(gauge);
    }
    PhaseMark(8);
    for (int index = 0; index < WaypointCount; ++index) WithExactArithmetic<Floor>(inputs[index], index);
    PhaseMark(9);
    Uninstall(gauge);
    return 0;
}
