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

#include "bench/loaded_gauge.h"

using namespace loaded_gauge;

namespace {

constexpr int Rounds = 20;  // of all the waypoints, per run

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
    Gauge gauge;
    if (!Install(argc > 1 ? argv[1] : "quorin.gau", gauge)) return std::fprintf(stderr, "dll_benchmark: cannot load the gauge\n"), 1;

    const double refresh = MedianNanoseconds([&](int index) {
        gauge.Select(index);
        Sink = gauge.face.needle->slots[2].callback(0);
        for (int child = AirportNameChild; child < FaceChildCount; ++child) Sink = gauge.Text(child).callback(0, 0);
    });
    char distance[1025], number[1025];
    const double floor = MedianNanoseconds([&](int index) {
        const double latitude = 0.8 + index * 1e-5;
        Sink = std::cos(latitude) + std::cos(0.828) + std::sqrt(index * 7.0) + std::atan2(latitude, 0.3);
        wsprintfA(distance, "%5d NM", index);
        wsprintfA(number, "WP %4d", index + 1);
    });
    std::printf("refresh_ns %.1f floor_ns %.1f\n", refresh, floor);
    Uninstall(gauge);
    return 0;
}
