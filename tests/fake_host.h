// A recording stand-in for the host's table of panel services, for tests of routines that call
// the host. Reads: the variable values a test sets. Writes, while installed: ImportTable's
// service address, a record of every slot call, BackgroundElement's image record (slot 25) and
// the value of a fetched variable (slot 40).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>
#include "face/element_records.h"
#include "host/host_services.h"

inline constexpr int FakeHostSlotCount = 41;

// What every slot of the fake returns, so that a test can tell whose result a routine passed on.
constexpr uint32_t FakeHostResult(int slot) { return 1000u + static_cast<uint32_t>(slot); }

// The image record slot 25 gives the background: 125 by 109 pixels.
extern HostImageRecord FakeBackgroundImage;

// A host routine as an entry of a services table.
template <typename Routine>
HostServiceSlot SlotOf(Routine routine) { return reinterpret_cast<HostServiceSlot>(routine); }

struct FakeHostCall {
    int slot;
    std::vector<uintptr_t> arguments;  // in the order passed; addresses as integers
};

// Slots 24 to 29, 31 to 34, 36 and 40 answer with FakeHostResult(slot); the others are empty, so
// a call of any other service fails loudly. One fake receives the calls at a time: the one
// installed last. Uninstall (or destruction) puts back the table, the fake and the background's
// image record that were there at Install.
struct FakeHost {
    std::vector<FakeHostCall> calls;
    // Runs inside each slot call, after the call is recorded and the slot has had its effect:
    // the place to look at the module's state while the host is being called.
    std::function<void(const FakeHostCall&)> hook;
    // Slot 40 writes the value given here for the variable's id; an id not listed keeps its value.
    std::map<int32_t, double> variableValues;

    FakeHost() = default;
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;
    ~FakeHost();

    void Install();
    void Uninstall();

    // The slots of the recorded calls, in order.
    std::vector<int> Slots() const;

    bool installed = false;
    HostServiceSlot* previousTable = nullptr;
    FakeHost* previousFake = nullptr;
    HostImageRecord* previousImageRecord = nullptr;
};
