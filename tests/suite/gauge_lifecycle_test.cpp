// The gauge routines forward to the host's services in the order and with the arguments the host
// relies on, always through the table then in ImportTable, and pass the last result back.
#include <gtest/gtest.h>

#include <vector>

#include "face/face.h"
#include "module/gauge_records.h"
#include "tests/support/fake_host.h"

namespace {

// These are the addresses the lifecycle routines must pass, in the integer form the fake host
// records.
uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }
const uintptr_t Root = Address(&BackgroundElement.header);
const uintptr_t MouseList = Address(MouseRectTable);
const uintptr_t Gauge = Address(&GaugeHeader);

TEST(GaugeLifecycle, RecordsPointAtTheGaugeAndItsRoutines) {
    EXPECT_EQ(Linkage.moduleKind, 0x13u);
    EXPECT_EQ(Linkage.startup, ModuleStartup);
    EXPECT_EQ(Linkage.shutdown, ModuleShutdown);
    EXPECT_EQ(Linkage.gauges[0], &GaugeHeader);
    EXPECT_EQ(Linkage.gauges[1], nullptr);
    EXPECT_EQ(ImportTable.panelServicesId, 0x0Fu);
    EXPECT_EQ(GaugeHeader.version, 610);
    EXPECT_STREQ(GaugeHeader.name, "quorin");
    // EXPECT_STREQ already covers the terminator at index 6; index 7 is checked as well.
    EXPECT_EQ(GaugeHeader.name[7], '\0');
    EXPECT_EQ(GaugeHeader.query, GaugeQuery);
    EXPECT_EQ(GaugeHeader.install, GaugeInstall);
    EXPECT_EQ(GaugeHeader.initialize, GaugeInitialize);
    EXPECT_EQ(GaugeHeader.update, GaugeUpdate);
    EXPECT_EQ(GaugeHeader.generate, GaugeGenerate);
    EXPECT_EQ(GaugeHeader.draw, GaugeDraw);
    EXPECT_EQ(GaugeHeader.kill, GaugeKill);
    EXPECT_EQ(GaugeHeader.defaultWidthMillimetres, 100);
}

TEST(GaugeLifecycle, InstallHandsOverTheElementsThenTheMouseMap) {
    FakeHost host;
    host.Install();
    // The size handed to the mouse map is read after the element install has filled it in.
    BackgroundElement.imageRecord = nullptr;
    // The routine passes back the result of its last call, slot 33.
    EXPECT_EQ(GaugeInstall(0xBEEF), FakeHostResult(33));
    ASSERT_EQ(host.Slots(), (std::vector<int>{25, 32, 33}));
    EXPECT_EQ(host.calls[0].arguments, (std::vector<uintptr_t>{Root, 0xBEEF}));
    // The third argument is the address 4 bytes into the fake's image record, which slot 25 has
    // just filled in. Calling the mouse map before the elements would break this.
    EXPECT_EQ(host.calls[1].arguments,
              (std::vector<uintptr_t>{MouseList, Gauge, Address(&host.backgroundImage) + 4}));
    EXPECT_EQ(host.calls[2].arguments, (std::vector<uintptr_t>{MouseList, Gauge}));
}

// The order is the reverse of install: the mouse map is unregistered (34) before the elements are
// killed (31). The result passed back is that of 31.
TEST(GaugeLifecycle, KillUnregistersTheMouseMapThenKillsTheElements) {
    FakeHost host;
    host.Install();
    EXPECT_EQ(GaugeKill(), FakeHostResult(31));
    ASSERT_EQ(host.Slots(), (std::vector<int>{34, 31}));
    EXPECT_EQ(host.calls[0].arguments, (std::vector<uintptr_t>{MouseList, Gauge}));
    EXPECT_EQ(host.calls[1].arguments, (std::vector<uintptr_t>{Root}));
}

TEST(GaugeLifecycle, PanelCycleRoutinesForwardTheRoot) {
    struct Case {
        const char* name;
        uint32_t (*call)();
        int slot;
        std::vector<uintptr_t> arguments;
    };
    const Case cases[] = {
        {"query", [] { return GaugeQuery(); }, 24, {Root}},
        {"initialize", [] { return GaugeInitialize(); }, 26, {Root}},
        {"update", [] { return GaugeUpdate(); }, 27, {Root}},
        {"generate 7", [] { return GaugeGenerate(7); }, 28, {Root, 7}},
        {"draw", [] { return GaugeDraw(); }, 29, {Root}},
    };
    // A fresh fake host per case means each case records exactly one call.
    for (const Case& c : cases) {
        FakeHost host;
        host.Install();
        EXPECT_EQ(c.call(), FakeHostResult(c.slot)) << c.name;
        ASSERT_EQ(host.Slots(), std::vector<int>{c.slot}) << c.name;
        EXPECT_EQ(host.calls[0].arguments, c.arguments) << c.name;
    }
}

// The table in ImportTable is read at each call, so after the second install the update reaches
// only the second host.
TEST(GaugeLifecycle, ANewServiceTableIsUsedByTheNextCall) {
    FakeHost first;
    first.Install();
    GaugeQuery();
    FakeHost second;
    second.Install();
    GaugeUpdate();
    EXPECT_EQ(first.Slots(), std::vector<int>{24});
    EXPECT_EQ(second.Slots(), std::vector<int>{27});
}

// Startup and shutdown make no host calls here. The second install and kill round repeats the
// first round's slots exactly.
TEST(GaugeLifecycle, InstallAfterKillWorksAsTheFirst) {
    FakeHost host;
    host.Install();
    ModuleStartup();
    GaugeInstall(1);
    GaugeKill();
    GaugeInstall(2);
    GaugeKill();
    ModuleShutdown();
    EXPECT_EQ(host.Slots(), (std::vector<int>{25, 32, 33, 34, 31, 25, 32, 33, 34, 31}));
    // calls[5] is the second round's element install, and its second argument is the 2 passed to
    // GaugeInstall.
    EXPECT_EQ(host.calls[5].arguments[1], 2u);
}

TEST(GaugeLifecycle, LibraryEntryReportsSuccessForEveryReason) {
    // Reasons 0 to 3 each return 1, even with null module and reserved pointers.
    for (uint32_t reason : {0u, 1u, 2u, 3u}) EXPECT_EQ(LibraryEntry(nullptr, reason, nullptr), 1) << "reason " << reason;
}

}  // namespace
