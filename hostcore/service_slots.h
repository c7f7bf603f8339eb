// Every service slot of the host's table that the gauge calls, with the arguments it passes, in
// one list for every stand-in host (the fake host, the fuzzer's, the benchmarks', the emulated
// Pentium's, the loaded demo's, the panel host's): each fills its table from here, so none can
// take a slot's arguments differently from the others, and a __stdcall routine always removes
// what the gauge pushed.
// Reads and writes: nothing; ForEachHostSlot hands each slot and its argument types to a visitor.
#pragma once
#include <cstdint>
#include <type_traits>

#include "face/element_records.h"
#include "host/host_services.h"

// The table a stand-in host hands the gauge: slots 0 up to the last the gauge calls.
inline constexpr int HostSlotCount = FetchVariableSlot + 1;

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

// A routine written by hand for a slot (the panel host's), put in the table at that slot: the
// compiler refuses a routine whose arguments are not the ones listed for its slot, and a slot not
// listed gets no routine (nullptr).
template <int Slot, typename Routine>
void ServeSlot(HostServiceSlot* table, Routine routine) {
    table[Slot] = nullptr;
    ForEachHostSlot([&]<int Listed, typename... Arguments>() {
        if constexpr (Listed == Slot) {
            using Expected = uint32_t(__stdcall*)(Arguments...);
            static_assert(std::is_same_v<Routine, Expected>, "the routine does not take the slot's arguments");
            table[Slot] = reinterpret_cast<HostServiceSlot>(routine);
        }
    });
}
