// A thousand install and kill cycles of the gauge, with the host's services table swapped between
// cycles (two recording fakes installed in turn) and, in some cycles, a relay (a fake that passes
// each call on) put in front of it for the install, the kill or both: every service call must go
// through the table in ImportTable at the time of the call, in the order the host relies on, and
// every cycle must leave nothing registered.
// Reads: QUORIN_SOAK_SEED from the environment (default below).
// Writes: ImportTable's service address and BackgroundElement's image record, through the fakes
// and the relay; both are put back when each is uninstalled.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "face/face.h"
#include "module/gauge_records.h"
#include "tests/support/fake_host.h"
#include "tests/support/seeded_random.h"

namespace {

constexpr int Cycles = 1000;

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }
const uintptr_t Root = Address(&BackgroundElement.header);
const uintptr_t MouseList = Address(MouseRectTable);
const uintptr_t Gauge = Address(&GaugeHeader);

int Count(const std::vector<int>& slots, int slot) {
    int n = 0;
    for (int s : slots) n += s == slot;
    return n;
}

TEST(CycleOfInstallAndKill, EveryCallGoesThroughTheTableInstalledAtTheTime) {
    const uint64_t seed = FromEnvironment("QUORIN_SOAK_SEED", DefaultSeed);
    std::cout << "[ cycles   ] seed " << seed << " (QUORIN_SOAK_SEED), " << Cycles << " cycles" << std::endl;
    Random random{seed};

    FakeHost hosts[2];
    std::vector<int> expected[2];  // what each fake should have seen, in order
    FakeHost relay;
    relay.passesOn = true;
    std::vector<int> expectedRelayed;
    HostServiceSlot* const tableBefore = ImportTable.panelServices;

    int current = 0;
    for (int cycle = 1; cycle <= Cycles; ++cycle) {
        // Between cycles the host's table changes hands now and then.
        if (random.Below(3) == 0) current = 1 - current;
        FakeHost& host = hosts[current];
        host.Install();
        HostServiceSlot* const fakeTable = ImportTable.panelServices;
        char where[120];
        std::snprintf(where, sizeof where, "seed %" PRIu64 " (QUORIN_SOAK_SEED), cycle %d, fake %d", seed, cycle,
                      current);

        // The relay stands in front of the fake for the install, the kill, both or neither.
        const uint32_t relayAt = random.Below(4);  // bit 0: install, bit 1: kill
        const uint32_t installArgument = static_cast<uint32_t>(random.Next());
        const size_t before = host.calls.size();

        BackgroundElement.imageRecord = nullptr;
        if (relayAt & 1) relay.Install();
        const uint32_t installed = GaugeInstall(installArgument);
        if (relayAt & 1) {
            relay.Uninstall();
            expectedRelayed.insert(expectedRelayed.end(), {25, 32, 33});
        }
        EXPECT_EQ(installed, FakeHostResult(33)) << where;
        expected[current].insert(expected[current].end(), {25, 32, 33});
        ASSERT_EQ(host.calls.size(), before + 3) << "install makes three calls; " << where;
        EXPECT_EQ(host.calls[before].arguments, (std::vector<uintptr_t>{Root, installArgument})) << where;
        EXPECT_EQ(host.calls[before + 1].arguments,
                  (std::vector<uintptr_t>{MouseList, Gauge, Address(&host.backgroundImage) + 4}))
            << "the size from the image record that this install's slot 25 left; " << where;
        EXPECT_EQ(host.calls[before + 2].arguments, (std::vector<uintptr_t>{MouseList, Gauge})) << where;

        // A few rounds of the panel cycle while the gauge is installed.
        for (int round = static_cast<int>(random.Below(3)); round > 0; --round) {
            GaugeUpdate();
            GaugeGenerate(static_cast<uint32_t>(round));
            GaugeDraw();
            expected[current].insert(expected[current].end(), {27, 28, 29});
        }

        if (relayAt & 2) relay.Install();
        const size_t beforeKill = host.calls.size();
        const uint32_t killed = GaugeKill();
        if (relayAt & 2) {
            relay.Uninstall();
            expectedRelayed.insert(expectedRelayed.end(), {34, 31});
        }
        EXPECT_EQ(killed, FakeHostResult(31)) << where;
        expected[current].insert(expected[current].end(), {34, 31});
        ASSERT_EQ(host.calls.size(), beforeKill + 2) << "kill makes two calls; " << where;
        EXPECT_EQ(host.calls[beforeKill].slot, UnregisterMouseMapSlot) << "the mouse map goes first; " << where;
        EXPECT_EQ(host.calls[beforeKill].arguments, (std::vector<uintptr_t>{MouseList, Gauge})) << where;
        EXPECT_EQ(host.calls[beforeKill + 1].slot, KillElementsSlot) << where;
        EXPECT_EQ(host.calls[beforeKill + 1].arguments, std::vector<uintptr_t>{Root}) << where;

        EXPECT_EQ(ImportTable.panelServices, fakeTable) << where;
        for (int h = 0; h < 2; ++h) {
            ASSERT_EQ(hosts[h].Slots(), expected[h])
                << "fake " << h << " sees exactly the calls made while it was installed; " << where;
        }
        ASSERT_EQ(relay.Slots(), expectedRelayed) << "the relay sees exactly the calls made through it; " << where;

        host.Uninstall();
        EXPECT_EQ(ImportTable.panelServices, tableBefore) << where;
    }

    // Nothing left registered with either host: every register (33) matched by an unregister (34),
    // the last mouse-map call of each being 34, followed by the element kill.
    for (int h = 0; h < 2; ++h) {
        const std::vector<int> slots = hosts[h].Slots();
        EXPECT_EQ(Count(slots, RegisterMouseMapSlot) - Count(slots, UnregisterMouseMapSlot), 0)
            << "fake " << h << ", seed " << seed;
        EXPECT_EQ(Count(slots, InstallElementsSlot), Count(slots, KillElementsSlot)) << "fake " << h;
        ASSERT_GE(slots.size(), 2u) << "fake " << h << " was never installed; seed " << seed;
        EXPECT_EQ(slots[slots.size() - 2], UnregisterMouseMapSlot) << "fake " << h;
        EXPECT_EQ(slots.back(), KillElementsSlot) << "fake " << h;
    }
}

}  // namespace
