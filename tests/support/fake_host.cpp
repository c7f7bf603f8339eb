// The fake host's slot routines, each with the argument list and calling convention of the
// service it stands in for. A __stdcall routine in a table carries no pointer to its fake, so each
// fake takes one of a few stations and its table holds that station's routines.
#include "tests/support/fake_host.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "host/host_services.h"

namespace {

constexpr int StationCount = 4;
FakeHost* Stations[StationCount] = {};

template <typename Value>
uintptr_t Word(Value value) {
    if constexpr (std::is_pointer_v<Value>) return reinterpret_cast<uintptr_t>(value);
    else return static_cast<uintptr_t>(value);
}

// Writes a host word, an address, into a record, and keeps what it held for Uninstall. The word is
// reached by its offset and copied byte by byte: in a packed record it may be misaligned.
void Lend(FakeHost& host, void* record, size_t offset, void* value) {
    static_assert(sizeof value == sizeof(uintptr_t));
    unsigned char* const place = static_cast<unsigned char*>(record) + offset;
    void* before;
    std::memcpy(&before, place, sizeof before);
    host.undo.push_back([place, before] { std::memcpy(place, &before, sizeof before); });
    std::memcpy(place, &value, sizeof value);
}

// What the simulator does at slot 25: the background gets its image record and the text elements
// their buffers, in list order.
void InstallElements(FakeHost& host, ElementHeader* root) {
    Lend(host, root, offsetof(BackgroundElementRecord, imageRecord), &host.backgroundImage);
    if (!host.lendsTextBuffers) return;
    size_t next = 0;
    for (ElementHeader* const* child = root->childList; *child != nullptr; ++child)
        if ((*child)->elementType == TextElement && next < host.textBuffers.size())
            Lend(host, *child, offsetof(TextElementRecord, textBuffer), host.textBuffers[next++].data());
}

void FetchVariable(FakeHost& host, ModuleVar* variable) {
    const auto value = host.variableValues.find(variable->id);
    if (value != host.variableValues.end()) variable->value = value->second;
}

template <HostServiceNumber Slot, typename... Arguments>
void Effect(FakeHost& host, Arguments... arguments) {
    [[maybe_unused]] const auto first = std::get<0>(std::tuple{arguments...});
    if constexpr (Slot == InstallElementsSlot) InstallElements(host, first);
    if constexpr (Slot == RegisterMouseMapSlot) host.registeredMouseList = first;
    if constexpr (Slot == UnregisterMouseMapSlot) host.registeredMouseList = nullptr;
    if constexpr (Slot == FetchVariableSlot) FetchVariable(host, first);
}

// Records the call, lets the slot have its effect (or passes it on), runs the hook, and answers.
template <int Station, HostServiceNumber Slot, typename... Arguments>
uint32_t __stdcall Serve(Arguments... arguments) {
    FakeHost* const host = Stations[Station];
    if (host == nullptr) {
        std::fprintf(stderr, "fake host: slot %d called through the table of a fake that no longer exists\n", Slot);
        std::abort();
    }
    host->calls.push_back({Slot, {Word(arguments)...}});
    uint32_t answer = FakeHostResult(Slot);
    if (host->passesOn) {
        using Routine = uint32_t(__stdcall*)(Arguments...);
        answer = reinterpret_cast<Routine>(host->previousTable[Slot])(arguments...);
    } else {
        Effect<Slot>(*host, arguments...);
    }
    if (host->hook) host->hook(host->calls.back());
    return answer;
}

// A slot the gauge never calls: it names the slot and ends the program, since it cannot know
// how many words of arguments it would have to take off the stack on its way back.
template <int Slot>
uint32_t __stdcall Unserved() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "fake host: the gauge called service slot %d, which it never calls, in %s.%s\n", Slot,
                 test != nullptr ? test->test_suite_name() : "no test", test != nullptr ? test->name() : "");
    std::abort();
}

// Every slot by its name, with the arguments the module passes to it; Unserved in every other.
template <int Station>
void FillTable(HostServiceSlot* table) {
    [table]<int... Slot>(std::integer_sequence<int, Slot...>) {
        ((table[Slot] = reinterpret_cast<HostServiceSlot>(&Unserved<Slot>)), ...);
    }(std::make_integer_sequence<int, FakeHostSlotCount>{});
    ForEachHostService([table]<HostServiceNumber Slot, typename... Arguments>(HostService<Slot, Arguments...>) {
        table[Slot] = reinterpret_cast<HostServiceSlot>(&Serve<Station, Slot, Arguments...>);
    });
}

constexpr void (*FillStationTable[StationCount])(HostServiceSlot*) = {&FillTable<0>, &FillTable<1>, &FillTable<2>,
                                                                     &FillTable<3>};

}  // namespace

FakeHost::FakeHost() {
    while (station < StationCount && Stations[station] != nullptr) ++station;
    if (station == StationCount) {
        std::fprintf(stderr, "fake host: more than %d fakes at a time\n", StationCount);
        std::abort();
    }
    Stations[station] = this;
    FillStationTable[station](table);
}

FakeHost::~FakeHost() {
    Uninstall();
    Stations[station] = nullptr;
}

void FakeHost::Install(ImportTableRecord& importTable) {
    if (installedInto != nullptr) return;
    installedInto = &importTable;
    previousTable = importTable.panelServices;
    importTable.panelServices = table;
}

void FakeHost::Uninstall() {
    if (installedInto == nullptr) return;
    installedInto->panelServices = previousTable;
    installedInto = nullptr;
    for (auto put = undo.rbegin(); put != undo.rend(); ++put) (*put)();
    undo.clear();
}

std::vector<int> FakeHost::Slots() const {
    std::vector<int> slots;
    for (const FakeHostCall& call : calls) slots.push_back(call.slot);
    return slots;
}
