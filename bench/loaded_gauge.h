// The built quorin.gau loaded and installed as the simulator does, with the least host it needs
// for a refresh, for the benchmarks that run the DLL itself: slot 25 lends the background its
// image record and the five texts their buffers, slot 40 answers the aircraft's position and
// heading, every other slot the gauge calls does nothing. The aircraft is bench/floor_inputs.h's.
// Reads: the DLL at the path given. Writes: its records, as a host does.
#pragma once
#include <windows.h>

#include "bench/floor_inputs.h"
#include "database/waypoint_database.h"
#include "face/element_records.h"
#include "host/position_units.h"
#include "module/gauge_records.h"
#include "tests/host_slots.h"

namespace loaded_gauge {

inline HostImageRecord BackgroundImage{0, 125, 109};
inline char TextBuffers[5][64];
inline void* Services[41];

// The host routines the gauge calls keep their own stack alignment: code from a DLL owes only four
// bytes of it.
#if defined(__i386__) && !defined(_WIN32)
#define CALLED_FROM_THE_GAUGE __attribute__((force_align_arg_pointer))
#else
#define CALLED_FROM_THE_GAUGE
#endif

// A service that does nothing, taking the arguments its slot is called with: the routine removes
// them from the stack itself, so the count must be the slot's.
template <typename... Arguments>
CALLED_FROM_THE_GAUGE uint32_t __stdcall NoService(Arguments...) { return 0; }

// ORDER CHILDREN: face/face_elements.cpp's ChildElementList, the needle first, then the five texts.
CALLED_FROM_THE_GAUGE inline uint32_t __stdcall InstallElements(ElementHeader* root, uint32_t) {
    reinterpret_cast<BackgroundElementRecord*>(root)->imageRecord = &BackgroundImage;
    for (int i = 0; i < 5; ++i)
        reinterpret_cast<TextElementRecord*>(root->childList[i + 1])->textBuffer = TextBuffers[i];
    return 0;
}

CALLED_FROM_THE_GAUGE inline uint32_t __stdcall AnswerVariable(ModuleVar* variable) {
    variable->value = variable->id == 0x47 ? AircraftLatitude : variable->id == 0x48 ? AircraftLongitude
                                                                                     : AircraftHeading;
    return 0;
}

struct Gauge {
    HMODULE module = nullptr;
    GaugeHeaderRecord* header = nullptr;
    BearingSpriteRecord* sprite = nullptr;
    TextElementRecord* texts[5] = {};  // airport name, distance, region, waypoint number, state or country

    TextElementRecord& Text(int child) { return *texts[child - 1]; }
    void Select(int index) { Text(1).sourceVariables[0].value = index; }
};

// Loads and installs the gauge; false when it does not load.
inline bool Install(const char* path, Gauge& gauge) {
    gauge.module = LoadLibraryA(path);
    if (gauge.module == nullptr) return false;
    auto* linkage = reinterpret_cast<LinkageRecord*>(GetProcAddress(gauge.module, "Linkage"));
    auto* importTable = reinterpret_cast<ImportTableRecord*>(GetProcAddress(gauge.module, "ImportTable"));
    if (linkage == nullptr || importTable == nullptr) return false;
    ForEachHostSlot([]<int Slot, typename... Arguments>() {
        Services[Slot] = reinterpret_cast<void*>(&NoService<Arguments...>);
    });
    Services[25] = reinterpret_cast<void*>(&InstallElements);
    Services[40] = reinterpret_cast<void*>(&AnswerVariable);
    importTable->panelServices = Services;
    gauge.header = linkage->gauges[0];
    gauge.header->install(0);

    ElementHeader* root = gauge.header->elementList[0];
    gauge.sprite = reinterpret_cast<BearingSpriteRecord*>(root->childList[0]);
    for (int child = 1; child <= 5; ++child) gauge.texts[child - 1] = reinterpret_cast<TextElementRecord*>(root->childList[child]);
    gauge.Text(2).sourceVariables[0].value = AircraftLatitude;
    gauge.Text(2).sourceVariables[1].value = AircraftLongitude;
    return true;
}

inline void Uninstall(Gauge& gauge) {
    gauge.header->kill();
    FreeLibrary(gauge.module);
}

}  // namespace loaded_gauge
