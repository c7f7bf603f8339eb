// The service routines the gauge calls by slot number: element list (24-29, 31), mouse map
// (32-34), mouse event (36) and variables (40). The table lies in the middle of a reserved,
// inaccessible stretch of address space, and every slot it does not offer holds an address in a
// trap zone: reading a slot far outside the table, or calling one the host does not offer,
// faults at an address that names the slot (SlotOfTrapAddress). Each routine takes its slot's
// arguments as host/host_services.h lists them, which the compiler checks.
#include "panelhost/service_table.h"

#include <windows.h>

#include <string>
#include <type_traits>

#include "host/element_records.h"
#include "host/host_services.h"
#include "module/gauge_records.h"
#include "panelhost/element_tree.h"
#include "panelhost/face_drawing.h"
#include "panelhost/failure.h"
#include "panelhost/gauge_call.h"
#include "panelhost/hit_test.h"
#include "panelhost/host_state.h"

namespace {

constexpr uintptr_t PageSize = 4096;
constexpr uintptr_t TableSlots = PageSize / sizeof(HostServiceSlot);  // 1024 in the committed page
constexpr uintptr_t ReservedBytes = 64u << 20;  // slots from about -8 million to 8 million read a trap

uintptr_t TableAddress = 0;  // the committed page, in the middle of the reservation
uintptr_t TrapZone = 0;      // slot n of the table holds TrapZone + n when the host does not offer it

// A service call: only from the session's thread, the one that called the gauge (checked before
// anything of the host's is touched); and the gauge may only fetch variables and report mouse
// events from inside a callback or a mouse routine: the host takes no other call back into its
// panel from there.
struct ServiceCall {
    explicit ServiceCall(int slot) {
        if (!OnSessionThread()) {
            // Nothing but the stack and the report: the session's thread may be changing the rest.
            char message[256];
            wsprintfA(message, "host service slot %d called from thread %lu, not the session's: this host takes calls "
                               "only from the thread that called the gauge, never from a thread of the gauge's own",
                      slot, GetCurrentThreadId());
            ClaimReport(ContractBroken);
            WriteErrorLine(message);
            EndProcess(ContractBroken);
        }
        const std::string inside = CallbackInProgress();
        if (!inside.empty() && slot != MouseEventSlot && slot != FetchVariableSlot)
            Fail(ContractBroken, "host service slot " + std::to_string(slot) + " called from inside " + inside +
                                     "; this host takes no such re-entrant call");
        EnterGaugeCall("host service slot " + std::to_string(slot), GaugeCallKind::HostService);
    }
    ~ServiceCall() { LeaveGaugeCall(); }
    ServiceCall(const ServiceCall&) = delete;
    ServiceCall& operator=(const ServiceCall&) = delete;
};

void ExpectRoot(int slot, ElementHeader* root) {
    if (!Host().faceInstalled)
        Fail(ContractBroken, "host service slot " + std::to_string(slot) + " called before the element list was installed");
    if (root != Host().face.root)
        Fail(ContractBroken, "host service slot " + std::to_string(slot) + " called with an element list other than the installed one");
}

// A routine written here for a slot, put in the table at that slot: the compiler refuses a routine
// whose arguments are not the ones the list gives its slot, and a slot the list leaves out.
template <HostServiceNumber Slot, typename Routine>
void ServeSlot(HostServiceSlot* table, Routine routine) {
    static_assert(std::is_same_v<Routine, HostRoutineAt<Slot>>, "the routine does not take the slot's arguments");
    table[Slot] = reinterpret_cast<HostServiceSlot>(routine);
}

uint32_t __stdcall QueryElements(ElementHeader* root) { const ServiceCall call(24); ExpectRoot(24, root); return 1; }
uint32_t __stdcall InstallElementsService(ElementHeader* root, uint32_t) { const ServiceCall call(25); InstallElements(root); return 1; }
uint32_t __stdcall InitializeElements(ElementHeader* root) { const ServiceCall call(26); ExpectRoot(26, root); return 1; }
uint32_t __stdcall UpdateElements(ElementHeader* root) { const ServiceCall call(27); ExpectRoot(27, root); RefreshElements(); return 1; }
uint32_t __stdcall GenerateElements(ElementHeader* root, uint32_t) { const ServiceCall call(28); ExpectRoot(28, root); return 1; }
uint32_t __stdcall DrawElements(ElementHeader* root) {
    const ServiceCall call(29);
    ExpectRoot(29, root);
    Host().frame = DrawFace(Host().face);
    return 1;
}
uint32_t __stdcall KillElementsService(ElementHeader* root) { const ServiceCall call(31); ExpectRoot(31, root); KillElements(); return 1; }

uint32_t __stdcall InstallMouseMap(MouseRect* list, GaugeHeaderRecord*, int32_t* widthAndHeight) {
    const ServiceCall call(32);
    if (list == nullptr) Fail(ContractBroken, "host service slot 32 called without a mouse map");
    CheckMouseMapEnds(list);
    Host().mouseMap = list;
    Host().mouseMapSize = widthAndHeight;
    return 1;
}
uint32_t __stdcall RegisterMouseMap(MouseRect* list, GaugeHeaderRecord*) {
    const ServiceCall call(33);
    if (list != Host().mouseMap) Fail(ContractBroken, "host service slot 33 registers a mouse map that slot 32 did not install");
    Host().mouseMapRegistered = true;
    return 1;
}
uint32_t __stdcall UnregisterMouseMap(MouseRect* list, GaugeHeaderRecord*) {
    const ServiceCall call(34);
    if (list != Host().mouseMap || !Host().mouseMapRegistered)
        Fail(ContractBroken, "host service slot 34 unregisters a mouse map that is not registered");
    Host().mouseMapRegistered = false;
    return 1;
}
uint32_t __stdcall MouseEvent(uint32_t, uint32_t) {
    const ServiceCall call(36);
    ++Host().mouseEvents;
    return 1;
}

uint32_t __stdcall AnswerVariable(ModuleVar* variable) {
    const ServiceCall call(40);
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

}  // namespace

HostServiceSlot* ServiceTable() {
    if (TableAddress != 0) return reinterpret_cast<HostServiceSlot*>(TableAddress);
    const auto base = reinterpret_cast<uintptr_t>(VirtualAlloc(nullptr, ReservedBytes, MEM_RESERVE, PAGE_NOACCESS));
    TrapZone = reinterpret_cast<uintptr_t>(VirtualAlloc(nullptr, TableSlots, MEM_RESERVE, PAGE_NOACCESS));
    if (base == 0 || TrapZone == 0) Fail(ContractBroken, "cannot reserve address space for the services table");
    TableAddress = base + ReservedBytes / 2;
    if (VirtualAlloc(reinterpret_cast<void*>(TableAddress), PageSize, MEM_COMMIT, PAGE_READWRITE) == nullptr)
        Fail(ContractBroken, "cannot commit the services table");
    auto* slots = reinterpret_cast<HostServiceSlot*>(TableAddress);
    for (uintptr_t slot = 0; slot < TableSlots; ++slot) slots[slot] = reinterpret_cast<HostServiceSlot>(TrapZone + slot);
    ServeSlot<QueryElementsSlot>(slots, &QueryElements);
    ServeSlot<InstallElementsSlot>(slots, &InstallElementsService);
    ServeSlot<InitializeElementsSlot>(slots, &InitializeElements);
    ServeSlot<UpdateElementsSlot>(slots, &UpdateElements);
    ServeSlot<GenerateElementsSlot>(slots, &GenerateElements);
    ServeSlot<DrawElementsSlot>(slots, &DrawElements);
    ServeSlot<KillElementsSlot>(slots, &KillElementsService);
    ServeSlot<InstallMouseMapSlot>(slots, &InstallMouseMap);
    ServeSlot<RegisterMouseMapSlot>(slots, &RegisterMouseMap);
    ServeSlot<UnregisterMouseMapSlot>(slots, &UnregisterMouseMap);
    ServeSlot<MouseEventSlot>(slots, &MouseEvent);
    ServeSlot<FetchVariableSlot>(slots, &AnswerVariable);
    return slots;
}

bool SlotOfTrapAddress(uintptr_t address, long* slot) {
    if (TableAddress == 0) return false;
    if (address >= TrapZone && address < TrapZone + TableSlots) {
        *slot = static_cast<long>(address - TrapZone);  // a call of an entry that holds its trap
        return true;
    }
    const uintptr_t base = TableAddress - ReservedBytes / 2;
    if (address >= base && address < base + ReservedBytes) {
        *slot = static_cast<long>((static_cast<intptr_t>(address) - static_cast<intptr_t>(TableAddress)) /
                                  static_cast<intptr_t>(sizeof(HostServiceSlot)));  // a read far outside the table
        return true;
    }
    return false;
}
