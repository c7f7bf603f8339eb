// quorin.gau loaded and unloaded over and over, and loaded away from its preferred base: each
// load must give fresh records that the host can find and use, and the relocated image must work
// as the one at its preferred base does.
// Reads: the module file TestedGauge() names, its exported records and its PE headers.
// Writes: the loaded module's ImportTable and, through its routines, its own state; each load is
// freed again, and the address range reserved for the relocated load is released.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/element_records.h"
#include "module/gauge_records.h"
#include "panelhost/hit_test.h"
#include "tests/support/fake_host.h"
#include "tests/windows/tested_gauge.h"

namespace {

const IMAGE_NT_HEADERS32* Headers(HMODULE module) {
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    return reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
}

bool Inside(const void* address, HMODULE module, uint32_t size) {
    const auto a = reinterpret_cast<uintptr_t>(address), base = reinterpret_cast<uintptr_t>(module);
    return a >= base && a < base + size;
}

// One session on a freshly loaded module: its records found, installed, the power switched on, one
// step forward, a refresh of the needle and the name, and the kill. The state is that of a fresh
// load, so the power click switches on and the step selects waypoint 1.
void PowerClickAndRefresh(HMODULE module, int load) {
    const auto* linkage = reinterpret_cast<const LinkageRecord*>(GetProcAddress(module, "Linkage"));
    auto* importTable = reinterpret_cast<ImportTableRecord*>(GetProcAddress(module, "ImportTable"));
    ASSERT_NE(linkage, nullptr) << "load " << load;
    ASSERT_NE(importTable, nullptr) << "load " << load;
    const uint32_t imageSize = Headers(module)->OptionalHeader.SizeOfImage;
    GaugeHeaderRecord* gauge = linkage->gauges[0];
    ASSERT_TRUE(Inside(gauge, module, imageSize)) << "the gauge header lies in this image; load " << load;
    ElementHeader* root = gauge->elementList[0];
    ASSERT_TRUE(Inside(root, module, imageSize)) << "load " << load;
    ASSERT_TRUE(Inside(reinterpret_cast<const void*>(gauge->install), module, imageSize)) << "load " << load;

    FakeHost host;
    host.lendsTextBuffers = true;
    for (auto& buffer : host.textBuffers) buffer.fill('#');
    host.Install(*importTable);
    linkage->startup();
    gauge->install(0);
    ASSERT_EQ(host.Slots(), (std::vector<int>{25, 32, 33})) << "load " << load;
    ASSERT_NE(host.registeredMouseList, nullptr) << "load " << load;

    const MouseRect* power = FindHotSpot(host.registeredMouseList, 10, 95, LeftClickEvent);
    const MouseRect* forward = FindHotSpot(host.registeredMouseList, 103, 95, LeftClickEvent);
    ASSERT_NE(power, nullptr) << "load " << load;
    ASSERT_NE(forward, nullptr) << "load " << load;
    ASSERT_TRUE(Inside(reinterpret_cast<const void*>(power->routine), module, imageSize)) << "load " << load;
    EXPECT_EQ(power->routine(0, 0), 0u) << "load " << load;
    EXPECT_EQ(forward->routine(0, 0), 0u) << "load " << load;

    auto* sprite = reinterpret_cast<BearingSpriteRecord*>(root->childList[0]);
    auto* name = reinterpret_cast<TextElementRecord*>(root->childList[1]);
    sprite->slots[2].callback(0);
    name->callback(0, 0);
    EXPECT_STREQ(name->textBuffer, "Comox") << "load " << load;
    EXPECT_EQ(name->header.flags, 0x6u) << "switched on by this load's first power click; load " << load;
    EXPECT_EQ(sprite->header.flags, 0x7u) << "load " << load;

    host.calls.clear();
    gauge->kill();
    EXPECT_EQ(host.Slots(), (std::vector<int>{34, 31})) << "load " << load;
    linkage->shutdown();
}

TEST(ReloadedModule, HundredLoadsEachWorkFromAFreshState) {
    for (int load = 1; load <= 100; ++load) {
        HMODULE module = LoadLibraryA(TestedGauge());
        ASSERT_NE(module, nullptr) << "LoadLibraryA(" << TestedGauge() << "), load " << load << ": " << GetLastError();
        PowerClickAndRefresh(module, load);
        ASSERT_TRUE(FreeLibrary(module)) << "load " << load;
        EXPECT_EQ(GetModuleHandleA(TestedGauge()), nullptr) << "unloaded after load " << load;
        if (HasFailure()) return;
    }
}

TEST(ReloadedModule, WorksWhenLoadedAwayFromItsPreferredBase) {
    HMODULE first = LoadLibraryA(TestedGauge());
    ASSERT_NE(first, nullptr) << "LoadLibraryA(" << TestedGauge() << "): " << GetLastError();
    const IMAGE_NT_HEADERS32* headers = Headers(first);
    ASSERT_NE(headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].VirtualAddress, 0u)
        << "the module carries its relocations";
    // Where the image asked to be, and how much room it takes, before it is unloaded again.
    const uintptr_t preferred = headers->OptionalHeader.ImageBase;
    const SIZE_T imageSize = headers->OptionalHeader.SizeOfImage;
    ASSERT_TRUE(FreeLibrary(first));

    // Take the preferred range, so the loader has to place the image elsewhere.
    void* reserved = VirtualAlloc(reinterpret_cast<void*>(preferred), imageSize, MEM_RESERVE, PAGE_NOACCESS);
    if (reserved == nullptr) {
        MEMORY_BASIC_INFORMATION range{};
        ASSERT_NE(VirtualQuery(reinterpret_cast<void*>(preferred), &range, sizeof range), 0u);
        ASSERT_NE(range.State, static_cast<DWORD>(MEM_FREE))
            << "could not reserve the free preferred base " << std::hex << preferred << ": " << GetLastError();
    }

    HMODULE moved = LoadLibraryA(TestedGauge());
    EXPECT_NE(moved, nullptr) << "LoadLibraryA(" << TestedGauge() << ") with the preferred base taken: " << GetLastError();
    if (moved != nullptr) {
        EXPECT_NE(reinterpret_cast<uintptr_t>(moved), preferred) << "loaded at another base";
        PowerClickAndRefresh(moved, 1);
        EXPECT_TRUE(FreeLibrary(moved));
    }
    if (reserved != nullptr) {
        EXPECT_TRUE(VirtualFree(reserved, 0, MEM_RELEASE));
    }
}

}  // namespace
