// The whole refresh timed through the built quorin.gau, loaded with LoadLibraryA as the simulator
// loads it, beside the floor of runtime calls no refresh can avoid, under the control word
// Windows leaves set. Run under Wine by tools/bench.sh where 32-bit programs run natively.
// Reads: quorin.gau (the path in argv[1]). Writes: its records as a host does; one line on
// standard output, "refresh_ns R floor_ns F" (the median of 9 runs of each).
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "face/element_records.h"
#include "host/position_units.h"
#include "module/gauge_records.h"

namespace {

// An aircraft at Seattle-Tacoma, heading 163 degrees, in the host's units.
constexpr double AircraftLatitude = 5273031.0;
constexpr double AircraftLongitude = (360.0 - 122.309) / 360.0 * HostLongitudeTurn;
constexpr double AircraftHeading = 163.0;
constexpr int WaypointCount = 3775;
constexpr int Rounds = 20;  // of all the waypoints, per run

HostImageRecord BackgroundImage{0, 125, 109};
char TextBuffers[5][64];

uint32_t __stdcall NoService(void*, void*, void*) { return 0; }
// ORDER CHILDREN: face/face_elements.cpp's ChildElementList, the needle first, then the five texts.
uint32_t __stdcall InstallElements(ElementHeader* root, uint32_t) {
    reinterpret_cast<BackgroundElementRecord*>(root)->imageRecord = &BackgroundImage;
    for (int i = 0; i < 5; ++i)
        reinterpret_cast<TextElementRecord*>(root->childList[i + 1])->textBuffer = TextBuffers[i];
    return 0;
}
uint32_t __stdcall AnswerVariable(ModuleVar* variable) {
    variable->value = variable->id == 0x47 ? AircraftLatitude : variable->id == 0x48 ? AircraftLongitude
                                                                                     : AircraftHeading;
    return 0;
}

double Seconds() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <typename Work>
double MedianNanoseconds(Work work) {
    std::vector<double> runs;
    for (int run = 0; run < 9; ++run) {
        const double start = Seconds();
        for (int round = 0; round < Rounds; ++round)
            for (int index = 0; index < WaypointCount; ++index) work(index);
        runs.push_back((Seconds() - start) * 1e9 / (Rounds * WaypointCount));
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

volatile double Sink;

}  // namespace

int main(int argc, char** argv) {
    HMODULE module = LoadLibraryA(argc > 1 ? argv[1] : "quorin.gau");
    if (module == nullptr) return std::fprintf(stderr, "dll_benchmark: cannot load the gauge\n"), 1;
    auto* linkage = reinterpret_cast<LinkageRecord*>(GetProcAddress(module, "Linkage"));
    auto* importTable = reinterpret_cast<ImportTableRecord*>(GetProcAddress(module, "ImportTable"));
    void* services[41];
    for (void*& slot : services) slot = reinterpret_cast<void*>(&NoService);
    services[25] = reinterpret_cast<void*>(&InstallElements);
    services[40] = reinterpret_cast<void*>(&AnswerVariable);
    importTable->panelServices = services;
    GaugeHeaderRecord* gauge = linkage->gauges[0];
    gauge->install(0);

    ElementHeader* root = gauge->elementList[0];
    auto& sprite = *reinterpret_cast<BearingSpriteRecord*>(root->childList[0]);
    auto text = [&](int child) -> TextElementRecord& { return *reinterpret_cast<TextElementRecord*>(root->childList[child]); };
    text(2).sourceVariables[0].value = AircraftLatitude;
    text(2).sourceVariables[1].value = AircraftLongitude;

    const double refresh = MedianNanoseconds([&](int index) {
        text(1).sourceVariables[0].value = index;  // the selection
        Sink = sprite.slots[2].callback(0);
        for (int child = 1; child <= 5; ++child) Sink = text(child).callback(0, 0);
    });
    char distance[1025], number[1025];
    const double floor = MedianNanoseconds([&](int index) {
        const double latitude = 0.8 + index * 1e-5;
        Sink = std::cos(latitude) + std::cos(0.828) + std::sqrt(index * 7.0) + std::atan2(latitude, 0.3);
        wsprintfA(distance, "%5d NM", index);
        wsprintfA(number, "WP %4d", index + 1);
    });
    std::printf("refresh_ns %.1f floor_ns %.1f\n", refresh, floor);
    gauge->kill();
    FreeLibrary(module);
    return 0;
}
