// The service routines the gauge calls by slot number: element list (24-29, 31), mouse map
// (32-34), mouse event (36) and variables (40); any other slot is a stub that reports it.
// Reads: the records the gauge passes. Writes: Host(), and the records as each service says.
#include "panelhost/service_table.h"

#include <array>
#include <string>
#include <utility>

#include "face/element_records.h"
#include "module/gauge_records.h"
#include "panelhost/element_tree.h"
#include "panelhost/face_drawing.h"
#include "panelhost/failure.h"
#include "panelhost/host_state.h"

namespace {

constexpr int TableSize = 64;

void ExpectRoot(int slot, ElementHeader* root) {
    if (!Host().faceInstalled)
        Fail(ContractBroken, "host service slot " + std::to_string(slot) + " called before the element list was installed");
    if (root != Host().face.root)
        Fail(ContractBroken, "host service slot " + std::to_string(slot) + " called with an element list other than the installed one");
}

uint32_t __stdcall QueryElements(ElementHeader* root) { ExpectRoot(24, root); return 1; }
uint32_t __stdcall InstallElementsService(ElementHeader* root, uint32_t) { InstallElements(root); return 1; }
uint32_t __stdcall InitializeElements(ElementHeader* root) { ExpectRoot(26, root); return 1; }
uint32_t __stdcall UpdateElements(ElementHeader* root) { ExpectRoot(27, root); RefreshElements(); return 1; }
uint32_t __stdcall GenerateElements(ElementHeader* root, uint32_t) { ExpectRoot(28, root); return 1; }
uint32_t __stdcall DrawElements(ElementHeader* root) { ExpectRoot(29, root); Host().frame = DrawFace(Host().face); return 1; }
uint32_t __stdcall KillElementsService(ElementHeader* root) { ExpectRoot(31, root); KillElements(); return 1; }

uint32_t __stdcall InstallMouseMap(MouseRect* list, GaugeHeaderRecord*, int32_t* widthAndHeight) {
    if (list == nullptr) Fail(ContractBroken, "host service slot 32 called without a mouse map");
    Host().mouseMap = list;
    Host().mouseMapSize = widthAndHeight;
    return 1;
}
uint32_t __stdcall RegisterMouseMap(MouseRect* list, GaugeHeaderRecord*) {
    if (list != Host().mouseMap) Fail(ContractBroken, "host service slot 33 registers a mouse map that slot 32 did not install");
    Host().mouseMapRegistered = true;
    return 1;
}
uint32_t __stdcall UnregisterMouseMap(MouseRect* list, GaugeHeaderRecord*) {
    if (list != Host().mouseMap || !Host().mouseMapRegistered)
        Fail(ContractBroken, "host service slot 34 unregisters a mouse map that is not registered");
    Host().mouseMapRegistered = false;
    return 1;
}
uint32_t __stdcall MouseEvent(uint32_t, uint32_t) { ++Host().mouseEvents; return 1; }

uint32_t __stdcall AnswerVariable(ModuleVar* variable) {
    auto found = Host().variables.find(variable->id);
    if (found == Host().variables.end()) {
        char id[16];
        wsprintfA(id, "0x%X", static_cast<unsigned>(variable->id));
        Fail(ContractBroken, std::string("host service slot 40 asked for simulation variable ") + id +
                                 ", which this host does not have");
    }
    variable->value = found->second;
    return 1;
}

template <int Slot>
uint32_t __stdcall UnexpectedSlot() {
    Fail(ContractBroken, "unexpected call of host service slot " + std::to_string(Slot) + ", which this host does not offer");
}

template <int... Slots>
std::array<HostServiceSlot, TableSize> Stubs(std::integer_sequence<int, Slots...>) {
    return {reinterpret_cast<HostServiceSlot>(&UnexpectedSlot<Slots>)...};
}

}  // namespace

HostServiceSlot* ServiceTable() {
    static std::array<HostServiceSlot, TableSize> table = [] {
        auto slots = Stubs(std::make_integer_sequence<int, TableSize>{});
        slots[QueryElementsSlot] = reinterpret_cast<HostServiceSlot>(&QueryElements);
        slots[InstallElementsSlot] = reinterpret_cast<HostServiceSlot>(&InstallElementsService);
        slots[InitializeElementsSlot] = reinterpret_cast<HostServiceSlot>(&InitializeElements);
        slots[UpdateElementsSlot] = reinterpret_cast<HostServiceSlot>(&UpdateElements);
        slots[GenerateElementsSlot] = reinterpret_cast<HostServiceSlot>(&GenerateElements);
        slots[DrawElementsSlot] = reinterpret_cast<HostServiceSlot>(&DrawElements);
        slots[KillElementsSlot] = reinterpret_cast<HostServiceSlot>(&KillElementsService);
        slots[InstallMouseMapSlot] = reinterpret_cast<HostServiceSlot>(&InstallMouseMap);
        slots[RegisterMouseMapSlot] = reinterpret_cast<HostServiceSlot>(&RegisterMouseMap);
        slots[UnregisterMouseMapSlot] = reinterpret_cast<HostServiceSlot>(&UnregisterMouseMap);
        slots[MouseEventSlot] = reinterpret_cast<HostServiceSlot>(&MouseEvent);
        slots[FetchVariableSlot] = reinterpret_cast<HostServiceSlot>(&AnswerVariable);
        return slots;
    }();
    return table.data();
}
