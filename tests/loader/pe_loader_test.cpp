// The loader that carries quorin.gau into the Linux test programs, checked on the real module: a
// loaded copy differs from the file only in each word the file's relocation table names, moved by
// the load offset, and in its bound imports; each section gets the access its characteristics give, it loads where it is told to, and each way an image
// can be altered beyond what the loader handles is refused with its reason.
// Reads: the module file TestedGauge() names. Writes: altered copies in memory, loaded and refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "pe_image.h"
#include "pe_loader.h"
#include "tests/windows/tested_gauge.h"

namespace {

// Reads the whole module file as bytes; a missing file gives an empty vector, which the first test
// asserts against.
std::vector<uint8_t> ModuleFile() {
    std::ifstream in(TestedGauge(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file offset of an image address, through the section that holds it.
uint32_t FileOffset(const std::vector<uint8_t>& file, uint32_t rva) {
    // Only the raw part of each section maps to the file; an address in the headers or in a
    // section's zero-filled tail fails the test and returns 0.
    const IMAGE_SECTION_HEADER* sections = SectionHeaders(file.data());
    for (int i = 0; i < NtHeaders(file.data()).FileHeader.NumberOfSections; ++i)
        if (rva >= sections[i].VirtualAddress && rva - sections[i].VirtualAddress < sections[i].SizeOfRawData)
            return sections[i].PointerToRawData + (rva - sections[i].VirtualAddress);
    ADD_FAILURE() << "no section holds " << std::hex << rva;
    return 0;
}

// A writable record at a file offset, used to alter copies; like the loader's At, it checks no
// bounds.
template <typename Record>
Record& In(std::vector<uint8_t>& file, uint32_t offset) {
    return *reinterpret_cast<Record*>(file.data() + offset);
}

// The file's PE headers, writable, found through e_lfanew the same way NtHeaders finds them.
IMAGE_NT_HEADERS32& Headers(std::vector<uint8_t>& file) {
    return In<IMAGE_NT_HEADERS32>(file, In<IMAGE_DOS_HEADER>(file, 0).e_lfanew);
}

IMAGE_DATA_DIRECTORY& Directory(std::vector<uint8_t>& file, int entry) {
    return Headers(file).OptionalHeader.DataDirectory[entry];
}

// The first import descriptor, found by mapping the import directory's address to its file offset.
IMAGE_IMPORT_DESCRIPTOR& FirstImport(std::vector<uint8_t>& file) {
    return In<IMAGE_IMPORT_DESCRIPTOR>(file, FileOffset(file, Directory(file, IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress));
}

// Copies exactly bytes.size() bytes and adds no terminator, so a caller that needs the text to end
// puts the terminator into the string.
void Overwrite(std::vector<uint8_t>& file, uint32_t offset, const std::string& bytes) {
    std::memcpy(file.data() + offset, bytes.data(), bytes.size());
}

// A section name fills 8 bytes and need not be terminated, so strnlen bounds it.
std::string SectionName(const IMAGE_SECTION_HEADER& section) {
    const auto* name = reinterpret_cast<const char*>(section.Name);
    return std::string(name, strnlen(name, sizeof section.Name));
}

// The image address of each 32-bit word the file's relocation table names (its HIGHLOW entries),
// read from the file here rather than through the loader's own reading of the table, so that a
// mistake there cannot cancel itself out.
std::vector<uint32_t> RelocatedWords(const std::vector<uint8_t>& file) {
    const IMAGE_DATA_DIRECTORY table = NtHeaders(file.data()).OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC];
    std::vector<uint32_t> words;
    for (uint32_t offset = 0; offset < table.Size;) {
        IMAGE_BASE_RELOCATION block;
        // Each block and entry is copied out with memcpy through FileOffset, so the table is read
        // through the file's own layout without unaligned reads.
        std::memcpy(&block, file.data() + FileOffset(file, table.VirtualAddress + offset), sizeof block);
        // The same block checks RelocateImage makes; a bad block fails the test and yields no
        // words.
        if (block.SizeOfBlock < sizeof block || block.SizeOfBlock % 2 != 0 || block.SizeOfBlock > table.Size - offset) {
            ADD_FAILURE() << "a relocation block of " << block.SizeOfBlock << " bytes at " << offset;
            return {};
        }
        for (uint32_t at = sizeof block; at < block.SizeOfBlock; at += sizeof(uint16_t)) {
            uint16_t entry;
            std::memcpy(&entry, file.data() + FileOffset(file, table.VirtualAddress + offset + at), sizeof entry);
            // An entry type other than HIGHLOW or ABSOLUTE fails the test here, since the loader
            // would refuse it too.
            if (entry >> 12 == IMAGE_REL_BASED_HIGHLOW) words.push_back(block.VirtualAddress + (entry & 0xFFF));
            else if (entry >> 12 != IMAGE_REL_BASED_ABSOLUTE) ADD_FAILURE() << "relocation entry " << std::hex << entry;
        }
        offset += block.SizeOfBlock;
    }
    return words;
}

// The loaded image's bytes with each import address table entry put back to the lookup table's
// entry it was bound from.
std::vector<uint8_t> UnboundCopy(const uint8_t* image) {
    // Copies SizeOfImage bytes, then walks the descriptors until FirstThunk is zero, restoring
    // each address table slot from the lookup table at the same index; the comparison with the
    // file then needs the file's address table to repeat its lookup table.
    std::vector<uint8_t> copy(image, image + NtHeaders(image).OptionalHeader.SizeOfImage);
    const uint32_t imports = NtHeaders(image).OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(copy.data() + imports); d->FirstThunk != 0; ++d) {
        auto* bound = reinterpret_cast<uint32_t*>(copy.data() + d->FirstThunk);
        const auto* lookup = reinterpret_cast<const uint32_t*>(copy.data() + d->OriginalFirstThunk);
        for (int i = 0; lookup[i] != 0; ++i) bound[i] = lookup[i];
    }
    return copy;
}

// Twelve bytes hold "0x", eight hexadecimal digits and the terminator.
std::string Hex(uint32_t number) {
    char text[12];
    std::snprintf(text, sizeof text, "0x%x", number);
    return text;
}

// Where two runs of bytes first differ, for the message of a failed comparison.
std::string FirstDifference(const uint8_t* loaded, const uint8_t* file, uint32_t size) {
    for (uint32_t at = 0; at < size; ++at)
        if (loaded[at] != file[at]) return "first at +" + Hex(at) + ": loaded " + Hex(loaded[at]) + ", file " + Hex(file[at]);
    return "none";
}

TEST(PeLoader, ALoadedCopyDiffersFromTheFileOnlyInItsRelocatedWordsAndBindings) {
    const std::vector<uint8_t> file = ModuleFile();
    ASSERT_FALSE(file.empty()) << TestedGauge();
    const std::vector<uint32_t> relocated = RelocatedWords(file);
    // With more than 100 words to check, a loader that applied no relocations would show many
    // wrong words rather than passing by chance.
    ASSERT_GT(relocated.size(), 100u) << "the module's code and records name their addresses";
    // The placement is restored right after the load, so the tests that follow get whatever was in
    // force before.
    const Placement before = SetPlacement(Placement::AwayFromPreferredBase);
    HMODULE module = LoadLibraryFromMemory(file, "copy");
    SetPlacement(before);
    ASSERT_NE(module, nullptr) << LastRefusal();
    const auto* image = reinterpret_cast<const uint8_t*>(module);
    const uint32_t preferred = NtHeaders(file.data()).OptionalHeader.ImageBase;
    // The load offset as an unsigned difference: a load below the preferred base wraps, just as
    // the loader's modulo-2^32 addition does.
    const uint32_t delta = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(image)) - preferred;
    EXPECT_NE(delta, 0u) << "loaded away from the preferred base, so the relocations were applied";

    // Each relocated word moved by exactly delta; put back, it leaves the file's bytes to compare.
    std::vector<uint8_t> copy = UnboundCopy(image);
    std::string wrong;
    size_t wrongCount = 0;
    // Counts every word that moved by anything other than delta but reports only the first five;
    // each word is then reset to the file's value, so the byte comparisons below see only the
    // other changes.
    for (const uint32_t rva : relocated) {
        ASSERT_LE(rva, copy.size() - sizeof(uint32_t)) << "a relocation outside the image";
        uint32_t loaded, original;
        std::memcpy(&loaded, copy.data() + rva, sizeof loaded);
        std::memcpy(&original, file.data() + FileOffset(file, rva), sizeof original);
        if (loaded - original != delta && ++wrongCount <= 5)
            wrong += "\n  at " + Hex(rva) + ": file " + Hex(original) + ", loaded " + Hex(loaded);
        std::memcpy(copy.data() + rva, &original, sizeof original);
    }
    EXPECT_EQ(wrongCount, 0u) << "relocated words that did not move by the load offset " << Hex(delta) << ", of "
                              << relocated.size() << wrong;

    // With relocations and bindings undone, the headers must match the file byte for byte.
    const uint32_t headerSize = NtHeaders(file.data()).OptionalHeader.SizeOfHeaders;
    EXPECT_EQ(std::memcmp(copy.data(), file.data(), headerSize), 0)
        << "headers: " << FirstDifference(copy.data(), file.data(), headerSize);
    const IMAGE_SECTION_HEADER* sections = SectionHeaders(file.data());
    for (int i = 0; i < NtHeaders(file.data()).FileHeader.NumberOfSections; ++i) {
        const IMAGE_SECTION_HEADER& section = sections[i];
        const std::string name = SectionName(section);
        // Only the part of a section held in both the file and the image is compared; a
        // VirtualSize of zero gives 0, so nothing is compared for such a section.
        const uint32_t raw = std::min(section.SizeOfRawData, section.VirtualSize);
        const uint8_t* loaded = copy.data() + section.VirtualAddress;
        const uint8_t* original = file.data() + section.PointerToRawData;
        EXPECT_EQ(std::memcmp(loaded, original, raw), 0)
            << "section " << name << ", beyond its relocated words: " << FirstDifference(loaded, original, raw);
        // From the end of the raw data up to VirtualSize the loader must leave zeroes.
        for (uint32_t at = raw; at < section.VirtualSize; ++at)
            ASSERT_EQ(copy[section.VirtualAddress + at], 0) << "section " << name << " past its raw data, at " << at;
    }
    EXPECT_TRUE(FreeLibrary(module));
}

// Loads twice under names differing only in case and expects the same handle both times; the first
// FreeLibrary must leave the module loaded and the second must unload it. The base check assumes
// the preferred range is free.
TEST(PeLoader, LoadsAtThePreferredBaseWhenAskedAndCountsItsLoads) {
    const std::vector<uint8_t> file = ModuleFile();
    const Placement before = SetPlacement(Placement::PreferredBase);
    HMODULE module = LoadLibraryFromMemory(file, "at its base");
    SetPlacement(before);
    ASSERT_NE(module, nullptr) << LastRefusal();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(module), NtHeaders(file.data()).OptionalHeader.ImageBase);
    EXPECT_EQ(LoadLibraryFromMemory(file, "AT ITS BASE"), module) << "the same module, by a name in another case";
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleA("at its base"), module) << "still loaded once more";
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleA("at its base"), nullptr);
}

// A write into a read-only section, or a jump into a data section, faults as on Windows.
TEST(PeLoaderDeathTest, EachSectionHasTheAccessItsCharacteristicsGive) {
    // Each EXPECT_DEATH then runs its statement in a child that re-executes the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HMODULE module = LoadLibraryA(TestedGauge());
    ASSERT_NE(module, nullptr);
    auto* image = reinterpret_cast<uint8_t*>(module);
    const IMAGE_SECTION_HEADER* sections = SectionHeaders(image);
    for (int i = 0; i < NtHeaders(image).FileHeader.NumberOfSections; ++i) {
        const std::string name = SectionName(sections[i]);
        // volatile keeps the compiler from dropping the self-assignment and the writes below, so
        // each one really touches the page.
        volatile uint8_t* start = image + sections[i].VirtualAddress;
        if (sections[i].Characteristics & IMAGE_SCN_MEM_WRITE) {
            start[0] = start[0];  // writable: no fault
        } else {
            // The write must fault in the child, so 0xC3 is never stored in this process.
            EXPECT_DEATH(start[0] = 0xC3, "") << "a write into " << name;
        }
        // Only sections whose names start with .data are tried for execution: a ret is planted and
        // called, which must fault because the page is not executable, and the byte is put back
        // afterwards.
        if (name.starts_with(".data")) {
            const uint8_t before = start[0];
            start[0] = 0xC3;  // ret
            EXPECT_DEATH(reinterpret_cast<void (*)()>(const_cast<uint8_t*>(start))(), "") << "a call into " << name;
            start[0] = before;
        }
    }
    EXPECT_TRUE(FreeLibrary(module));
}

// One way to spoil the module file, paired with a piece of the refusal text the loader must give
// for it.
struct Alteration {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> alter;
    const char* refusal;  // a part of the reason given
};

// Covers the header, layout, TLS, entry-point, relocation and import checks and an entry routine
// that returns zero; numbers in the expected texts appear as Refusal prints them, in hexadecimal.
const Alteration Alterations[] = {
    {"no MZ signature", [](auto& f) { f[1] = 'X'; }, "not an MZ executable"},
    {"PE header offset past the end", [](auto& f) { In<IMAGE_DOS_HEADER>(f, 0).e_lfanew = static_cast<LONG>(f.size()); },
     "lies outside the file"},
    {"no PE signature", [](auto& f) { Headers(f).Signature = 0x4550 + 0x10000; }, "no PE signature"},
    {"a 64-bit image", [](auto& f) { Headers(f).OptionalHeader.Magic = IMAGE_NT_OPTIONAL_HDR64_MAGIC; },
     "not a 32-bit i386 image"},
    {"an x86-64 machine", [](auto& f) { Headers(f).FileHeader.Machine = 0x8664; }, "not a 32-bit i386 image"},
    {"not a DLL", [](auto& f) { Headers(f).FileHeader.Characteristics &= ~IMAGE_FILE_DLL; }, "not a DLL"},
    {"a cut optional header", [](auto& f) { Headers(f).FileHeader.SizeOfOptionalHeader = 96; }, "not a whole PE32"},
    {"sections aligned below a page", [](auto& f) { Headers(f).OptionalHeader.SectionAlignment = 0x200; },
     "pages are needed"},
    {"a file cut short", [](auto& f) { f.resize(f.size() / 2); }, "lies outside the file"},
    {"an image too small for its sections", [](auto& f) { Headers(f).OptionalHeader.SizeOfImage = 0x3000; },
     "lies outside the image"},
    {"a TLS directory", [](auto& f) { Directory(f, IMAGE_DIRECTORY_ENTRY_TLS) = {0x3000, 24}; }, "a TLS directory"},
    {"an entry point outside the image", [](auto& f) { Headers(f).OptionalHeader.AddressOfEntryPoint = 0x7FFFFFFF; },
     "the entry point"},
    {"a relocation of type DIR64",
     [](auto& f) {
         const uint32_t block = FileOffset(f, Directory(f, IMAGE_DIRECTORY_ENTRY_BASERELOC).VirtualAddress);
         // The WORD at block+8 is the first entry after the 8-byte block header; its type becomes
         // 10 with the offset kept, which the loader prints as 0xa.
         In<WORD>(f, block + 8) = static_cast<WORD>((10 << 12) | (In<WORD>(f, block + 8) & 0xFFF));
     },
     "relocation type 0xa"},
    {"a relocation block of 3 bytes",
     [](auto& f) {
         // 3 is smaller than the 8-byte block header, so the first block is refused.
         In<IMAGE_BASE_RELOCATION>(f, FileOffset(f, Directory(f, IMAGE_DIRECTORY_ENTRY_BASERELOC).VirtualAddress)).SizeOfBlock = 3;
     },
     "a relocation block of 0x3 bytes"},
    {"the relocations left out", [](auto& f) { Directory(f, IMAGE_DIRECTORY_ENTRY_BASERELOC) = {0, 0}; },
     "no relocations"},
    {"an import from another DLL", [](auto& f) { Overwrite(f, FileOffset(f, FirstImport(f).Name), std::string("GDI32.dll", 10)); },
     "GDI32.dll!wsprintfA is not offered"},
    {"an import of another function",
     [](auto& f) {
         // The first lookup entry is the rva of a hint and name; +2 skips the hint, and wsprintfW
         // is as long as wsprintfA, so the old terminator stays in place.
         const uint32_t entry = In<uint32_t>(f, FileOffset(f, FirstImport(f).OriginalFirstThunk));
         Overwrite(f, FileOffset(f, entry + 2), "wsprintfW");
     },
     "USER32.dll!wsprintfW is not offered"},
    {"an import by ordinal",
     [](auto& f) { In<uint32_t>(f, FileOffset(f, FirstImport(f).OriginalFirstThunk)) = IMAGE_ORDINAL_FLAG32 | 5; },
     "an import by ordinal (0x5)"},
    {"an entry routine that refuses",  // xor eax, eax; ret 12
     [](auto& f) { Overwrite(f, FileOffset(f, Headers(f).OptionalHeader.AddressOfEntryPoint), "\x31\xC0\xC2\x0C\x00"); },
     "its entry routine refused"},
};

// Loaded away from the preferred base, where an image without relocations cannot go.
TEST(PeLoader, RefusesEachAlteredImageWithItsReason) {
    const std::vector<uint8_t> file = ModuleFile();
    const Placement before = SetPlacement(Placement::AwayFromPreferredBase);
    // Each alteration works on a fresh copy, loaded under its own name so the GetModuleHandleA
    // check looks for exactly that load; a copy that did load is freed so it cannot affect the
    // next.
    for (const Alteration& alteration : Alterations) {
        std::vector<uint8_t> altered = file;
        alteration.alter(altered);
        // Stops on an alteration that wrote the value already there, since its refusal check would
        // then test nothing.
        ASSERT_NE(altered, file) << alteration.name << ": the alteration changed nothing";
        const HMODULE module = LoadLibraryFromMemory(altered, alteration.name);
        EXPECT_EQ(module, nullptr) << alteration.name << ": loaded";
        EXPECT_NE(LastRefusal().find(alteration.refusal), std::string::npos)
            << alteration.name << ": refused with '" << LastRefusal() << "', expected '" << alteration.refusal << "'";
        EXPECT_NE(GetLastError(), 0u) << alteration.name;
        EXPECT_EQ(GetModuleHandleA(alteration.name), nullptr) << alteration.name << ": left loaded";
        if (module != nullptr) FreeLibrary(module);
    }
    SetPlacement(before);
}

// GetProcAddress must match names exactly and must not resolve an ordinal made with
// MAKEINTRESOURCEA.
TEST(PeLoader, FindsExportsByNameOnly) {
    HMODULE module = LoadLibraryA(TestedGauge());
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "Linkage"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "linkage"), nullptr) << "names are compared exactly";
    EXPECT_EQ(GetProcAddress(module, "GaugeHeader"), nullptr) << "not exported";
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(1)), nullptr) << "by ordinal";
    EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
