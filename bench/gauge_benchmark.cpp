// Timings of the six element callbacks, one at a time and as the host's whole refresh, beside the
// floor of C-runtime calls that no refresh can avoid and the cost of the region and group lookups
// at both ends of the database. Built natively (tools/bench.sh), from the module's own sources.
// Reads: the waypoint tables and the callbacks' element records. Writes: WaypointIndex,
// PowerSwitch, ImportTable's service address, the text buffers and source variables of the five
// text elements and the bearing's three variable records; the timings on standard output.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/selection.h"
#include "database/label_callbacks.h"
#include "bench/floor_inputs.h"
#include "database/waypoint_database.h"
#include "face/face.h"
#include "host/host_services.h"
#include "host/position_units.h"
#include "host/system_format.h"
#include "module/gauge_records.h"
#include "navigation/bearing_callback.h"
#include "navigation/distance_callback.h"

namespace {

// The host's panel services as far as the callbacks use them: slot 40 writes the aircraft's
// position or heading into the record it is given; any other slot does nothing and answers 0.
uint32_t __stdcall FetchAircraftVariable(ModuleVar* variable) {
    switch (variable->id) {
    case AircraftLatitudeVar: variable->value = AircraftLatitude; break;
    case AircraftLongitudeVar: variable->value = AircraftLongitude; break;
    case AircraftHeadingVar: variable->value = AircraftHeading; break;
    default: break;
    }
    return 0;
}

uint32_t __stdcall NoService(void*) { return 0; }

HostServiceSlot ServiceTable[FetchVariableSlot + 1];

// The text buffers the host allocates when it installs the element list: maxLength and a terminator.
std::vector<char> TextBuffers[5];

// Puts the module in the state it has between refreshes with the power on: services installed,
// buffers in place, DistanceText's source variables brought up to date as the host does.
void InstallHost() {
    for (HostServiceSlot& slot : ServiceTable) slot = reinterpret_cast<HostServiceSlot>(&NoService);
    ServiceTable[FetchVariableSlot] = reinterpret_cast<HostServiceSlot>(&FetchAircraftVariable);
    ImportTable.panelServices = ServiceTable;

    TextElementRecord* const texts[5] = {&AirportNameText, &DistanceText, &RegionText,
                                         &WaypointNumberText, &StateCountryText};
    for (int i = 0; i < 5; ++i) {
        TextBuffers[i].assign(static_cast<size_t>(texts[i]->maxLength) + 1, '\0');
        texts[i]->textBuffer = TextBuffers[i].data();
    }
    DistanceText.sourceVariables[0].value = AircraftLatitude;
    DistanceText.sourceVariables[1].value = AircraftLongitude;

    PowerSwitch = 1;
    WaypointIndex = 0.0;
}

// The selection as the step buttons move it: one forward, 3774 wrapping to 0.
void StepSelection() {
    WaypointIndex = WaypointIndex + 1.0 == WaypointCount ? 0.0 : WaypointIndex + 1.0;
}

template <double (*Callback)(uint32_t, uint32_t)>
void BM_TextCallback(benchmark::State& state) {
    InstallHost();
    for (auto _ : state) {
        StepSelection();
        benchmark::DoNotOptimize(Callback(0, 0));
        benchmark::ClobberMemory();
    }
}

void BM_BearingCallback(benchmark::State& state) {
    InstallHost();
    for (auto _ : state) {
        StepSelection();
        benchmark::DoNotOptimize(BearingCallback(0));
        benchmark::ClobberMemory();
    }
}

// All six callbacks in the order of the face's child list, as the host walks it.
void BM_WholeRefresh(benchmark::State& state) {
    InstallHost();
    for (auto _ : state) {
        StepSelection();
        benchmark::DoNotOptimize(BearingCallback(0));
        benchmark::DoNotOptimize(AirportNameCallback(0, 0));
        benchmark::DoNotOptimize(DistanceCallback(0, 0));
        benchmark::DoNotOptimize(RegionLabelCallback(0, 0));
        benchmark::DoNotOptimize(WaypointNumberCallback(0, 0));
        benchmark::DoNotOptimize(StateCountryLabelCallback(0, 0));
        benchmark::ClobberMemory();
    }
}

std::vector<FloorInputs> MakeFloorInputs() {
    std::vector<FloorInputs> inputs;
    inputs.reserve(WaypointCount);
    for (int32_t i = 0; i < WaypointCount; ++i) inputs.push_back(FloorInputsAt(i));
    return inputs;
}

// What a refresh cannot do without: the two cosines of the mean, one square root, one arc tangent
// and the two integer texts, formatted by the same formatter the callbacks use.
void BM_Floor(benchmark::State& state) {
    const std::vector<FloorInputs> inputs = MakeFloorInputs();
    char distanceText[SystemFormatBufferSize];
    char numberText[SystemFormatBufferSize];
    int32_t index = 0;
    for (auto _ : state) {
        if (++index == WaypointCount) index = 0;
        FloorInputs in = inputs[static_cast<size_t>(index)];
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(std::cos(in.waypointCosineArgument));
        benchmark::DoNotOptimize(std::cos(in.aircraftCosineArgument));
        benchmark::DoNotOptimize(std::sqrt(in.distanceSquared));
        benchmark::DoNotOptimize(std::atan2(in.north, in.east));
        benchmark::DoNotOptimize(wsprintfA(distanceText, "%5d NM", in.miles));
        benchmark::DoNotOptimize(wsprintfA(numberText, "WP %4d", index + 1));
        benchmark::ClobberMemory();
    }
}

// The region and group lookups at a fixed selection: the first and the last waypoint cost the same.
template <double (*Callback)(uint32_t, uint32_t)>
void BM_LookupAt(benchmark::State& state) {
    InstallHost();
    const double index = static_cast<double>(state.range(0));
    for (auto _ : state) {
        WaypointIndex = index;
        benchmark::DoNotOptimize(WaypointIndex);
        benchmark::DoNotOptimize(Callback(0, 0));
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_TextCallback<AirportNameCallback>)->Name("AirportNameCallback");
BENCHMARK(BM_TextCallback<RegionLabelCallback>)->Name("RegionLabelCallback");
BENCHMARK(BM_TextCallback<WaypointNumberCallback>)->Name("WaypointNumberCallback");
BENCHMARK(BM_TextCallback<StateCountryLabelCallback>)->Name("StateCountryLabelCallback");
BENCHMARK(BM_TextCallback<DistanceCallback>)->Name("DistanceCallback");
BENCHMARK(BM_BearingCallback)->Name("BearingCallback");
BENCHMARK(BM_WholeRefresh)->Name("WholeRefresh");
BENCHMARK(BM_Floor)->Name("Floor");
BENCHMARK(BM_LookupAt<RegionLabelCallback>)->Name("RegionLookupAt")->Arg(0)->Arg(WaypointCount - 1);
BENCHMARK(BM_LookupAt<StateCountryLabelCallback>)->Name("GroupLookupAt")->Arg(0)->Arg(WaypointCount - 1);

// The sizes of the tables the DLL carries go into the report's context, for the size figures of
// tools/bench.sh.
int main(int argc, char** argv) {
    benchmark::AddCustomContext("position_table_bytes", std::to_string(sizeof LatitudeTable + sizeof LongitudeTable));
    benchmark::AddCustomContext("row_table_bytes", std::to_string(sizeof(WaypointRow) * PositionRowCount));
    benchmark::AddCustomContext("name_table_bytes", std::to_string(sizeof WaypointNameTable));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
