// The checks, mapping, relocation, binding and look-ups of tests/loader/pe_image.h. Every offset
// read from the file is checked against the file's or the image's size before it is followed.
#include "pe_image.h"

namespace {

// Section alignment and image base must both be multiples of this, so each section starts on its
// own page and can be given its own protection.
constexpr uint32_t PageSize = 0x1000;

// Reads a record in place at offset, with no bounds or alignment check of its own; each caller
// checks the offset first.
template <typename Record>
const Record& At(const uint8_t* bytes, uint32_t offset) {
    return *reinterpret_cast<const Record*>(bytes + offset);
}

// An exact, case-sensitive comparison of two terminated texts; a prefix of the other is not equal.
bool Equal(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

// first + length <= limit, without overflowing.
bool Within(uint32_t first, uint32_t length, uint32_t limit) { return first <= limit && length <= limit - first; }

uint32_t Larger(uint32_t a, uint32_t b) { return a > b ? a : b; }

// Reads the data directory from the image's own headers, which MapImageFile copied there from the
// file.
const IMAGE_DATA_DIRECTORY& Directory(const uint8_t* image, int entry) {
    return NtHeaders(image).OptionalHeader.DataDirectory[entry];
}

// The text at rva if its terminator lies inside the image, else null.
const char* TextAt(const uint8_t* image, uint32_t rva) {
    // The scan stops at SizeOfImage, so an rva at or past the end, or text with no terminator
    // before it, gives null.
    const uint32_t size = NtHeaders(image).OptionalHeader.SizeOfImage;
    for (uint32_t end = rva; end < size; ++end)
        if (image[end] == '\0') return reinterpret_cast<const char*>(image + rva);
    return nullptr;
}

// Requires sections in ascending, non-overlapping order after the headers: nextFree starts at
// SizeOfHeaders and moves to each section's end. For example, with alignment 0x1000 and a section
// at 0x1000 of 0x2345 bytes, the next one must start at 0x4000 or later.
bool CheckSections(const uint8_t* file, size_t size, Refusal& refusal) {
    const IMAGE_OPTIONAL_HEADER32& optional = NtHeaders(file).OptionalHeader;
    const IMAGE_SECTION_HEADER* sections = SectionHeaders(file);
    uint32_t nextFree = optional.SizeOfHeaders;
    for (int i = 0; i < NtHeaders(file).FileHeader.NumberOfSections; ++i) {
        const IMAGE_SECTION_HEADER& section = sections[i];
        // The larger of the two sizes, so neither the copied raw data nor the zero-filled tail can
        // pass SizeOfImage or reach into the next section.
        const uint32_t extent = Larger(section.VirtualSize, section.SizeOfRawData);
        if (section.VirtualAddress % optional.SectionAlignment != 0 || section.VirtualAddress < nextFree ||
            !Within(section.VirtualAddress, extent, optional.SizeOfImage)) {
            refusal << "section " << static_cast<uint32_t>(i) << " at " << section.VirtualAddress
                    << " is misaligned, overlaps another or lies outside the image";
            return false;
        }
        // A section with no raw data has only zeroes in the image, so its file pointer is never
        // followed and is not checked.
        if (section.SizeOfRawData != 0 && !Within(section.PointerToRawData, section.SizeOfRawData, size)) {
            refusal << "the raw data of section " << static_cast<uint32_t>(i) << " lies outside the file";
            return false;
        }
        nextFree = section.VirtualAddress + extent;
    }
    return true;
}

// An address of zero marks an unused directory. A used one must lie among the NumberOfRvaAndSizes
// entries the header declares and fit inside the image, so later look-ups need only check offsets
// within it.
bool CheckDirectories(const uint8_t* file, Refusal& refusal) {
    const IMAGE_OPTIONAL_HEADER32& optional = NtHeaders(file).OptionalHeader;
    for (uint32_t entry = 0; entry < IMAGE_NUMBEROF_DIRECTORY_ENTRIES; ++entry) {
        const IMAGE_DATA_DIRECTORY& directory = optional.DataDirectory[entry];
        if (directory.VirtualAddress == 0) continue;
        if (entry >= optional.NumberOfRvaAndSizes || !Within(directory.VirtualAddress, directory.Size, optional.SizeOfImage)) {
            refusal << "data directory " << entry << " lies outside the image";
            return false;
        }
    }
    // Refused even when well placed, because nothing here sets up thread-local storage or runs its
    // callbacks.
    if (optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS].VirtualAddress != 0) {
        refusal << "a TLS directory: thread-local storage and its callbacks are not handled";
        return false;
    }
    return true;
}

}  // namespace

// Appends while leaving room for the terminator: text past 199 characters is dropped without
// notice, and text stays terminated after each call.
Refusal& Refusal::operator<<(const char* words) {
    while (*words != '\0' && length < static_cast<int>(sizeof text) - 1) text[length++] = *words++;
    text[length] = '\0';
    return *this;
}

// Leading zero digits are skipped until the first nonzero one, and shift 0 always writes a digit,
// so 0 gives "0x0", 3 gives "0x3" and 193 gives "0xc1". Eleven bytes hold "0x", eight digits and
// the terminator.
Refusal& Refusal::operator<<(uint32_t number) {
    char digits[11] = "0x";
    int count = 2;
    for (int shift = 28; shift >= 0; shift -= 4)
        if (const uint32_t digit = (number >> shift) & 0xF; digit != 0 || count > 2 || shift == 0)
            digits[count++] = "0123456789abcdef"[digit];
    digits[count] = '\0';
    return *this << digits;
}

// Follows e_lfanew from the DOS header without checking it, so the result is only meaningful for a
// file that passed CheckImageFile or an image mapped from one.
const IMAGE_NT_HEADERS32& NtHeaders(const uint8_t* fileOrImage) {
    return At<IMAGE_NT_HEADERS32>(fileOrImage, At<IMAGE_DOS_HEADER>(fileOrImage, 0).e_lfanew);
}

// The section table starts after the optional header's declared size, not after
// sizeof(IMAGE_OPTIONAL_HEADER32), so a larger declared header still leads to the right table.
const IMAGE_SECTION_HEADER* SectionHeaders(const uint8_t* fileOrImage) {
    const IMAGE_NT_HEADERS32& headers = NtHeaders(fileOrImage);
    const auto* optional = reinterpret_cast<const uint8_t*>(&headers.OptionalHeader);
    return reinterpret_cast<const IMAGE_SECTION_HEADER*>(optional + headers.FileHeader.SizeOfOptionalHeader);
}

// Each check reads only what the checks before it have shown to lie inside the file, so their
// order matters.
bool CheckImageFile(const uint8_t* file, size_t size, Refusal& refusal) {
    if (size < sizeof(IMAGE_DOS_HEADER) || At<IMAGE_DOS_HEADER>(file, 0).e_magic != IMAGE_DOS_SIGNATURE) {
        refusal << "not an MZ executable";
        return false;
    }
    const LONG ntOffset = At<IMAGE_DOS_HEADER>(file, 0).e_lfanew;
    // The lower bound keeps the PE header clear of the DOS header and turns away a negative
    // offset; the upper one covers the signature, the file header and Magic, the fields read
    // before the whole header is known to fit.
    if (ntOffset < static_cast<LONG>(sizeof(IMAGE_DOS_HEADER)) ||
        !Within(static_cast<uint32_t>(ntOffset), sizeof(uint32_t) + sizeof(IMAGE_FILE_HEADER) + sizeof(WORD), size)) {
        refusal << "the PE header's offset " << static_cast<uint32_t>(ntOffset) << " lies outside the file";
        return false;
    }
    const IMAGE_NT_HEADERS32& headers = NtHeaders(file);
    if (headers.Signature != IMAGE_NT_SIGNATURE) {
        refusal << "no PE signature";
        return false;
    }
    // Either a 64-bit Magic or a machine other than i386 leads here, and the refusal prints both
    // values.
    if (headers.OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC || headers.FileHeader.Machine != IMAGE_FILE_MACHINE_I386) {
        refusal << "not a 32-bit i386 image (machine " << headers.FileHeader.Machine << ", optional header "
                << headers.OptionalHeader.Magic << "; 0x20b is a 64-bit image)";
        return false;
    }
    // Only now is the whole IMAGE_NT_HEADERS32 known to lie in the file, with the declared
    // optional header at least as large as a PE32 one; a declared size of 96 is refused here.
    if (headers.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC ||
        headers.FileHeader.SizeOfOptionalHeader < sizeof(IMAGE_OPTIONAL_HEADER32) ||
        !Within(static_cast<uint32_t>(ntOffset), sizeof(IMAGE_NT_HEADERS32), size)) {
        refusal << "the optional header is not a whole PE32 one";
        return false;
    }
    if ((headers.FileHeader.Characteristics & IMAGE_FILE_DLL) == 0) {
        refusal << "not a DLL";
        return false;
    }
    const IMAGE_OPTIONAL_HEADER32& optional = headers.OptionalHeader;
    // The section table's offset in the file. NumberOfSections is at most 0xFFFF and each header
    // is 40 bytes, so the table's size fits in 32 bits.
    const uint32_t sectionTable = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(SectionHeaders(file)) - file);
    const uint32_t sectionTableSize = headers.FileHeader.NumberOfSections * sizeof(IMAGE_SECTION_HEADER);
    if (optional.SectionAlignment < PageSize || optional.SectionAlignment % PageSize != 0 ||
        optional.ImageBase % PageSize != 0) {
        refusal << "sections aligned to " << optional.SectionAlignment << ", base " << optional.ImageBase
                << ": pages are needed to protect each section";
        return false;
    }
    // The section table must lie within the headers, and the headers within both the file and the
    // image, since MapImageFile copies SizeOfHeaders bytes from one to the other.
    if (!Within(sectionTable, sectionTableSize, optional.SizeOfHeaders) || optional.SizeOfHeaders > size ||
        optional.SizeOfHeaders > optional.SizeOfImage) {
        refusal << "the headers (" << optional.SizeOfHeaders << " bytes) do not fit the file or the image";
        return false;
    }
    // Sections and directories are checked after the headers, because they read the section table
    // and directory array whose placement those checks established.
    if (!CheckSections(file, size, refusal) || !CheckDirectories(file, refusal)) return false;
    // An entry point of zero passes and means there is no entry routine; see EntryPoint.
    if (optional.AddressOfEntryPoint >= optional.SizeOfImage) {
        refusal << "the entry point " << optional.AddressOfEntryPoint << " lies outside the image";
        return false;
    }
    return true;
}

// Relies on CheckImageFile's bounds: the headers fit both buffers, each section's raw data lies in
// the file and its extent in the image. Bytes not copied keep the caller's zeroes.
void MapImageFile(const uint8_t* file, uint8_t* image) {
    const IMAGE_NT_HEADERS32& headers = NtHeaders(file);
    for (uint32_t i = 0; i < headers.OptionalHeader.SizeOfHeaders; ++i) image[i] = file[i];
    const IMAGE_SECTION_HEADER* sections = SectionHeaders(file);
    for (int s = 0; s < headers.FileHeader.NumberOfSections; ++s) {
        // Copies the smaller of the raw and virtual sizes, or all raw data when VirtualSize is
        // zero: raw 0x600 with virtual 0x5A0 copies 0x5A0 bytes, while raw 0x200 with virtual
        // 0x1000 copies 0x200 and leaves the rest zero.
        const uint32_t count = sections[s].SizeOfRawData < sections[s].VirtualSize || sections[s].VirtualSize == 0
                                   ? sections[s].SizeOfRawData
                                   : sections[s].VirtualSize;
        for (uint32_t i = 0; i < count; ++i)
            image[sections[s].VirtualAddress + i] = file[sections[s].PointerToRawData + i];
    }
}

// The table lies inside the image, as CheckDirectories showed, and each offset here is checked
// against its Size. Delta is added modulo 2^32, so a load below the preferred base uses a wrapped
// delta that still lands on the right addresses.
bool RelocateImage(uint8_t* image, uint32_t delta, Refusal& refusal) {
    const IMAGE_DATA_DIRECTORY& table = Directory(image, IMAGE_DIRECTORY_ENTRY_BASERELOC);
    const uint32_t imageSize = NtHeaders(image).OptionalHeader.SizeOfImage;
    if (table.VirtualAddress == 0 || table.Size == 0) {
        if (delta == 0) return true;
        refusal << "no relocations, so it can only be loaded at its preferred base";
        return false;
    }
    // Checked in full first, applied after.
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 only checks and pass 1 repeats the same walk, now writing, so a table refused
        // anywhere leaves every word unchanged.
        for (uint32_t offset = 0; offset < table.Size;) {
            if (!Within(offset, sizeof(IMAGE_BASE_RELOCATION), table.Size)) {
                refusal << "a relocation block runs past the end of the table, at " << offset;
                return false;
            }
            const auto& block = At<IMAGE_BASE_RELOCATION>(image, table.VirtualAddress + offset);
            // A block holds an 8-byte header followed by 16-bit entries, so its size must be even,
            // at least the header, and inside the table; a size of 3 is refused here.
            if (block.SizeOfBlock < sizeof(IMAGE_BASE_RELOCATION) || block.SizeOfBlock % 2 != 0 ||
                !Within(offset, block.SizeOfBlock, table.Size)) {
                refusal << "a relocation block of " << block.SizeOfBlock << " bytes at " << offset;
                return false;
            }
            const auto* entries = reinterpret_cast<const WORD*>(&block + 1);
            const uint32_t count = (block.SizeOfBlock - sizeof(IMAGE_BASE_RELOCATION)) / sizeof(WORD);
            for (uint32_t i = 0; i < count; ++i) {
                // Each entry packs a type into its top 4 bits and an offset within the block's
                // page into the low 12: entry 0x3ABC in a block at 0x1000 is a HIGHLOW at rva
                // 0x1ABC.
                const int type = entries[i] >> 12;
                const uint32_t rva = block.VirtualAddress + (entries[i] & 0xFFF);
                // ABSOLUTE entries name no address and are skipped.
                if (type == IMAGE_REL_BASED_ABSOLUTE) continue;
                if (type != IMAGE_REL_BASED_HIGHLOW) {
                    refusal << "relocation type " << static_cast<uint32_t>(type) << " at " << rva
                            << " (only HIGHLOW is handled)";
                    return false;
                }
                if (!Within(rva, sizeof(uint32_t), imageSize)) {
                    refusal << "a relocation at " << rva << " lies outside the image";
                    return false;
                }
                if (pass == 1) *reinterpret_cast<uint32_t*>(image + rva) += delta;
            }
            offset += block.SizeOfBlock;
        }
    }
    return true;
}

// Walks import descriptors until one has both Name and FirstThunk zero. For each, it reads the
// lookup table up to a zero entry and writes each resolved address into the address table at the
// same index. Unlike RelocateImage it writes as it goes, so a refusal can leave earlier imports
// already bound.
bool BindImports(uint8_t* image, ImportResolver resolve, Refusal& refusal) {
    const IMAGE_DATA_DIRECTORY& table = Directory(image, IMAGE_DIRECTORY_ENTRY_IMPORT);
    const uint32_t imageSize = NtHeaders(image).OptionalHeader.SizeOfImage;
    // With no import directory there is nothing to bind.
    if (table.VirtualAddress == 0) return true;
    for (uint32_t offset = table.VirtualAddress;; offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        if (!Within(offset, sizeof(IMAGE_IMPORT_DESCRIPTOR), imageSize)) {
            refusal << "the import directory has no end inside the image";
            return false;
        }
        const auto& descriptor = At<IMAGE_IMPORT_DESCRIPTOR>(image, offset);
        if (descriptor.Name == 0 && descriptor.FirstThunk == 0) return true;
        const char* dll = TextAt(image, descriptor.Name);
        if (dll == nullptr) {
            refusal << "an imported DLL's name runs past the image";
            return false;
        }
        // When only FirstThunk is given, the same table is both read and written; each entry is
        // read before its slot is overwritten.
        const uint32_t lookup = descriptor.OriginalFirstThunk != 0 ? descriptor.OriginalFirstThunk : descriptor.FirstThunk;
        for (uint32_t i = 0;; ++i) {
            // Neither table has a stated length, so each slot is checked against the image before
            // it is read or written.
            if (!Within(lookup + 4 * i, 4, imageSize) || !Within(descriptor.FirstThunk + 4 * i, 4, imageSize)) {
                refusal << dll << ": its import tables have no end inside the image";
                return false;
            }
            const uint32_t entry = At<uint32_t>(image, lookup + 4 * i);
            if (entry == 0) break;
            // An entry with the high bit set is an ordinal, not the rva of a name record; ordinal
            // 5 is refused with "(0x5)".
            if (entry & IMAGE_ORDINAL_FLAG32) {
                refusal << dll << ": an import by ordinal (" << (entry & 0xFFFF) << "); only names are bound";
                return false;
            }
            // The hint's two bytes are checked to lie in the image before the text after them is
            // scanned; the hint's value is never used.
            const char* function = Within(entry, 2, imageSize) ? TextAt(image, entry + 2) : nullptr;  // after the hint
            if (function == nullptr) {
                refusal << dll << ": an imported function's name runs past the image";
                return false;
            }
            // The resolver alone decides what may be bound; with OfferedImport only
            // USER32.dll!wsprintfA resolves.
            void* address = resolve(dll, function);
            if (address == nullptr) {
                refusal << dll << "!" << function << " is not offered to loaded modules";
                return false;
            }
            *reinterpret_cast<uint32_t*>(image + descriptor.FirstThunk + 4 * i) =
                static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
        }
    }
}

// Searches the name pointer table linearly for an exact match, maps that slot through the ordinal
// table to an index into the function table, and returns the image address found there. The three
// arrays are bounded up front, so inside the loop only the index and the final rva need checking.
void* FindExport(uint8_t* image, const char* name) {
    const IMAGE_DATA_DIRECTORY& table = Directory(image, IMAGE_DIRECTORY_ENTRY_EXPORT);
    const uint32_t imageSize = NtHeaders(image).OptionalHeader.SizeOfImage;
    if (table.VirtualAddress == 0 || !Within(table.VirtualAddress, sizeof(IMAGE_EXPORT_DIRECTORY), imageSize))
        return nullptr;
    const auto& exports = At<IMAGE_EXPORT_DIRECTORY>(image, table.VirtualAddress);
    if (!Within(exports.AddressOfNames, 4 * exports.NumberOfNames, imageSize) ||
        !Within(exports.AddressOfNameOrdinals, 2 * exports.NumberOfNames, imageSize) ||
        !Within(exports.AddressOfFunctions, 4 * exports.NumberOfFunctions, imageSize))
        return nullptr;
    for (uint32_t i = 0; i < exports.NumberOfNames; ++i) {
        const char* exported = TextAt(image, At<uint32_t>(image, exports.AddressOfNames + 4 * i));
        // A name whose text runs past the image is skipped rather than ending the search.
        if (exported == nullptr || !Equal(exported, name)) continue;
        const WORD index = At<WORD>(image, exports.AddressOfNameOrdinals + 2 * i);
        if (index >= exports.NumberOfFunctions) return nullptr;
        const uint32_t rva = At<uint32_t>(image, exports.AddressOfFunctions + 4 * index);
        // An rva inside the export directory's own range is a forwarder to another DLL's export,
        // which is not followed; an rva of zero or one past the image also gives null.
        const bool forwarded = rva >= table.VirtualAddress && rva - table.VirtualAddress < table.Size;
        return forwarded || rva == 0 || rva >= imageSize ? nullptr : image + rva;
    }
    return nullptr;
}

namespace {

// The entry of a resource directory that matches key, or null. Names are counted UTF-16 texts,
// compared with the key's ASCII name without regard to case, as Windows compares them.
const IMAGE_RESOURCE_DIRECTORY_ENTRY* FindResourceDirectoryEntry(const uint8_t* image, uint32_t directory,
                                                                  ResourceKey key) {
    // Offsets in the resource tree are relative to its root and are checked against the
    // directory's Size.
    const IMAGE_DATA_DIRECTORY& resources = Directory(image, IMAGE_DIRECTORY_ENTRY_RESOURCE);
    const uint8_t* root = image + resources.VirtualAddress;
    if (!Within(directory, sizeof(IMAGE_RESOURCE_DIRECTORY), resources.Size)) return nullptr;
    const auto& header = At<IMAGE_RESOURCE_DIRECTORY>(root, directory);
    // Named and numbered entries are scanned in a single run over both counts.
    const uint32_t count = header.NumberOfNamedEntries + header.NumberOfIdEntries;
    const uint32_t first = directory + sizeof(IMAGE_RESOURCE_DIRECTORY);
    if (!Within(first, count * sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY), resources.Size)) return nullptr;
    auto lower = [](uint32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    for (uint32_t i = 0; i < count; ++i) {
        const auto& entry = At<IMAGE_RESOURCE_DIRECTORY_ENTRY>(root, first + i * sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY));
        // The high bit of Name marks a name, and its low 31 bits are then the offset of a 16-bit
        // length followed by that many UTF-16 units.
        const bool named = entry.Name & 0x80000000;
        if (key.name == nullptr) {
            // A numbered key matches only a numbered entry with the same id.
            if (!named && entry.Name == key.id) return &entry;
            continue;
        }
        if (!named) continue;
        const uint32_t text = entry.Name & 0x7FFFFFFF;
        if (!Within(text, 2, resources.Size)) continue;
        const WORD length = At<WORD>(root, text);
        if (!Within(text + 2, 2u * length, resources.Size)) continue;
        uint32_t c = 0;
        while (c < length && key.name[c] != '\0' && lower(At<WORD>(root, text + 2 + 2 * c)) == lower(key.name[c])) ++c;
        // A match needs the stored length used up exactly where the key ends: key "ICON" matches a
        // stored "icon" of length 4, but "ICONS" stops at c = 4 with 'S' still unread and does not
        // match.
        if (c == length && key.name[c] == '\0') return &entry;
    }
    return nullptr;
}

}  // namespace

// Walks three levels from the resource root. The type's entry and the name's entry must both point
// to subdirectories, marked by the high bit of OffsetToData, and the language directory's first
// entry must point to a data entry.
const IMAGE_RESOURCE_DATA_ENTRY* FindResourceEntry(const uint8_t* image, ResourceKey type, ResourceKey name) {
    const IMAGE_DATA_DIRECTORY& resources = Directory(image, IMAGE_DIRECTORY_ENTRY_RESOURCE);
    if (resources.VirtualAddress == 0) return nullptr;
    // Three levels: type, name, language (the first one).
    const IMAGE_RESOURCE_DIRECTORY_ENTRY* entry = FindResourceDirectoryEntry(image, 0, type);
    if (entry == nullptr || !(entry->OffsetToData & 0x80000000)) return nullptr;
    entry = FindResourceDirectoryEntry(image, entry->OffsetToData & 0x7FFFFFFF, name);
    if (entry == nullptr || !(entry->OffsetToData & 0x80000000)) return nullptr;
    const uint32_t languages = entry->OffsetToData & 0x7FFFFFFF;
    // Covers the language directory's header and its first entry, the only entry read.
    if (!Within(languages, sizeof(IMAGE_RESOURCE_DIRECTORY) + sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY), resources.Size))
        return nullptr;
    const uint8_t* root = image + resources.VirtualAddress;
    const auto& header = At<IMAGE_RESOURCE_DIRECTORY>(root, languages);
    if (header.NumberOfNamedEntries + header.NumberOfIdEntries == 0) return nullptr;
    entry = &At<IMAGE_RESOURCE_DIRECTORY_ENTRY>(root, languages + sizeof(IMAGE_RESOURCE_DIRECTORY));
    // A set high bit here would mean a further subdirectory; only a data entry is accepted, and it
    // must lie in the resource directory.
    if ((entry->OffsetToData & 0x80000000) || !Within(entry->OffsetToData, sizeof(IMAGE_RESOURCE_DATA_ENTRY), resources.Size))
        return nullptr;
    const auto& data = At<IMAGE_RESOURCE_DATA_ENTRY>(root, entry->OffsetToData);
    // The data entry's OffsetToData is an image address, not relative to the root, so it is
    // checked against SizeOfImage.
    return Within(data.OffsetToData, data.Size, NtHeaders(image).OptionalHeader.SizeOfImage) ? &data : nullptr;
}

// The routine is called with the stdcall convention through LibraryEntryRoutine; an
// AddressOfEntryPoint of zero gives null, meaning there is nothing to call.
LibraryEntryRoutine EntryPoint(uint8_t* image) {
    const uint32_t entry = NtHeaders(image).OptionalHeader.AddressOfEntryPoint;
    return entry == 0 ? nullptr : reinterpret_cast<LibraryEntryRoutine>(image + entry);
}
