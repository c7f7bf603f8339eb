// The host's panel services, the one contract of the boundary: the slots the module calls, each
// with the routine the host keeps there (HostServicesCalled), which the module calls through and
// every stand-in host fills its table from; and the module's calls, each held at compile time to
// that list. Reads: ImportTable's service address, afresh at every call. Writes: nothing of its
// own; each call returns the service's 32-bit result.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "host/module_var.h"

struct ElementHeader;
struct GaugeHeaderRecord;
struct MouseRect;

// A slot of the host's table: the address of a __stdcall routine whose arguments depend on the slot.
using HostServiceSlot = void*;

struct ImportTableRecord {
    uint32_t panelServicesId;           // 0x0F: the table the module asks for
    HostServiceSlot* panelServices;     // written by the host before any gauge routine runs
    uint32_t endId;                     // 0
    uint32_t endAddress;
};
#if INTPTR_MAX == INT32_MAX  // the host's layout, with 32-bit addresses
static_assert(offsetof(ImportTableRecord, panelServices) == 4);
static_assert(offsetof(ImportTableRecord, endId) == 8);
static_assert(sizeof(ImportTableRecord) == 16);
#endif

inline constexpr uint32_t PanelServicesId = 0x0F;

// Exported under this name (module/quorin.def); defined with the module's other records.
extern "C" ImportTableRecord ImportTable;

enum HostServiceNumber : int {
    QueryElementsSlot = 24,
    InstallElementsSlot = 25,
    InitializeElementsSlot = 26,
    UpdateElementsSlot = 27,
    GenerateElementsSlot = 28,
    DrawElementsSlot = 29,
    KillElementsSlot = 31,
    InstallMouseMapSlot = 32,
    RegisterMouseMapSlot = 33,
    UnregisterMouseMapSlot = 34,
    MouseEventSlot = 36,
    FetchVariableSlot = 40,
};

// The routine the host keeps at a slot: __stdcall, these arguments, a 32-bit result.
template <typename... Arguments>
using HostRoutine = uint32_t(__stdcall*)(Arguments...);

template <HostServiceNumber Number, typename... Arguments>
struct HostService {
    static constexpr HostServiceNumber slot = Number;
    using Routine = HostRoutine<Arguments...>;
};

template <typename... Services>
struct HostServiceList : Services... {};

// Every slot the module calls, with the arguments it passes.
using HostServicesCalled = HostServiceList<
    HostService<QueryElementsSlot, ElementHeader*>,                              // root
    HostService<InstallElementsSlot, ElementHeader*, uint32_t>,                  // root, install argument;
                                                                                 // fills in the background's image record
    HostService<InitializeElementsSlot, ElementHeader*>,                         // root
    HostService<UpdateElementsSlot, ElementHeader*>,                             // root
    HostService<GenerateElementsSlot, ElementHeader*, uint32_t>,                 // root, generate argument
    HostService<DrawElementsSlot, ElementHeader*>,                               // root
    HostService<KillElementsSlot, ElementHeader*>,                               // root
    HostService<InstallMouseMapSlot, MouseRect*, GaugeHeaderRecord*, int32_t*>,  // mouse list, gauge header,
                                                                                 // address of width and height
    HostService<RegisterMouseMapSlot, MouseRect*, GaugeHeaderRecord*>,           // mouse list, gauge header
    HostService<UnregisterMouseMapSlot, MouseRect*, GaugeHeaderRecord*>,         // mouse list, gauge header
    HostService<MouseEventSlot, uint32_t, uint32_t>,                             // 0x10000, 0: every mouse routine, first
    HostService<FetchVariableSlot, ModuleVar*>>;                                 // on return the value is current

// Hands visit each listed service in turn, as visit(HostService<Slot, Arguments...>{}).
template <typename Visit>
constexpr void ForEachHostService(Visit&& visit) {
    [&]<typename... Services>(HostServiceList<Services...>) { (visit(Services{}), ...); }(HostServicesCalled{});
}

// The routine listed at Slot; a slot the list leaves out does not compile.
template <HostServiceNumber Slot, typename... Arguments>
HostService<Slot, Arguments...> ListedService(HostService<Slot, Arguments...>);
template <HostServiceNumber Slot>
using HostRoutineAt = typename decltype(ListedService<Slot>(HostServicesCalled{}))::Routine;

// The table a stand-in host hands the module: slots 0 up to the last one listed.
inline constexpr int HostSlotCount = []<typename... Services>(HostServiceList<Services...>) {
    int last = 0;
    ((last = Services::slot > last ? Services::slot : last), ...);
    return last + 1;
}(HostServicesCalled{});

// Never defined: a call of a slot with other arguments than the list gives it reaches this while
// compiling, which stops the build there.
void SlotNotListedWithTheseArguments();

// A slot number written at a call, held at compile time to the list.
template <typename... Arguments>
struct ListedSlot {
    consteval ListedSlot(HostServiceNumber listed) : number(listed) {
        const bool found = []<typename... Services>(HostServiceList<Services...>, HostServiceNumber slot) {
            return ((Services::slot == slot && std::is_same_v<typename Services::Routine, HostRoutine<Arguments...>>) || ...);
        }(HostServicesCalled{}, listed);
        if (!found) SlotNotListedWithTheseArguments();
    }
    HostServiceNumber number;
};

// The module's calls.
uint32_t CallElementService(ListedSlot<ElementHeader*> slot, ElementHeader* root);
uint32_t CallElementService(ListedSlot<ElementHeader*, uint32_t> slot, ElementHeader* root, uint32_t hostArgument);
uint32_t CallMouseMapService(ListedSlot<MouseRect*, GaugeHeaderRecord*> slot, MouseRect* list, GaugeHeaderRecord* gauge);
uint32_t CallMouseMapService(ListedSlot<MouseRect*, GaugeHeaderRecord*, int32_t*> slot, MouseRect* list,
                             GaugeHeaderRecord* gauge, int32_t* widthAndHeight);
uint32_t CallMouseEventService();
uint32_t FetchVariable(ModuleVar* variable);
