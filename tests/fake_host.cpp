// The fake host's slot routines, each with the argument list and calling convention of the
// service it stands in for, and the table that ImportTable points at while a fake is installed.
#include "tests/fake_host.h"

#include "face/face.h"
#include "module/gauge_records.h"

HostImageRecord FakeBackgroundImage = {0, 125, 109};

namespace {

// The installed fake; when it is null, slots answer without recording or having any effect.
// Install and Uninstall chain fakes, so nested fakes must uninstall in reverse order.
FakeHost* Receiver = nullptr;
// Shared by every fake and refilled at each Install; slots FillTable does not set stay null.
HostServiceSlot Table[FakeHostSlotCount] = {};

// The address as an integer, so all of a call's arguments fit one vector.
uintptr_t Word(const void* address) { return reinterpret_cast<uintptr_t>(address); }

// Records the call, lets the slot have its effect, runs the hook, and answers.
template <typename Effect>
uint32_t Answer(int slot, std::vector<uintptr_t> arguments, Effect effect) {
    // The call is recorded before its effect, and the hook sees it through calls.back() after the
    // effect.
    if (Receiver == nullptr) return FakeHostResult(slot);
    Receiver->calls.push_back({slot, std::move(arguments)});
    effect();
    if (Receiver->hook) Receiver->hook(Receiver->calls.back());
    return FakeHostResult(slot);
}

uint32_t Answer(int slot, std::vector<uintptr_t> arguments) {
    return Answer(slot, std::move(arguments), [] {});
}

template <int Slot>
uint32_t __stdcall RootService(void* root) { return Answer(Slot, {Word(root)}); }

template <int Slot>
uint32_t __stdcall RootArgumentService(void* root, uint32_t argument) {
    return Answer(Slot, {Word(root), argument});
}

uint32_t __stdcall InstallElementsService(void* root, uint32_t argument) {
    // Uninstall puts back the image record that Install saved.
    return Answer(InstallElementsSlot, {Word(root), argument},
                  [] { BackgroundElement.imageRecord = &FakeBackgroundImage; });
}

// The width and height pointer is recorded but never written.
uint32_t __stdcall InstallMouseMapService(void* list, void* gauge, int32_t* widthAndHeight) {
    return Answer(InstallMouseMapSlot, {Word(list), Word(gauge), Word(widthAndHeight)});
}

template <int Slot>
uint32_t __stdcall MouseListService(void* list, void* gauge) {
    return Answer(Slot, {Word(list), Word(gauge)});
}

uint32_t __stdcall MouseEventService(uint32_t event, uint32_t argument) {
    return Answer(MouseEventSlot, {event, argument});
}

// A value is written only for ids in variableValues; any other variable keeps its own.
uint32_t __stdcall VariableService(ModuleVar* variable) {
    return Answer(FetchVariableSlot, {Word(variable)}, [variable] {
        const auto value = Receiver->variableValues.find(variable->id);
        if (value != Receiver->variableValues.end()) variable->value = value->second;
    });
}

// Twelve slots are filled; others are left null.
void FillTable() {
    Table[QueryElementsSlot] = SlotOf(&RootService<QueryElementsSlot>);
    Table[InstallElementsSlot] = SlotOf(&InstallElementsService);
    Table[InitializeElementsSlot] = SlotOf(&RootService<InitializeElementsSlot>);
    Table[UpdateElementsSlot] = SlotOf(&RootService<UpdateElementsSlot>);
    Table[GenerateElementsSlot] = SlotOf(&RootArgumentService<GenerateElementsSlot>);
    Table[DrawElementsSlot] = SlotOf(&RootService<DrawElementsSlot>);
    Table[KillElementsSlot] = SlotOf(&RootService<KillElementsSlot>);
    Table[InstallMouseMapSlot] = SlotOf(&InstallMouseMapService);
    Table[RegisterMouseMapSlot] = SlotOf(&MouseListService<RegisterMouseMapSlot>);
    Table[UnregisterMouseMapSlot] = SlotOf(&MouseListService<UnregisterMouseMapSlot>);
    Table[MouseEventSlot] = SlotOf(&MouseEventService);
    Table[FetchVariableSlot] = SlotOf(&VariableService);
}

}  // namespace

// A fake going out of scope puts back the table it replaced.
FakeHost::~FakeHost() { Uninstall(); }

void FakeHost::Install() {
    // A second Install returns early, so the saved table is never overwritten with the fake's own.
    if (installed) return;
    FillTable();
    previousTable = ImportTable.panelServices;
    previousFake = Receiver;
    previousImageRecord = BackgroundElement.imageRecord;
    ImportTable.panelServices = Table;
    Receiver = this;
    installed = true;
}

void FakeHost::Uninstall() {
    if (!installed) return;
    // This restores the table, receiver and background image record exactly as Install saved them.
    ImportTable.panelServices = previousTable;
    Receiver = previousFake;
    BackgroundElement.imageRecord = previousImageRecord;
    installed = false;
}

std::vector<int> FakeHost::Slots() const {
    // Slot numbers in call order, repeats kept.
    std::vector<int> slots;
    for (const FakeHostCall& call : calls) slots.push_back(call.slot);
    return slots;
}
