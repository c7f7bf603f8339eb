// quorin.gau loaded with LoadLibraryA, exactly as the simulator loads it, and reached only through
// its two exported records: the export directory, the records the host reads (writable), the
// lifecycle, the bitmaps and version block, a short session of clicks and refreshes, and its
// arithmetic under every x87 control word a host may leave set.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "face/element_records.h"
#include "host/position_units.h"
#include "module/gauge_records.h"
#include "panelhost/hit_test.h"
#include "resources/resource_ids.h"
#include "tests/face_bitmap_checks.h"
#include "tests/fake_host.h"
#include "tests/navigation_sweep.h"
#include "tests/x87_control.h"

namespace {

class LoadedGauge : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryA(QUORIN_GAU_PATH);
        ASSERT_NE(module, nullptr) << "LoadLibraryA(" QUORIN_GAU_PATH ") failed: " << GetLastError();
        linkage = reinterpret_cast<const LinkageRecord*>(GetProcAddress(module, "Linkage"));
        importTable = reinterpret_cast<ImportTableRecord*>(GetProcAddress(module, "ImportTable"));
        ASSERT_NE(linkage, nullptr);
        ASSERT_NE(importTable, nullptr);
        gauge = linkage->gauges[0];
        root = gauge->elementList[0];
        host.lendsTextBuffers = true;
        host.Install(*importTable);
    }
    void TearDown() override {
        host.Uninstall();  // it writes into the module's records
        if (module != nullptr) FreeLibrary(module);
    }

    // ORDER CHILDREN: face/face_elements.cpp's ChildElementList, the needle first, then the texts.
    TextElementRecord& Text(int child) { return *reinterpret_cast<TextElementRecord*>(root->childList[child]); }
    BearingSpriteRecord& Sprite() { return *reinterpret_cast<BearingSpriteRecord*>(root->childList[0]); }

    // Refreshes the face as the host does: source variables first, then every callback.
    double refreshedBearing = 0;
    void Refresh(double latitude, double longitude) {
        for (int child = 1; child <= 5; ++child) {
            TextElementRecord& text = Text(child);
            for (ModuleVar& variable : text.sourceVariables)
                if (variable.id == 0x47) variable.value = latitude;
                else if (variable.id == 0x48) variable.value = longitude;
            text.callback(0, 0);
        }
        refreshedBearing = Sprite().slots[2].callback(0);
    }
    void Click(int x, int y) {
        const MouseRect* spot = FindHotSpot(host.registeredMouseList, x, y, LeftClickEvent);
        ASSERT_NE(spot, nullptr) << "no hot spot at " << x << "," << y;
        EXPECT_EQ(spot->routine(0, 0), 0u);
    }

    HMODULE module = nullptr;
    const LinkageRecord* linkage = nullptr;
    ImportTableRecord* importTable = nullptr;
    GaugeHeaderRecord* gauge = nullptr;
    ElementHeader* root = nullptr;
    FakeHost host;
};

TEST_F(LoadedGauge, ExportsExactlyTheTwoRecords) {
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(directory.VirtualAddress, 0u);
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    std::set<std::string> found;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) found.insert(reinterpret_cast<const char*>(base + names[i]));
    EXPECT_EQ(exports->NumberOfFunctions, 2u);
    EXPECT_EQ(found, (std::set<std::string>{"ImportTable", "Linkage"}));
    EXPECT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL);
    EXPECT_NE(nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].VirtualAddress, 0u);
}

TEST_F(LoadedGauge, RecordsAsTheHostReadsThem) {
    EXPECT_EQ(linkage->moduleKind, 0x13u);
    EXPECT_NE(linkage->startup, nullptr);
    EXPECT_NE(linkage->shutdown, nullptr);
    EXPECT_EQ(linkage->reserved[0] | linkage->reserved[1] | linkage->reserved[2], 0u);
    EXPECT_EQ(linkage->gauges[1], nullptr);
    EXPECT_EQ(importTable->panelServicesId, 0x0Fu);
    EXPECT_EQ(importTable->endId, 0u);
    EXPECT_EQ(gauge->version, 610);
    EXPECT_EQ(std::memcmp(gauge->name, "quorin\0\0", 8), 0);
    EXPECT_EQ(gauge->defaultWidthMillimetres, 100);
    EXPECT_EQ(gauge->reserved, 0u);
    EXPECT_EQ(gauge->elementList[1], nullptr);
    EXPECT_EQ(root->elementType, 0);
    EXPECT_EQ(root->bitmapResourceId, BACKGROUND_BITMAP_ID);
    const int32_t childTypes[] = {6, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(root->childList[i]->elementType, childTypes[i]) << "child " << i;
        EXPECT_EQ(root->childList[i]->gauge, gauge) << "child " << i;
    }
    EXPECT_EQ(root->childList[6], nullptr);
    EXPECT_EQ(Text(1).maxLength, 14) << "airport name";
    EXPECT_EQ(Text(2).sourceVariables[0].id, 0x47) << "distance";
    EXPECT_EQ(Text(2).sourceVariables[1].id, 0x48) << "distance";
}

// A host of the era may write words of its own into any record it is handed.
TEST_F(LoadedGauge, RecordsTheHostReachesAreWritable) {
    gauge->install(0);
    std::vector<std::pair<const char*, const void*>> records = {
        {"Linkage", linkage}, {"ImportTable", importTable}, {"GaugeHeader", gauge}, {"gauge name", gauge->name},
        {"element list head", gauge->elementList}, {"child element list", root->childList},
        {"mouse map", host.registeredMouseList}};
    for (int child = 0; child < 6; ++child) records.push_back({"child element", root->childList[child]});
    for (const auto& [name, address] : records) {
        MEMORY_BASIC_INFORMATION page{};
        ASSERT_NE(VirtualQuery(address, &page, sizeof page), 0u) << name;
        const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
        EXPECT_TRUE(page.Protect & writable) << name << ": protection 0x" << std::hex << page.Protect;
    }
    gauge->kill();
}

TEST_F(LoadedGauge, LifecycleForwardsToTheHost) {
    linkage->startup();
    EXPECT_EQ(gauge->install(0x1234), FakeHostResult(33)) << "the result of the last service call";
    ASSERT_EQ(host.Slots(), (std::vector<int>{25, 32, 33}));
    EXPECT_EQ(host.calls[0].arguments, (std::vector<uintptr_t>{(uintptr_t)root, 0x1234u}));
    EXPECT_EQ(host.calls[1].arguments[1], (uintptr_t)gauge);
    EXPECT_EQ(host.calls[1].arguments[2], (uintptr_t)&host.backgroundImage.width) << "4 bytes into the image record";
    EXPECT_EQ(host.calls[2].arguments[0], host.calls[1].arguments[0]);
    EXPECT_EQ(gauge->generate(7), FakeHostResult(28));
    EXPECT_EQ(host.calls.back().arguments[1], 7u);
    host.calls.clear();
    EXPECT_EQ(gauge->kill(), FakeHostResult(31));
    EXPECT_EQ(host.Slots(), (std::vector<int>{34, 31}));
    linkage->shutdown();
}

TEST_F(LoadedGauge, SessionOfClicksAndRefreshes) {
    gauge->install(0);
    const double seattleLatitude = 5273031, seattleLongitude = -1459206943.0 * HostLongitudePerTableUnit + HostLongitudeTurn;
    Refresh(seattleLatitude, seattleLongitude);
    for (int child = 0; child <= 5; ++child)
        EXPECT_TRUE(root->childList[child]->flags & HiddenFlag) << "child " << child << " hidden while off";
    EXPECT_STREQ(Text(1).textBuffer, "Campbell River");

    Click(10, 95);  // power
    EXPECT_EQ(host.calls.back().slot, 36);
    EXPECT_EQ(host.calls.back().arguments[0], 0x10000u);
    Click(103, 95);  // one forward
    Refresh(seattleLatitude, seattleLongitude);
    EXPECT_STREQ(Text(1).textBuffer, "Comox");
    EXPECT_STREQ(Text(3).textBuffer, "NORAM NW");
    EXPECT_STREQ(Text(4).textBuffer, "WP    2");
    EXPECT_STREQ(Text(5).textBuffer, "CANADA        ");
    EXPECT_EQ(root->childList[0]->flags, 0x7u);
    for (int child = 1; child <= 5; ++child) EXPECT_EQ(root->childList[child]->flags, 0x6u) << "child " << child;

    Text(1).sourceVariables[0].value = 214;  // select Seattle-Tacoma, where the aircraft stands
    host.variableValues[0x47] = seattleLatitude;
    host.variableValues[0x48] = seattleLongitude;
    Refresh(seattleLatitude, seattleLongitude);
    EXPECT_STREQ(Text(1).textBuffer, "Seattle-Tacoma");
    EXPECT_STREQ(Text(2).textBuffer, "  0.0 NM");
    EXPECT_STREQ(Text(4).textBuffer, "WP  215");
    gauge->kill();
}

TEST_F(LoadedGauge, ReadoutsAreTheIeeeReferenceWhateverControlWordTheHostLeaves) {
    gauge->install(0);
    ExpectIeeeResultsUnderEveryControlWord([this](const SweepPoint& point) {
        Text(1).sourceVariables[0].value = point.row;  // the selection
        host.variableValues[0x47] = point.latitude;
        host.variableValues[0x48] = point.longitude;
        host.variableValues[0x56] = point.heading;
        Text(2).sourceVariables[0].value = point.latitude;
        Text(2).sourceVariables[1].value = point.longitude;
        Text(2).callback(0, 0);
        const double bearing = Sprite().slots[2].callback(0);
        return NavigationReadout{Text(2).textBuffer, bearing};
    });
    gauge->kill();
}

// Every callback and every mouse routine, called as the host calls them, hands back the caller's
// control word, with no flag left pending whose exception the caller has unmasked.
TEST_F(LoadedGauge, EveryRoutineHandsBackTheCallersControlWord) {
    gauge->install(0);
    host.variableValues[0x47] = std::numeric_limits<double>::quiet_NaN();  // raises the invalid flag inside
    for (const X87Setting& setting : EveryX87Setting()) {
        auto expectHandedBack = [&](const std::string& routine, auto call) {
            const HandedBack back = CallWithControlWord(setting.word, call);
            EXPECT_EQ(back.word, setting.word) << routine << ", " << setting.name;
            EXPECT_EQ(back.pending, 0) << routine << ", " << setting.name;
        };
        expectHandedBack("bearing callback", [&] { Sprite().slots[2].callback(0); });
        for (int child = 1; child <= 5; ++child)
            expectHandedBack("text callback " + std::to_string(child), [&] { Text(child).callback(0, 0); });
        for (const MouseRect* spot = host.registeredMouseList; spot->kind != MouseListEnd; ++spot)
            if (spot->routine != nullptr)
                expectHandedBack("mouse routine", [&] { spot->routine(0, 0); });
    }
    gauge->kill();
}

TEST_F(LoadedGauge, BitmapsAndVersionBlockFromTheModulesResources) {
    auto load = [&](int id) {
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));  // RT_BITMAP
        EXPECT_NE(found, nullptr) << "bitmap " << id;
        return Dib{static_cast<const uint8_t*>(LockResource(LoadResource(module, found)))};
    };
    ExpectFaceBitmaps(load(BACKGROUND_BITMAP_ID), load(NEEDLE_BITMAP_ID), load(DIAL_BITMAP_ID));

    HRSRC version = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));  // RT_VERSION
    ASSERT_NE(version, nullptr);
    const auto* block = static_cast<const uint8_t*>(LockResource(LoadResource(module, version)));
    const auto* fixed = reinterpret_cast<const VS_FIXEDFILEINFO*>(block + 40);  // after the header and key
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    // UTF-16 texts: char16_t, which is two bytes on Linux too (wchar_t is four there).
    std::u16string text(reinterpret_cast<const char16_t*>(block), SizeofResource(module, version) / 2);
    EXPECT_NE(text.find(u"040904B0"), std::u16string::npos);
    EXPECT_NE(text.find(u"Flight Simulator 98 Gauge"), std::u16string::npos);
    EXPECT_NE(text.find(u"quorin"), std::u16string::npos);
}

}  // namespace
