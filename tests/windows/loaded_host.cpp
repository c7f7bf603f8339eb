// The recording host of the tests that load quorin.gau; see loaded_host.h.
#include "tests/windows/loaded_host.h"

#include <iterator>

std::vector<HostCall> hostCalls;
// The image record the install slot points the background at; it is a static of the host, so the
// address the module keeps stays valid after the call returns.
HostImageRecord backgroundImage{0, 125, 109};
// Five 32-byte buffers, lent to the text elements in child-list order; a text element found after
// the fifth gets none and keeps whatever its buffer word held.
std::array<std::array<char, 32>, 5> textBuffers;
// The values slot 40 answers, indexed by variable id: 0x57 entries, so ids 0 to 0x56.
double hostVariables[0x57];
// Written only by slots 33 and 34 and by InstallLoadedHost, so it is non-null only between a
// register and the next unregister or install.
MouseRect* registeredMouseList = nullptr;

namespace {

uintptr_t Word(const void* address) { return reinterpret_cast<uintptr_t>(address); }
// Arguments a slot does not have are recorded as 0, so every HostCall carries three words whatever
// the slot's arity.
void Record(int slot, uintptr_t a = 0, uintptr_t b = 0, uintptr_t c = 0) { hostCalls.push_back({slot, a, b, c}); }

// Each slot returns its own number, so a routine's result shows which service it called last.
uint32_t __stdcall RootSlot24(ElementHeader* root) { Record(24, Word(root)); return 24; }
uint32_t __stdcall InstallSlot25(ElementHeader* root, uint32_t argument) {
    Record(25, Word(root), argument);
    // The root is treated as the background record, and its image word is pointed at the host's
    // record.
    reinterpret_cast<BackgroundElementRecord*>(root)->imageRecord = &backgroundImage;
    size_t next = 0;
    // The child list is walked up to its null terminator, and only text elements are counted. For
    // example, a list of the needle and then five texts skips the needle and lends buffers 0 to 4
    // to the texts.
    for (ElementHeader* const* child = root->childList; *child != nullptr; ++child)
        if ((*child)->elementType == TextElement && next < textBuffers.size())
            reinterpret_cast<TextElementRecord*>(*child)->textBuffer = textBuffers[next++].data();
    return 25;
}
uint32_t __stdcall RootSlot26(ElementHeader* root) { Record(26, Word(root)); return 26; }
uint32_t __stdcall RootSlot27(ElementHeader* root) { Record(27, Word(root)); return 27; }
uint32_t __stdcall GenerateSlot28(ElementHeader* root, uint32_t argument) { Record(28, Word(root), argument); return 28; }
uint32_t __stdcall RootSlot29(ElementHeader* root) { Record(29, Word(root)); return 29; }
uint32_t __stdcall RootSlot31(ElementHeader* root) { Record(31, Word(root)); return 31; }
// The size pointer is only recorded, never written through.
uint32_t __stdcall MouseSlot32(MouseRect* list, GaugeHeaderRecord* gauge, int32_t* size) {
    Record(32, Word(list), Word(gauge), Word(size));
    return 32;
}
uint32_t __stdcall MouseSlot33(MouseRect* list, GaugeHeaderRecord* gauge) {
    Record(33, Word(list), Word(gauge));
    registeredMouseList = list;
    return 33;
}
uint32_t __stdcall MouseSlot34(MouseRect* list, GaugeHeaderRecord* gauge) {
    Record(34, Word(list), Word(gauge));
    registeredMouseList = nullptr;
    return 34;
}
uint32_t __stdcall EventSlot36(uint32_t event, uint32_t argument) { Record(36, event, argument); return 36; }
// Records the variable's id as the second word, so a test can see which variable each fetch asked
// for.
uint32_t __stdcall VariableSlot40(ModuleVar* variable) {
    Record(40, Word(variable), static_cast<uintptr_t>(variable->id));
    const int32_t id = variable->id;
    // Ids outside 0 to 0x56, negative ones included, leave the module's value as it was.
    if (id >= 0 && id < static_cast<int32_t>(std::size(hostVariables))) variable->value = hostVariables[id];
    return 40;
}

// Sized so that FetchVariableSlot is the last index; zero-initialized, so every slot FillHostTable
// does not name stays null.
HostServiceSlot hostTable[FetchVariableSlot + 1] = {};

// Every slot by its name; the others stay empty, so a call of one fails loudly.
void FillHostTable() {
    hostTable[QueryElementsSlot] = reinterpret_cast<HostServiceSlot>(RootSlot24);
    hostTable[InstallElementsSlot] = reinterpret_cast<HostServiceSlot>(InstallSlot25);
    hostTable[InitializeElementsSlot] = reinterpret_cast<HostServiceSlot>(RootSlot26);
    hostTable[UpdateElementsSlot] = reinterpret_cast<HostServiceSlot>(RootSlot27);
    hostTable[GenerateElementsSlot] = reinterpret_cast<HostServiceSlot>(GenerateSlot28);
    hostTable[DrawElementsSlot] = reinterpret_cast<HostServiceSlot>(RootSlot29);
    hostTable[KillElementsSlot] = reinterpret_cast<HostServiceSlot>(RootSlot31);
    hostTable[InstallMouseMapSlot] = reinterpret_cast<HostServiceSlot>(MouseSlot32);
    hostTable[RegisterMouseMapSlot] = reinterpret_cast<HostServiceSlot>(MouseSlot33);
    hostTable[UnregisterMouseMapSlot] = reinterpret_cast<HostServiceSlot>(MouseSlot34);
    hostTable[MouseEventSlot] = reinterpret_cast<HostServiceSlot>(EventSlot36);
    hostTable[FetchVariableSlot] = reinterpret_cast<HostServiceSlot>(VariableSlot40);
}

}  // namespace

// The table is filled before the module is pointed at it, and only then are the record of calls
// and the mouse map cleared, so calls from an earlier load never show.
void InstallLoadedHost(ImportTableRecord* importTable) {
    FillHostTable();
    importTable->panelServices = hostTable;
    hostCalls.clear();
    registeredMouseList = nullptr;
}

std::vector<int> HostCallSlots() {
    std::vector<int> slots;
    for (const HostCall& call : hostCalls) slots.push_back(call.slot);
    return slots;
}
