// A recording stand-in for the host's table of panel services, for the tests of routines that call
// the host: the module's own sources in this program, or a quorin.gau loaded with LoadLibraryA.
// Reads: the variable values a test sets, and the module's records through the addresses it is
// called with. Writes, while installed: the service address of the import-table record it was
// installed into; like the simulator, at slot 25 the background's image record and (when asked)
// the text elements' buffers; at slot 40 the value of the fetched variable.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>
#include "host/element_records.h"
#include "host/host_services.h"

// Room past the last slot the gauge calls, so that a call of a slot a few off is named too.
inline constexpr int FakeHostSlotCount = HostSlotCount + 24;

// What every slot of a fake answers, so that a test can tell whose result a routine passed on.
constexpr uint32_t FakeHostResult(int slot) { return 1000u + static_cast<uint32_t>(slot); }

struct FakeHostCall {
    int slot;
    std::vector<uintptr_t> arguments;  // in the order passed; addresses as integers
};

// Each fake has a services table of its own: slots 24 to 29, 31 to 34, 36 and 40 record the call;
// a call of any other slot of the table names the slot and ends the program. A fake answers with
// FakeHostResult(slot); a relay (passesOn) instead passes each call on to the table it stood in
// front of at Install and answers what that table answers. Uninstall (or destruction) puts back
// the table and every host word the fake wrote. At most four fakes exist at a time.
struct FakeHost {
    std::vector<FakeHostCall> calls;
    // Runs inside each slot call, after the call is recorded and the slot has had its effect:
    // the place to look at the module's state while the host is being called.
    std::function<void(const FakeHostCall&)> hook;
    // Slot 40 writes the value given here for the variable's id; an id not listed keeps its value.
    std::map<int32_t, double> variableValues;
    // Slot 25 gives the background this image record: 125 by 109 pixels.
    HostImageRecord backgroundImage{0, 125, 109};
    // When set, slot 25 also lends the text elements, in list order, these buffers.
    bool lendsTextBuffers = false;
    std::array<std::array<char, 32>, 5> textBuffers{};
    // From the last register (slot 33) until the unregister (slot 34).
    MouseRect* registeredMouseList = nullptr;
    bool passesOn = false;

    FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;
    ~FakeHost();

    void Install(ImportTableRecord& importTable = ImportTable);
    void Uninstall();

    // The slots of the recorded calls, in order.
    std::vector<int> Slots() const;

    // What the slot routines use.
    int station = 0;
    HostServiceSlot table[FakeHostSlotCount] = {};
    ImportTableRecord* installedInto = nullptr;
    HostServiceSlot* previousTable = nullptr;
    std::vector<std::function<void()>> undo;  // puts back the host words written, newest first
};
