// Every service slot of the host's table that the gauge calls, with the arguments it passes, in
// one list for every stand-in host of the tests (the fake host, the fuzzer's, the benchmarks',
// the emulated Pentium's): each fills its table from here, so none can take a slot's arguments
// differently from the others, and a __stdcall routine always removes what the gauge pushed.
// Reads and writes: nothing; ForEachHostSlot hands each slot and its argument types to a visitor.
#pragma once
#include <cstdint>

#include "face/element_records.h"
#include "host/host_services.h"

// visit: a lambda with a template head, <int Slot, typename... Arguments>.
template <typename Visit>
void ForEachHostSlot(Visit&& visit) {
    visit.template operator()<QueryElementsSlot, ElementHeader*>();
    visit.template operator()<InstallElementsSlot, ElementHeader*, uint32_t>();
    visit.template operator()<InitializeElementsSlot, ElementHeader*>();
    visit.template operator()<UpdateElementsSlot, ElementHeader*>();
    visit.template operator()<GenerateElementsSlot, ElementHeader*, uint32_t>();
    visit.template operator()<DrawElementsSlot, ElementHeader*>();
    visit.template operator()<KillElementsSlot, ElementHeader*>();
    visit.template operator()<InstallMouseMapSlot, MouseRect*, GaugeHeaderRecord*, int32_t*>();
    visit.template operator()<RegisterMouseMapSlot, MouseRect*, GaugeHeaderRecord*>();
    visit.template operator()<UnregisterMouseMapSlot, MouseRect*, GaugeHeaderRecord*>();
    visit.template operator()<MouseEventSlot, uint32_t, uint32_t>();
    visit.template operator()<FetchVariableSlot, ModuleVar*>();
}
