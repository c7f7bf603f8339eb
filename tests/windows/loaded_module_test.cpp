// quorin.gau loaded with LoadLibraryA, exactly as the simulator loads it, and reached only through
// its two exported records: the export directory, the records the host reads (writable), the
// lifecycle and the service slots each routine calls, the hot spots edge by edge, the bitmaps and
// version block, a short session of clicks and refreshes, and its arithmetic under every x87
// control word a host may leave set. What a host relies on is written here as the number the
// host knows, never read from the module's own headers: each record field by field at its
// offset, each slot, bitmap id and version text.
// Reads: the module file TestedGauge() names, its records, resources and PE headers. Writes: the
// loaded module's ImportTable and, through its routines, its own state; each load is freed.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "face/face_order.h"
#include "host/element_records.h"
#include "host/position_units.h"
#include "module/gauge_records.h"
#include "panelhost/hit_test.h"
#include "tests/support/face_bitmap_checks.h"
#include "tests/support/fake_host.h"
#include "tests/support/navigation_sweep.h"
#include "tests/windows/tested_gauge.h"
#include "tests/windows/version_block.h"
#include "tests/support/x87_control.h"

namespace {

// Records are compared word by word at fixed 32-bit offsets, and pointers are checked as 32-bit
// words, so only a 32-bit build can run these checks.
static_assert(sizeof(void*) == 4, "the host's records hold 32-bit addresses");

// "%#x" writes 0 as "0" and any other value as 0x followed by lowercase digits. Comparing these
// strings rather than integers puts readable addresses and words into failure messages.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%#x", static_cast<unsigned>(value));
    return text;
}

// Copies the bytes out, so a field can be read at any offset whatever its alignment and whatever
// the pointer's type.
template <typename Value>
Value ReadAt(const void* record, int offset) {
    Value value;
    std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof value);
    return value;
}

// One field of a host record, by its offset, and what the host finds there.
enum class Holds {
    Word,      // this 32-bit value (signed values as their bits: -1 is 0xFFFFFFFF)
    Float,     // this 32-bit float
    Double,    // this 64-bit float
    Text,      // these characters, zero-padded to the field's size
    Address,   // this address
    InModule,  // the address of a routine or record of the module: inside its image
    HostsOwn,  // whatever the host has written there
};
// Only one of word, real or text is used, as holds selects. size is the number of bytes the field
// covers in the stray-byte check: 4 unless set, 8 for a double, and the declared length for text.
struct Field {
    const char* name;
    int offset;
    Holds holds;
    int64_t word = 0;
    double real = 0;
    const char* text = nullptr;
    int size = 4;
};
Field Word(const char* name, int offset, int64_t value) { return {name, offset, Holds::Word, value}; }
Field Float(const char* name, int offset, float value) { return {name, offset, Holds::Float, 0, value}; }
Field Double(const char* name, int offset, double value) { return {name, offset, Holds::Double, 0, value, nullptr, 8}; }
Field Chars(const char* name, int offset, int size, const char* text) {
    return {name, offset, Holds::Text, 0, 0, text, size};
}
Field Address(const char* name, int offset, const void* to) {
    // Kept as the address's integer value; ExpectRecord compares only its low 32 bits, as for
    // Word.
    return {name, offset, Holds::Address, static_cast<int64_t>(reinterpret_cast<uintptr_t>(to))};
}
Field InModule(const char* name, int offset) { return {name, offset, Holds::InModule}; }
// Its bytes are not checked but are marked as named, so words the host wrote are not reported as
// stray.
Field HostsOwn(const char* name, int offset, int size) { return {name, offset, Holds::HostsOwn, 0, 0, nullptr, size}; }

// The 60-byte header every element record begins with (type 0 static bitmap, 2 text, 6 sprite).
std::vector<Field> ElementHeaderFields(int32_t type, int32_t bitmap, int32_t x, int32_t y, int32_t offsetX,
                                       int32_t offsetY, const void* gauge, const void* childList, uint32_t flags) {
    // The bytes left unnamed here (16 to 23, 36 to 39, 44 to 47 and 52 to 59) must therefore read
    // 0 in the loaded module.
    return {Word("element type", 0, type), Word("bitmap resource id", 4, bitmap), Word("position x", 8, x),
            Word("position y", 12, y), Word("offset x", 24, offsetX), Word("offset y", 28, offsetY),
            Address("gauge header", 32, gauge), Address("child list", 40, childList), Word("flags", 48, flags)};
}

// A text element: its place, box, longest text and first two source variables; the rest is the
// same in all five.
std::vector<Field> TextElementFields(int32_t x, int32_t y, int32_t boxWidth, int32_t maxLength, int32_t variable1,
                                     int32_t variable2, const void* gauge) {
    // Every text element has the bitmap id -1, no offset, no child list and the flags 0x6.
    std::vector<Field> fields = ElementHeaderFields(2, -1, x, y, 0, 0, gauge, nullptr, 0x6);
    fields.insert(fields.end(), {
        Word("source variable 1, id", 60, variable1), Double("source variable 1, value", 72, 0.0),
        Word("source variable 2, id", 88, variable2), Word("source variable 3, id", 116, 1),
        InModule("callback", 180), Word("text buffer, none before the host lends one", 184, 0),
        Word("box width", 192, boxWidth), Word("box height", 196, 16),
        Word("text colour, green", 208, 0x0000FF00), Word("background colour, black", 212, 0),
        Word("highlight colour", 216, 0x005C5C5C), Chars("font face", 248, 32, "Courier New Bold"),
        Word("font weight", 280, 400), Word("character set", 284, 1), Word("text placement", 288, 0x25),
        Word("maximum text length", 292, maxLength),
    });
    return fields;
}

class LoadedGauge : public ::testing::Test {
protected:
    void SetUp() override {
        // LoadLibraryA in every SetUp, with FreeLibrary in TearDown, so each test starts from a
        // load of its own.
        module = LoadLibraryA(TestedGauge());
        ASSERT_NE(module, nullptr) << "LoadLibraryA(" << TestedGauge() << ") failed: " << GetLastError();
        const auto* base = reinterpret_cast<const uint8_t*>(module);
        // SizeOfImage is reached through the DOS header's e_lfanew; it bounds InImage, which
        // decides every InModule check.
        imageSize = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew)
                        ->OptionalHeader.SizeOfImage;
        // The two exports are data records, so GetProcAddress gives the records' own addresses.
        linkage = reinterpret_cast<const LinkageRecord*>(GetProcAddress(module, "Linkage"));
        importTable = reinterpret_cast<ImportTableRecord*>(GetProcAddress(module, "ImportTable"));
        ASSERT_NE(linkage, nullptr) << "no export Linkage";
        ASSERT_NE(importTable, nullptr) << "no export ImportTable";
        // Each pointer is checked to lie in the image before it is followed, so a malformed record
        // fails the test instead of faulting.
        gauge = linkage->gauges[0];
        ASSERT_TRUE(InImage(gauge)) << "Linkage's first gauge, " << gauge << ", is not a record of the module";
        ASSERT_TRUE(InImage(gauge->elementList)) << "the gauge header's element list is not a record of the module";
        root = gauge->elementList[0];
        ASSERT_TRUE(InImage(root)) << "the element list's root is not a record of the module";
        ASSERT_TRUE(InImage(root->childList)) << "the root's child list is not a record of the module";
        for (int child = 0; child < FaceChildCount; ++child)
            ASSERT_TRUE(InImage(root->childList[child])) << "child " << child << " is not a record of the module";
        // The session tests read the text elements' buffers, so lending is switched on before the
        // host is installed into the module's ImportTable.
        host.lendsTextBuffers = true;
        host.Install(*importTable);
    }
    void TearDown() override {
        // Must run before FreeLibrary, while the records it writes into are still mapped.
        host.Uninstall();  // it writes into the module's records
        if (module != nullptr) FreeLibrary(module);
        module = nullptr;
    }
    // A fresh load: the module's state as at its first load. Wrap in ASSERT_NO_FATAL_FAILURE.
    void Reload() {
        // An ASSERT inside SetUp returns only from SetUp, so callers must check for a fatal
        // failure themselves.
        TearDown();
        SetUp();
    }

    bool InImage(const void* address) const {
        // A half-open range: base is inside the image, and base + imageSize is not.
        const auto a = reinterpret_cast<uintptr_t>(address), base = reinterpret_cast<uintptr_t>(module);
        return a >= base && a < base + imageSize;
    }

    // Checks a record's fields, and that every byte no field names is 0: the words the host owns
    // are 0 in the module until the host writes them.
    void ExpectRecord(const std::string& record, const void* address, int size, const std::vector<Field>& fields) {
        if (!InImage(address)) {
            ADD_FAILURE() << record << ": its address " << address << " is not in the module's image";
            return;
        }
        const auto* bytes = static_cast<const uint8_t*>(address);
        std::vector<bool> named(size);
        for (const Field& field : fields) {
            const std::string where = record + ", offset " + std::to_string(field.offset) + ", " + field.name;
            // Marks the field's bytes, so the stray check below skips them.
            for (int b = field.offset; b < field.offset + field.size; ++b) named[b] = true;
            // The first four bytes are read for every kind; Float, Double and Text read their own
            // widths again below.
            const uint32_t word = ReadAt<uint32_t>(bytes, field.offset);
            switch (field.holds) {
            case Holds::Word:
            case Holds::Address:
                // Compared as hex strings of the low 32 bits, so a field given as -1 matches
                // 0xFFFFFFFF.
                EXPECT_EQ(Hex(word), Hex(static_cast<uint32_t>(field.word))) << where;
                break;
            case Holds::Float: EXPECT_EQ(ReadAt<float>(bytes, field.offset), static_cast<float>(field.real)) << where; break;
            case Holds::Double: EXPECT_EQ(ReadAt<double>(bytes, field.offset), field.real) << where; break;
            case Holds::Text: {
                std::string expected(field.text);
                // The expected text is padded with zeros to the field's size. For example,
                // "quorin" in 8 bytes is six letters followed by two zero bytes.
                expected.resize(field.size, '\0');
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + field.offset), field.size), expected) << where;
                break;
            }
            case Holds::InModule:
                // Only the range is checked: the word must point somewhere inside the loaded
                // image.
                EXPECT_TRUE(InImage(reinterpret_cast<const void*>(static_cast<uintptr_t>(word))))
                    << where << ": " << Hex(word) << " is not in the module's image";
                break;
            case Holds::HostsOwn: break;
            }
        }
        std::vector<int> stray;
        // Every nonzero byte that no field covers is listed by its offset.
        for (int b = 0; b < size; ++b)
            if (!named[b] && bytes[b] != 0) stray.push_back(b);
        EXPECT_EQ(stray, std::vector<int>{}) << record << ": bytes that no field names (the host's words, the zero words), 0 in the "
                                        "module, are not 0 at these offsets";
    }

    // The children by name (face/face_order.h).
    TextElementRecord& Text(int child) { return *reinterpret_cast<TextElementRecord*>(root->childList[child]); }
    BearingSpriteRecord& Sprite() { return *reinterpret_cast<BearingSpriteRecord*>(root->childList[NeedleChild]); }
    // Refreshes the face as the host does: source variables first, then every callback.
    double refreshedBearing = 0;
    // Each text child gets the latitude in any source variable with id 0x47 and the longitude in
    // any with id 0x48, then its callback is run. Only after all of that is the bearing callback
    // run, and its result is kept.
    void Refresh(double latitude, double longitude) {
        for (int child = AirportNameChild; child < FaceChildCount; ++child) {
            TextElementRecord& text = Text(child);
            for (ModuleVar& variable : text.sourceVariables)
                if (variable.id == 0x47) variable.value = latitude;
                else if (variable.id == 0x48) variable.value = longitude;
            text.callback(0, 0);
        }
        // slots[2] is the third sprite slot, the only one whose callback the record check expects
        // to be a routine of the module.
        refreshedBearing = Sprite().slots[2].callback(0);
    }
    void Click(int x, int y) {
        // The click lands only if the host's registered map has a left-click hot spot there, so
        // Click needs an install first.
        const MouseRect* spot = FindHotSpot(host.registeredMouseList, x, y, LeftClickEvent);
        ASSERT_NE(spot, nullptr) << "no hot spot at " << x << "," << y;
        // Every hot-spot routine is expected to return 0.
        EXPECT_EQ(spot->routine(0, 0), 0u);
    }

    HMODULE module = nullptr;
    uint32_t imageSize = 0;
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
    // The entries of AddressOfNames are offsets from the image base, each pointing to a name.
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) found.insert(reinterpret_cast<const char*>(base + names[i]));
    EXPECT_EQ(exports->NumberOfFunctions, 2u);
    EXPECT_EQ(found, (std::set<std::string>{"ImportTable", "Linkage"}));
    EXPECT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL);
    // A nonzero relocation directory lets LoadLibraryA place the image at a base other than its
    // preferred one.
    EXPECT_NE(nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].VirtualAddress, 0u);
}

// Every record the host reads, field by field at the offsets the host reads them, as the module is
// loaded: the exported records, the gauge header and its name, the element list, and each element
// record in the order of the child list (the needle, then the airport name, distance, region,
// waypoint number and state or country texts).
TEST_F(LoadedGauge, RecordsFieldByFieldAsTheHostReadsThem) {
    // 32 bytes: the unnamed bytes 12 to 23 must be 0, as must the end word after the single gauge.
    ExpectRecord("Linkage", linkage, 32,
                 {Word("module kind", 0, 0x13), InModule("start-up routine", 4), InModule("shutdown routine", 8),
                  Address("gauge list, its one gauge", 24, gauge), Word("gauge list, its end", 28, 0)});
    // The services word is the host's own, because SetUp installed the host; bytes 12 to 15 must
    // be 0.
    ExpectRecord("ImportTable", importTable, 16,
                 {Word("id of the panel services", 0, 0x0F), HostsOwn("the host's services table", 4, 4),
                  Word("end id", 8, 0)});
    ExpectRecord("GaugeHeader", gauge, 88,
                 {Word("header version", 0, 610), InModule("name", 4), InModule("element list", 8),
                  InModule("query routine", 12), InModule("install routine", 16), InModule("initialize routine", 20),
                  InModule("update routine", 24), InModule("generate routine", 28), InModule("draw routine", 32),
                  InModule("kill routine", 36), Word("default width, millimetres", 44, 100)});
    // The name is read as 8 bytes: six letters and zero padding.
    ExpectRecord("the gauge name", gauge->name, 8, {Chars("name", 0, 8, "quorin")});
    ExpectRecord("ElementListHead", gauge->elementList, 8, {InModule("the root", 0), Word("its end", 4, 0)});
    // Six child pointers and a null terminator: 7 × 4 = 28 bytes.
    ExpectRecord("ChildElementList", root->childList, 28,
                 {InModule("child 0", 0), InModule("child 1", 4), InModule("child 2", 8), InModule("child 3", 12),
                  InModule("child 4", 16), InModule("child 5", 20), Word("its end", 24, 0)});

    // Bitmap 0x1000 is also the resource id BitmapsUnderTheirResourceIds asks for.
    std::vector<Field> background = ElementHeaderFields(0, 0x1000, 0, 0, 0, 0, gauge, root->childList, 0);
    background.push_back(Word("image record, none before the host installs the list", 60, 0));
    ExpectRecord("BackgroundElement (the root)", root, 80, background);

    std::vector<Field> sprite = ElementHeaderFields(6, 0x3000, 6, 10, 28, 32, gauge, nullptr, 0x7);
    // The sprite's slots are 40 bytes apart, starting at 60. Within a slot, the variable id is at
    // +0, the callback at +28 and the scale at +32.
    sprite.insert(sprite.end(), {
        Word("slot 1, variable id", 60, 0), Word("slot 1, callback", 88, 0), Double("slot 1, scale", 92, 0.0),
        Word("slot 2, variable id", 100, 0), Word("slot 2, callback", 128, 0), Double("slot 2, scale", 132, 0.0),
        Word("slot 3, variable id", 140, 1), InModule("slot 3, callback", 168), Double("slot 3, scale", 172, -1.0),
        Float("texture scale x", 180, 4.0f), Float("texture scale y", 184, 4.0f),
    });
    ExpectRecord("BearingSprite (child 0)", root->childList[NeedleChild], 320, sprite);

    // Rows are indexed by child - AirportNameChild, so their order must follow the child list.
    const struct {
        const char* record;
        int32_t x, y, boxWidth, maxLength, variable1, variable2;
    } texts[] = {
        {"AirportNameText (child 1)", 5, 73, 112, 14, 0, 0},
        {"DistanceText (child 2)", 53, 22, 64, 8, 0x47, 0x48},
        {"RegionText (child 3)", 53, 39, 64, 8, 0, 0},
        {"WaypointNumberText (child 4)", 61, 5, 56, 7, 0, 0},
        {"StateCountryText (child 5)", 5, 56, 112, 14, 0, 0},
    };
    for (int child = AirportNameChild; child < FaceChildCount; ++child) {
        const auto& t = texts[child - AirportNameChild];
        ExpectRecord(t.record, root->childList[child], 312,
                     TextElementFields(t.x, t.y, t.boxWidth, t.maxLength, t.variable1, t.variable2, gauge));
    }
}

// A host of the era may write words of its own into any record it is handed.
TEST_F(LoadedGauge, RecordsTheHostReachesAreWritable) {
    // Installed first, so that a mouse map is registered and host.registeredMouseList, listed
    // below, is non-null.
    gauge->install(0);
    std::vector<std::pair<const char*, const void*>> records = {
        {"Linkage", linkage}, {"ImportTable", importTable}, {"GaugeHeader", gauge}, {"gauge name", gauge->name},
        {"element list head", gauge->elementList}, {"child element list", root->childList},
        {"mouse map", host.registeredMouseList}};
    for (int child = 0; child < FaceChildCount; ++child) records.push_back({"child element", root->childList[child]});
    for (const auto& [name, address] : records) {
        MEMORY_BASIC_INFORMATION page{};
        ASSERT_NE(VirtualQuery(address, &page, sizeof page), 0u) << name;
        // A write-copy page counts as writable as well: a write to it gives the process a private
        // copy.
        const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
        EXPECT_TRUE(page.Protect & writable) << name << ": protection 0x" << std::hex << page.Protect;
    }
    gauge->kill();
}

TEST_F(LoadedGauge, LifecycleForwardsToTheHost) {
    linkage->startup();
    EXPECT_EQ(gauge->install(0x1234), FakeHostResult(33)) << "the result of the last service call";
    // Install: slot 25, then slot 32 to build the mouse map, then slot 33 to register it.
    ASSERT_EQ(host.Slots(), (std::vector<int>{25, 32, 33}));
    EXPECT_EQ(host.calls[0].arguments, (std::vector<uintptr_t>{(uintptr_t)root, 0x1234u}));
    EXPECT_EQ(host.calls[1].arguments[1], (uintptr_t)gauge);
    // The third argument of slot 32 is 4 bytes into the background's image record, not the
    // record's start.
    EXPECT_EQ(host.calls[1].arguments[2], (uintptr_t)&host.backgroundImage.width) << "4 bytes into the image record";
    // Slot 33 registers the very list that slot 32 was given.
    EXPECT_EQ(host.calls[2].arguments[0], host.calls[1].arguments[0]);
    EXPECT_EQ(gauge->generate(7), FakeHostResult(28));
    EXPECT_EQ(host.calls.back().arguments[1], 7u);
    // Cleared, so only the kill's calls remain: unregister (34), then slot 31.
    host.calls.clear();
    EXPECT_EQ(gauge->kill(), FakeHostResult(31));
    EXPECT_EQ(host.Slots(), (std::vector<int>{34, 31}));
    linkage->shutdown();
}

// The host service slots each routine calls, in order, from the gauge routines through the
// callbacks and the mouse routines to the kill; the mouse event with its two words, the variable
// service with the variable each call fetches.
TEST_F(LoadedGauge, EachRoutineCallsItsServiceSlots) {
    // Labels each recorded call by its slot. Slot 36 adds its two words; slot 40 adds the id read
    // at offset 0 of the variable record it was passed, or a note when that record is not in the
    // image.
    auto described = [this] {
        std::vector<std::string> calls;
        for (const FakeHostCall& call : host.calls) {
            std::string text = std::to_string(call.slot);
            if (call.slot == 36 && call.arguments.size() == 2)
                text += " (" + Hex(call.arguments[0]) + ", " + Hex(call.arguments[1]) + ")";
            const void* variable = call.arguments.empty() ? nullptr : reinterpret_cast<const void*>(call.arguments[0]);
            if (call.slot == 40 && call.arguments.size() == 1)
                text += InImage(variable) ? " (variable " + Hex(ReadAt<uint32_t>(variable, 0)) + ")" : " (not a record of the module)";
            calls.push_back(text);
        }
        return calls;
    };
    using Calls = std::vector<std::string>;
    struct Case {
        std::string routine;
        const void* address;  // called only if it lies in the module
        std::function<void()> call;
        Calls slots;
    };
    auto address = [](auto routine) { return reinterpret_cast<const void*>(routine); };
    // The cases run in order on one load: install comes first, so every later routine finds the
    // installed state and the registered map.
    std::vector<Case> cases = {
        {"GaugeInstall", address(gauge->install), [&] { gauge->install(0); }, {"25", "32", "33"}},
        {"GaugeQuery", address(gauge->query), [&] { gauge->query(); }, {"24"}},
        {"GaugeInitialize", address(gauge->initialize), [&] { gauge->initialize(); }, {"26"}},
        {"GaugeUpdate", address(gauge->update), [&] { gauge->update(); }, {"27"}},
        {"GaugeGenerate", address(gauge->generate), [&] { gauge->generate(0); }, {"28"}},
        {"GaugeDraw", address(gauge->draw), [&] { gauge->draw(); }, {"29"}},
        {"BearingCallback", address(Sprite().slots[2].callback), [&] { Sprite().slots[2].callback(0); },
         {"40 (variable 0x47)", "40 (variable 0x48)", "40 (variable 0x56)"}},
    };
    for (int child = AirportNameChild; child < FaceChildCount; ++child)
        cases.push_back({"text callback of child " + std::to_string(child), address(Text(child).callback),
                         [&, child] { Text(child).callback(0, 0); }, {}});
    auto check = [&](const Case& c) {
        if (!InImage(c.address)) {
            ADD_FAILURE() << c.routine << ": " << c.address << " is not a routine of the module";
            return;
        }
        host.calls.clear();
        c.call();
        EXPECT_EQ(described(), c.slots) << c.routine;
    };
    for (const Case& c : cases) check(c);
    ASSERT_NE(host.registeredMouseList, nullptr) << "no mouse map registered";
    // Map indices 2 to 10 are records 3 to 11 in the one-based naming of MouseMapLiterals.
    for (int record = 2; record <= 10; ++record) {  // the hot spots, records 3 to 11
        const MouseRoutine routine = host.registeredMouseList[record].routine;
        check({"mouse routine of record " + std::to_string(record + 1), address(routine), [&] { routine(0, 0); },
               {"36 (0x10000, 0)"}});
    }
    // Kill comes last, because it unregisters the map that the mouse cases used.
    check({"GaugeKill", address(gauge->kill), [&] { gauge->kill(); }, {"34", "31"}});
}

// The mouse map record by record, and each hot spot edge by edge: the pixel just inside each of
// its four edges answers a left click with it, the pixel just outside answers nothing.
// indexAfterClick: WaypointIndex after one click on a fresh load with waypoint 100 selected (the
// region and group those of a fresh load: 0), the effect that tells the nine routines apart.
struct MouseRecordLiteral {
    const char* what;
    int32_t kind, x, y, width, height, cursor;
    uint32_t eventMask;
    double indexAfterClick;
    bool switchesOn;
};
// Records are 44 bytes apart, in this order. Only kind 2 records have a routine and a size. The
// groups open with kind 1, close with kind 3, and the list ends with kind 0.
const MouseRecordLiteral MouseMapLiterals[] = {
    {"record 1, the gauge's group", 1, 0, 0, 0, 0, -1, 0, 0, false},
    {"record 2, the face's group", 1, 0, 0, 125, 109, -1, 0, 0, false},
    {"record 3, power", 2, 4, 89, 22, 19, 5, 0x20000000, 100, true},
    {"record 4, previous region", 2, 28, 92, 7, 11, 2, 0x20000000, 3761, false},
    {"record 5, next region", 2, 42, 92, 7, 11, 1, 0x20000000, 249, false},
    {"record 6, previous group", 2, 51, 92, 7, 11, 2, 0x20000000, 128, false},
    {"record 7, next group", 2, 65, 92, 7, 11, 1, 0x20000000, 5, false},
    {"record 8, one back", 2, 90, 92, 6, 11, 2, 0x20200000, 99, false},
    {"record 9, one forward", 2, 101, 92, 6, 11, 1, 0x20200000, 101, false},
    {"record 10, ten forward", 2, 111, 92, 9, 11, 1, 0x20200000, 110, false},
    {"record 11, ten back", 2, 77, 92, 9, 11, 2, 0x20200000, 90, false},
    {"record 12, closing the face's group", 3, 0, 0, 0, 0, -1, 0, 0, false},
    {"record 13, closing the gauge's group", 3, 0, 0, 0, 0, -1, 0, 0, false},
    {"record 14, the end", 0, 0, 0, 0, 0, -1, 0, 0, false},
};

TEST_F(LoadedGauge, MouseMapRecordByRecordAndEachHotSpotEdgeByEdge) {
    gauge->install(0);
    ASSERT_NE(host.registeredMouseList, nullptr) << "no mouse map registered";
    // Record i is read at byte 44 × i, independent of the size of MouseRect.
    const auto* list = reinterpret_cast<const uint8_t*>(host.registeredMouseList);
    for (size_t i = 0; i < std::size(MouseMapLiterals); ++i) {
        const MouseRecordLiteral& r = MouseMapLiterals[i];
        std::vector<Field> fields = {Word("kind", 0, r.kind), Word("x", 4, r.x), Word("y", 8, r.y),
                                     Word("width", 12, r.width), Word("height", 16, r.height),
                                     Word("cursor", 20, r.cursor), Word("event mask", 28, r.eventMask)};
        fields.push_back(r.kind == 2 ? InModule("mouse routine", 36) : Word("mouse routine, none", 36, 0));
        ExpectRecord(std::string("mouse map ") + r.what, list + 44 * i, 44, fields);
    }
    for (const MouseRecordLiteral& r : MouseMapLiterals) {
        if (r.kind != 2) continue;
        // The literal's index in the table is also the record's index in the map.
        const MouseRect* spot = reinterpret_cast<const MouseRect*>(list + 44 * (&r - MouseMapLiterals));
        // For example, power at x 4, width 22, y 89, height 19 has its middle at 15, 98. Its left
        // edge is checked at 4 (in) and 3 (out), its right edge at 25 (in) and 26 (out).
        const int middleX = r.x + r.width / 2, middleY = r.y + r.height / 2;
        const struct {
            const char* edge;
            int insideX, insideY, outsideX, outsideY;
        } edges[] = {
            {"left", r.x, middleY, r.x - 1, middleY},
            {"right", r.x + r.width - 1, middleY, r.x + r.width, middleY},
            {"top", middleX, r.y, middleX, r.y - 1},
            {"bottom", middleX, r.y + r.height - 1, middleX, r.y + r.height},
        };
        for (const auto& e : edges) {
            // Left click is 0x20000000; the step records' mask 0x20200000 includes that bit, so
            // they answer it too.
            EXPECT_EQ(FindHotSpot(host.registeredMouseList, e.insideX, e.insideY, 0x20000000), spot)
                << r.what << ": the pixel just inside its " << e.edge << " edge, " << e.insideX << "," << e.insideY;
            EXPECT_EQ(FindHotSpot(host.registeredMouseList, e.outsideX, e.outsideY, 0x20000000), nullptr)
                << r.what << ": the pixel just outside its " << e.edge << " edge, " << e.outsideX << "," << e.outsideY;
        }
    }
    gauge->kill();
}

TEST_F(LoadedGauge, EachHotSpotCallsItsOwnRoutine) {
    // Every hot spot gets a fresh load, so its one click is measured from the same state and never
    // adds to an earlier one.
    for (size_t i = 0; i < std::size(MouseMapLiterals); ++i) {
        const MouseRecordLiteral& r = MouseMapLiterals[i];
        if (r.kind != 2) continue;
        ASSERT_NO_FATAL_FAILURE(Reload());
        gauge->install(0);
        ASSERT_NE(host.registeredMouseList, nullptr) << "no mouse map registered";
        const MouseRect& spot = host.registeredMouseList[i];
        ASSERT_TRUE(InImage(reinterpret_cast<const void*>(spot.routine))) << r.what << ": its routine";
        ASSERT_TRUE(InImage(reinterpret_cast<const void*>(Text(AirportNameChild).callback))) << "the airport name's callback";
        void* name = root->childList[AirportNameChild];
        const double start = 100;
        // Offset 72 is the airport name's first source variable value, here written as the
        // selection, 100.
        std::memcpy(static_cast<uint8_t*>(name) + 72, &start, sizeof start);  // WaypointIndex
        spot.routine(0, 0);
        // Runs after the click, so the name's flags show the power state the click left behind.
        Text(AirportNameChild).callback(0, 0);  // shows or hides the name by the power switch
        EXPECT_EQ(ReadAt<double>(name, 72), r.indexAfterClick) << r.what << ": WaypointIndex after one click from 100";
        // Bit 0x40000000 of the flags at offset 48 set means hidden. Only power leaves the name
        // shown; the other spots leave a fresh load switched off.
        EXPECT_EQ((ReadAt<uint32_t>(name, 48) & 0x40000000) == 0, r.switchesOn)
            << r.what << ": the name " << (r.switchesOn ? "hidden" : "shown") << " after one click on a fresh load";
        gauge->kill();
    }
}

TEST_F(LoadedGauge, SessionOfClicksAndRefreshes) {
    gauge->install(0);
    // The longitude is built from a table value scaled by HostLongitudePerTableUnit and offset by
    // HostLongitudeTurn.
    const double seattleLatitude = 5273031, seattleLongitude = -1459206943.0 * HostLongitudePerTableUnit + HostLongitudeTurn;
    // Refreshed while the power is still off: every child is hidden, yet the name buffer is still
    // filled.
    Refresh(seattleLatitude, seattleLongitude);
    for (int child = 0; child < FaceChildCount; ++child)
        EXPECT_TRUE(root->childList[child]->flags & HiddenFlag) << "child " << child << " hidden while off";
    EXPECT_STREQ(Text(AirportNameChild).textBuffer, "Campbell River");

    // 10, 95 lies inside power, which spans x 4 to 25 and y 89 to 107.
    Click(10, 95);  // power
    EXPECT_EQ(host.calls.back().slot, 36);
    EXPECT_EQ(host.calls.back().arguments[0], 0x10000u);
    // 103, 95 lies inside one forward, which spans x 101 to 106 and y 92 to 102.
    Click(103, 95);  // one forward
    Refresh(seattleLatitude, seattleLongitude);
    EXPECT_STREQ(Text(AirportNameChild).textBuffer, "Comox");
    EXPECT_STREQ(Text(RegionChild).textBuffer, "NORAM NW");
    EXPECT_STREQ(Text(WaypointNumberChild).textBuffer, "WP    2");
    EXPECT_STREQ(Text(StateCountryChild).textBuffer, "CANADA        ");
    // Switched on, the flags are back to the values the records hold at load: 0x7 for the needle
    // and 0x6 for the texts.
    EXPECT_EQ(root->childList[NeedleChild]->flags, 0x7u);
    for (int child = AirportNameChild; child < FaceChildCount; ++child)
        EXPECT_EQ(root->childList[child]->flags, 0x6u) << "child " << child;

    // Selection 214 shows as "WP  215": the waypoint number shown is one more than the selection.
    Text(AirportNameChild).sourceVariables[0].value = 214;  // select Seattle-Tacoma, where the aircraft stands
    // The host is given the same position, so the variables the bearing callback fetches agree
    // with the source variables the text callbacks read.
    host.variableValues[0x47] = seattleLatitude;
    host.variableValues[0x48] = seattleLongitude;
    Refresh(seattleLatitude, seattleLongitude);
    EXPECT_STREQ(Text(AirportNameChild).textBuffer, "Seattle-Tacoma");
    EXPECT_STREQ(Text(2).textBuffer, "  0.0 NM");
    EXPECT_STREQ(Text(WaypointNumberChild).textBuffer, "WP  215");
    gauge->kill();
}

TEST_F(LoadedGauge, ReadoutsAreTheIeeeReferenceWhateverControlWordTheHostLeaves) {
    gauge->install(0);
    // For each sweep point, the lambda sets the selection, the host's three variables and the
    // distance text's source variables. It then runs the distance and bearing callbacks and
    // returns their readout for comparison.
    ExpectIeeeResultsUnderEveryControlWord([this](const SweepPoint& point) {
        Text(AirportNameChild).sourceVariables[0].value = point.row;  // the selection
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
    // The NaN reaches the routines through slot 40, so they raise the invalid flag, which under
    // the unmasked words must not be left pending.
    host.variableValues[0x47] = std::numeric_limits<double>::quiet_NaN();  // raises the invalid flag inside
    // The twelve masked words first, then the two unmasked ones.
    for (const X87Setting& setting : EveryX87Setting()) {
        auto expectHandedBack = [&](const std::string& routine, auto call) {
            const HandedBack back = CallWithControlWord(setting.word, call);
            EXPECT_EQ(back.word, setting.word) << routine << ", " << setting.name;
            EXPECT_EQ(back.pending, 0) << routine << ", " << setting.name;
        };
        expectHandedBack("bearing callback", [&] { Sprite().slots[2].callback(0); });
        for (int child = AirportNameChild; child < FaceChildCount; ++child)
            expectHandedBack("text callback " + std::to_string(child), [&] { Text(child).callback(0, 0); });
        // Walks the registered map up to its end record; the group records carry no routine and
        // are skipped.
        for (const MouseRect* spot = host.registeredMouseList; spot->kind != MouseListEnd; ++spot)
            if (spot->routine != nullptr)
                expectHandedBack("mouse routine", [&] { spot->routine(0, 0); });
    }
    gauge->kill();
}

// The three bitmaps under the ids the host asks for; a missing one fails by its id.
TEST_F(LoadedGauge, BitmapsUnderTheirResourceIds) {
    const struct {
        uint16_t id;
        const char* what;
    } bitmaps[] = {{0x1000, "background"}, {0x3000, "needle texture"}, {0x3003, "dial window"}};
    std::vector<Dib> found;
    for (const auto& bitmap : bitmaps) {
        HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(bitmap.id), MAKEINTRESOURCEA(2));  // RT_BITMAP
        const void* bytes = resource != nullptr ? LockResource(LoadResource(module, resource)) : nullptr;
        if (bytes == nullptr) {
            ADD_FAILURE() << "no bitmap resource " << Hex(bitmap.id) << " (" << bitmap.what << ")";
            continue;
        }
        found.push_back(Dib{static_cast<const uint8_t*>(bytes)});
    }
    // The bitmaps are compared only when all three were found; a missing one has already been
    // reported by its id.
    if (found.size() == std::size(bitmaps)) ExpectFaceBitmaps(found[0], found[1], found[2]);
}

// The version block read node by node: the fixed file information's version words, the one
// string table's language and code page, each string under its own key, and the translation.
TEST_F(LoadedGauge, VersionBlockKeyByKey) {
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));  // RT_VERSION
    ASSERT_NE(resource, nullptr) << "no version resource (id 1)";
    const auto* block = static_cast<const uint8_t*>(LockResource(LoadResource(module, resource)));
    ASSERT_NE(block, nullptr) << "the version resource's bytes";
    std::string problem;
    // The block is parsed from offset 0, bounded by SizeofResource; an empty problem means the
    // layout could be read.
    const VersionNode info = ReadVersionNode(block, SizeofResource(module, resource), 0, problem);
    ASSERT_EQ(problem, "") << "the version block's layout";
    EXPECT_EQ(info.key, "VS_VERSION_INFO");

    // 52 bytes is the size of VS_FIXEDFILEINFO: thirteen 32-bit words.
    ASSERT_EQ(info.bytes.size(), 52u) << "VS_FIXEDFILEINFO";
    const struct {
        const char* word;
        int offset;
        uint32_t value;
    } fixed[] = {
        {"signature", 0, 0xFEEF04BD},
        {"file version, high word (1.0)", 8, 0x00010000},
        {"file version, low word (.0.0)", 12, 0},
        {"product version, high word (1.0)", 16, 0x00010000},
        {"product version, low word (.0.0)", 20, 0},
    };
    for (const auto& f : fixed) EXPECT_EQ(Hex(ReadAt<uint32_t>(info.bytes.data(), f.offset)), Hex(f.value)) << f.word;

    const VersionNode* strings = info.Child("StringFileInfo");
    ASSERT_NE(strings, nullptr) << "no StringFileInfo";
    ASSERT_EQ(strings->children.size(), 1u) << "string tables: one, for one language and code page";
    const VersionNode& table = strings->children[0];
    // The key is the language and the code page as eight hex digits.
    EXPECT_EQ(table.key, "040904B0") << "the string table: United States English (0409), Unicode (04B0)";
    const std::map<std::string, std::string> expected = {
        {"FileDescription", "Flight Simulator 98 Gauge"},
        {"FileVersion", "1.0.0.0"},
        {"ProductName", "quorin"},
        {"ProductVersion", "1.0.0.0"},
    };
    std::map<std::string, std::string> values;
    for (const VersionNode& string : table.children) {
        EXPECT_EQ(string.type, 1) << string.key << ": a text";
        // emplace fails on a key already present, which flags a string that appears twice.
        EXPECT_TRUE(values.emplace(string.key, string.text).second) << string.key << " twice";
    }
    for (const auto& [key, value] : expected) {
        const auto found = values.find(key);
        if (found == values.end()) {
            ADD_FAILURE() << "no string " << key;
            continue;
        }
        EXPECT_EQ(found->second, value) << "the value under " << key;
    }
    // The reverse check: a key that expected lacks is reported along with its value.
    for (const auto& [key, value] : values)
        EXPECT_TRUE(expected.count(key)) << "a string the block should not have: " << key << " = " << value;

    const VersionNode* variables = info.Child("VarFileInfo");
    ASSERT_NE(variables, nullptr) << "no VarFileInfo";
    const VersionNode* translation = variables->Child("Translation");
    ASSERT_NE(translation, nullptr) << "no Translation";
    ASSERT_EQ(translation->bytes.size(), 4u) << "Translation: one language and code page";
    EXPECT_EQ(ReadAt<uint16_t>(translation->bytes.data(), 0), 0x0409) << "Translation's language";
    // 1200 is 0x04B0, the code page in the string table's key.
    EXPECT_EQ(ReadAt<uint16_t>(translation->bytes.data(), 2), 1200) << "Translation's code page";
}

}  // namespace
