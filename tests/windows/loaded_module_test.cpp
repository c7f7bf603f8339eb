// quorin.gau loaded with LoadLibraryA, exactly as the simulator loads it, and reached only through
// its two exported records: the export directory, the records the host reads, the lifecycle, the
// bitmaps and version block, and a short session of clicks and refreshes.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "face/element_records.h"
#include "module/gauge_records.h"
#include "tests/face_bitmap_checks.h"
#include "tests/hit_test.h"

namespace {

// ---- A small host: a services table that records calls and, like the simulator, gives the
// text elements their buffers and the background its image record at install.

struct HostCall {
    int slot;
    uintptr_t first, second, third;
};

std::vector<HostCall> hostCalls;
HostImageRecord backgroundImage{0, 125, 109};
std::array<std::array<char, 32>, 5> textBuffers;
double hostVariables[0x57];
void* hostTable[41];

void Record(int slot, uintptr_t a = 0, uintptr_t b = 0, uintptr_t c = 0) { hostCalls.push_back({slot, a, b, c}); }

ElementHeader* const* Children(ElementHeader* root) { return root->childList; }

uint32_t __stdcall RootSlot24(ElementHeader* root) { Record(24, (uintptr_t)root); return 24; }
uint32_t __stdcall InstallSlot25(ElementHeader* root, uint32_t argument) {
    Record(25, (uintptr_t)root, argument);
    reinterpret_cast<BackgroundElementRecord*>(root)->imageRecord = &backgroundImage;
    int next = 0;
    for (ElementHeader* const* child = Children(root); *child != nullptr; ++child)
        if ((*child)->elementType == TextElement)
            reinterpret_cast<TextElementRecord*>(*child)->textBuffer = textBuffers[next++].data();
    return 25;
}
uint32_t __stdcall RootSlot26(ElementHeader* root) { Record(26, (uintptr_t)root); return 26; }
uint32_t __stdcall RootSlot27(ElementHeader* root) { Record(27, (uintptr_t)root); return 27; }
uint32_t __stdcall GenerateSlot28(ElementHeader* root, uint32_t argument) { Record(28, (uintptr_t)root, argument); return 28; }
uint32_t __stdcall RootSlot29(ElementHeader* root) { Record(29, (uintptr_t)root); return 29; }
uint32_t __stdcall RootSlot31(ElementHeader* root) { Record(31, (uintptr_t)root); return 31; }
uint32_t __stdcall MouseSlot32(MouseRect* list, GaugeHeaderRecord* gauge, int32_t* size) {
    Record(32, (uintptr_t)list, (uintptr_t)gauge, (uintptr_t)size);
    return 32;
}
uint32_t __stdcall MouseSlot33(MouseRect* list, GaugeHeaderRecord* gauge) { Record(33, (uintptr_t)list, (uintptr_t)gauge); return 33; }
uint32_t __stdcall MouseSlot34(MouseRect* list, GaugeHeaderRecord* gauge) { Record(34, (uintptr_t)list, (uintptr_t)gauge); return 34; }
uint32_t __stdcall EventSlot36(uint32_t event, uint32_t argument) { Record(36, event, argument); return 36; }
uint32_t __stdcall VariableSlot40(ModuleVar* variable) {
    Record(40, (uintptr_t)variable, (uintptr_t)variable->id);
    variable->value = hostVariables[variable->id];
    return 40;
}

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
        hostTable[24] = (void*)RootSlot24;
        hostTable[25] = (void*)InstallSlot25;
        hostTable[26] = (void*)RootSlot26;
        hostTable[27] = (void*)RootSlot27;
        hostTable[28] = (void*)GenerateSlot28;
        hostTable[29] = (void*)RootSlot29;
        hostTable[31] = (void*)RootSlot31;
        hostTable[32] = (void*)MouseSlot32;
        hostTable[33] = (void*)MouseSlot33;
        hostTable[34] = (void*)MouseSlot34;
        hostTable[36] = (void*)EventSlot36;
        hostTable[40] = (void*)VariableSlot40;
        importTable->panelServices = hostTable;
        hostCalls.clear();
    }
    void TearDown() override {
        if (module != nullptr) FreeLibrary(module);
    }

    TextElementRecord& Text(int child) { return *reinterpret_cast<TextElementRecord*>(root->childList[child]); }
    BearingSpriteRecord& Sprite() { return *reinterpret_cast<BearingSpriteRecord*>(root->childList[0]); }
    MouseRect* MouseList() { return reinterpret_cast<MouseRect*>(hostCalls.at(1).first); }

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
        const MouseRect* spot = FindHotSpot(MouseList(), x, y, LeftClickEvent);
        ASSERT_NE(spot, nullptr) << "no hot spot at " << x << "," << y;
        EXPECT_EQ(spot->routine(0, 0), 0u);
    }

    HMODULE module = nullptr;
    const LinkageRecord* linkage = nullptr;
    ImportTableRecord* importTable = nullptr;
    GaugeHeaderRecord* gauge = nullptr;
    ElementHeader* root = nullptr;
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
    EXPECT_EQ(root->bitmapResourceId, 0x1000);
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

TEST_F(LoadedGauge, LifecycleForwardsToTheHost) {
    linkage->startup();
    EXPECT_EQ(gauge->install(0x1234), 33u) << "the result of the last service call";
    ASSERT_EQ(hostCalls.size(), 3u);
    EXPECT_EQ(hostCalls[0].slot, 25);
    EXPECT_EQ(hostCalls[0].first, (uintptr_t)root);
    EXPECT_EQ(hostCalls[0].second, 0x1234u);
    EXPECT_EQ(hostCalls[1].slot, 32);
    EXPECT_EQ(hostCalls[1].second, (uintptr_t)gauge);
    EXPECT_EQ(hostCalls[1].third, (uintptr_t)&backgroundImage.width) << "4 bytes into the image record";
    EXPECT_EQ(hostCalls[2].slot, 33);
    EXPECT_EQ(hostCalls[2].first, hostCalls[1].first);
    EXPECT_EQ(gauge->generate(7), 28u);
    EXPECT_EQ(hostCalls.back().second, 7u);
    hostCalls.clear();
    EXPECT_EQ(gauge->kill(), 31u);
    ASSERT_EQ(hostCalls.size(), 2u);
    EXPECT_EQ(hostCalls[0].slot, 34);
    EXPECT_EQ(hostCalls[1].slot, 31);
    linkage->shutdown();
}

TEST_F(LoadedGauge, SessionOfClicksAndRefreshes) {
    gauge->install(0);
    const double seattleLatitude = 5273031, seattleLongitude = -1459206943.0 * 65536 + 281474976710656.0;
    Refresh(seattleLatitude, seattleLongitude);
    for (int child = 0; child <= 5; ++child)
        EXPECT_TRUE(root->childList[child]->flags & HiddenFlag) << "child " << child << " hidden while off";
    EXPECT_STREQ(Text(1).textBuffer, "Campbell River");

    Click(10, 95);  // power
    EXPECT_EQ(hostCalls.back().slot, 36);
    EXPECT_EQ(hostCalls.back().first, 0x10000u);
    Click(103, 95);  // one forward
    Refresh(seattleLatitude, seattleLongitude);
    EXPECT_STREQ(Text(1).textBuffer, "Comox");
    EXPECT_STREQ(Text(3).textBuffer, "NORAM NW");
    EXPECT_STREQ(Text(4).textBuffer, "WP    2");
    EXPECT_STREQ(Text(5).textBuffer, "CANADA        ");
    EXPECT_EQ(root->childList[0]->flags, 0x7u);
    for (int child = 1; child <= 5; ++child) EXPECT_EQ(root->childList[child]->flags, 0x6u) << "child " << child;

    Text(1).sourceVariables[0].value = 214;  // select Seattle-Tacoma, where the aircraft stands
    hostVariables[0x47] = seattleLatitude;
    hostVariables[0x48] = seattleLongitude;
    Refresh(seattleLatitude, seattleLongitude);
    EXPECT_STREQ(Text(1).textBuffer, "Seattle-Tacoma");
    EXPECT_STREQ(Text(2).textBuffer, "  0.0 NM");
    EXPECT_STREQ(Text(4).textBuffer, "WP  215");
    gauge->kill();
}

TEST_F(LoadedGauge, BitmapsAndVersionBlockFromTheModulesResources) {
    auto load = [&](int id) {
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));  // RT_BITMAP
        EXPECT_NE(found, nullptr) << "bitmap " << id;
        return Dib{static_cast<const uint8_t*>(LockResource(LoadResource(module, found)))};
    };
    ExpectFaceBitmaps(load(0x1000), load(0x3000), load(0x3003));

    HRSRC version = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));  // RT_VERSION
    ASSERT_NE(version, nullptr);
    const auto* block = static_cast<const uint8_t*>(LockResource(LoadResource(module, version)));
    const auto* fixed = reinterpret_cast<const VS_FIXEDFILEINFO*>(block + 40);  // after the header and key
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    std::wstring text(reinterpret_cast<const wchar_t*>(block), SizeofResource(module, version) / 2);
    EXPECT_NE(text.find(L"040904B0"), std::wstring::npos);
    EXPECT_NE(text.find(L"Flight Simulator 98 Gauge"), std::wstring::npos);
    EXPECT_NE(text.find(L"quorin"), std::wstring::npos);
}

}  // namespace
