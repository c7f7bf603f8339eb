// The built quorin.gau loaded and installed as the simulator does, served by the stand-in host
// (stand_in_host/stand_in_host.h), for the benchmarks that run the DLL itself. The aircraft is
// bench/floor_inputs.h's.
// Reads: the DLL at the path given. Writes: its records, as a host does.
#pragma once
#include <windows.h>

#include "bench/floor_inputs.h"
#include "database/waypoint_database.h"
#include "face/face_order.h"
#include "host/element_records.h"
#include "module/gauge_records.h"
#include "stand_in_host/stand_in_host.h"

namespace loaded_gauge {

struct Gauge {
    HMODULE module = nullptr;
    GaugeHeaderRecord* header = nullptr;
    FaceElements face{};  // the needle, then the five texts: the children of face/face_order.h

    TextElementRecord& Text(int child) { return *face.texts[child - AirportNameChild]; }
    void Select(int index) { Text(AirportNameChild).sourceVariables[0].value = index; }
};

// Loads and installs the gauge; false when it does not load.
inline bool Install(const char* path, Gauge& gauge) {
    gauge.module = LoadLibraryA(path);
    if (gauge.module == nullptr) return false;
    auto* linkage = reinterpret_cast<LinkageRecord*>(GetProcAddress(gauge.module, "Linkage"));
    auto* importTable = reinterpret_cast<ImportTableRecord*>(GetProcAddress(gauge.module, "ImportTable"));
    if (linkage == nullptr || importTable == nullptr) return false;
    InstallStandInHost(*importTable);
    TheStandInHost.aircraft[0] = AircraftLatitude;
    TheStandInHost.aircraft[1] = AircraftLongitude;
    TheStandInHost.aircraft[2] = AircraftHeading;
    gauge.header = linkage->gauges[0];
    gauge.header->install(0);

    gauge.face = TheStandInHost.face;
    BringSourceVariablesUpToDate(gauge.Text(2));
    return true;
}

inline void Uninstall(Gauge& gauge) {
    gauge.header->kill();
    FreeLibrary(gauge.module);
}

}  // namespace loaded_gauge
