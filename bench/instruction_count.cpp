// The work whose instructions tools/count_instructions.py counts: the built quorin.gau loaded at
// its preferred base by the tests' PE loader, in a 32-bit Linux program that qemu-i386 traces one
// instruction at a time. Each phase runs one workload over every selection, 0 to 3774, and opens
// with a call of PhaseMark, which the counter sees in the trace: 1 to 6 each callback alone, 7 the
// whole refresh (all six, in the order of the face's child list), 8 the honest floor of a refresh
// (bench/honest_floor.h), whose per-row constants are prepared before any phase. After the phases
// it checks that the floor showed what the module shows, every text, the bearing and the hidden
// bits, for every selection.
// Reads: the DLL at argv[1]. Writes: one line, "module BASE SIZE", then the phases; a line for
// each selection where the floor and the module disagree, and then fails.
#include <cstdio>
#include <cstdint>

#include <cstring>

#include "bench/floor_inputs.h"
#include "bench/honest_floor.h"
#include "bench/loaded_gauge.h"
#include "pe_image.h"
#include "pe_loader.h"

using namespace loaded_gauge;

[[gnu::noipa]] void PhaseMark(int phase) { asm volatile("" : : "r"(phase)); }

volatile double Sink;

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

    honest_floor::Prepare(TheStandInHost.services);

    using Callback = void (*)(Gauge&);
    const Callback callbacks[6] = {
        [](Gauge& g) { Sink = g.face.needle->slots[2].callback(0); },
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
    for (int index = 0; index < WaypointCount; ++index) {
        honest_floor::Select(index, 0);
        honest_floor::Refresh();
    }
    PhaseMark(9);

    // Each readout and hidden bit of the floor against the module's, at every selection.
    int disagreements = 0;
    for (int index = 0; index < WaypointCount; ++index) {
        gauge.Select(index);
        const int32_t bearing = static_cast<int32_t>(gauge.face.needle->slots[2].callback(0));
        uint32_t hidden = gauge.face.needle->header.flags & HiddenFlag ? 1 : 0;
        for (int child = AirportNameChild; child < FaceChildCount; ++child) {
            gauge.Text(child).callback(0, 0);
            hidden |= (gauge.Text(child).header.flags & HiddenFlag ? 1u : 0u) << child;
        }
        honest_floor::Select(index, 0);
        honest_floor::Refresh();
        const honest_floor::Readouts floor = honest_floor::Last();
        const char* const floorTexts[5] = {floor.name, floor.distance, floor.region, floor.number, floor.stateCountry};
        bool same = bearing == floor.bearing && hidden == floor.hidden;
        for (int child = AirportNameChild; child < FaceChildCount; ++child)
            same = same && std::strcmp(gauge.Text(child).textBuffer, floorTexts[child - AirportNameChild]) == 0;
        if (!same && ++disagreements <= 10) {
            std::fprintf(stderr, "instruction_count: at %d the floor shows %d ", index, floor.bearing);
            for (const char* text : floorTexts) std::fprintf(stderr, "\"%s\" ", text);
            std::fprintf(stderr, "hidden %x, the module %d ", floor.hidden, bearing);
            for (int child = AirportNameChild; child < FaceChildCount; ++child)
                std::fprintf(stderr, "\"%s\" ", gauge.Text(child).textBuffer);
            std::fprintf(stderr, "hidden %x\n", hidden);
        }
    }
    if (disagreements) {
        std::fprintf(stderr, "instruction_count: the floor disagrees with the module at %d selections\n", disagreements);
        return 1;
    }
    Uninstall(gauge);
    return 0;
}
