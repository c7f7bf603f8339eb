// The Linux half of the loader: LoadLibraryA and its companions of tests/loader/include/windows.h
// over memory mappings, with tests/loader/pe_image.h doing the work that needs no operating system.
// An image is mapped read-write, filled, relocated and bound, then each section gets the access its
// characteristics give (qemu-user enforces it as a processor would), and its entry routine runs.
// Reads: the image files named, /proc/self/maps for addresses no image or reservation holds.
// Writes: the mappings of the loaded images and reservations; one line on stderr per refusal.
#include "pe_loader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include "offered_imports.h"
#include "pe_image.h"

namespace {

// One record per distinct loaded name. references counts the successful LoadLibrary calls for that
// name still unmatched by FreeLibrary. size is SizeOfImage before page rounding, and base doubles
// as the module handle.
struct LoadedModule {
    std::string name;
    uint8_t* base;
    uint32_t size;
    int references;
};

// One record per successful VirtualAlloc. size is already page-rounded, so VirtualFree can unmap
// it as recorded.
struct Reservation {
    uint8_t* base;
    size_t size;
};

// Searched linearly by name, by base and by address. unique_ptr keeps each record at a fixed place
// while the vector grows.
std::vector<std::unique_ptr<LoadedModule>> Modules;
std::vector<Reservation> Reservations;
// Set by each refusal and by the failing Virtual and FreeLibrary calls. Only a fresh successful
// load clears it.
DWORD LastError = 0;
std::string Refused;

// Read once at static initialisation. Only the exact value "1" selects the preferred base; unset
// or any other text places images away from it. SetPlacement can change this afterwards.
Placement ChosenPlacement = [] {
    const char* setting = std::getenv("QUORIN_LOAD_AT_PREFERRED_BASE");
    return setting != nullptr && std::strcmp(setting, "1") == 0 ? Placement::PreferredBase
                                                                : Placement::AwayFromPreferredBase;
}();

// Compares whole names byte by byte, ignoring case, with no path handling. "A.DLL" matches
// "a.dll", but "./a.dll" does not.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Uses the half-open range from base to base plus SizeOfImage, not the page-rounded mapping. The
// first module whose range holds the address wins.
LoadedModule* ModuleAt(const void* address) {
    for (auto& module : Modules) {
        const auto* a = static_cast<const uint8_t*>(address);
        if (a >= module->base && a < module->base + module->size) return module.get();
    }
    return nullptr;
}

// Rounds up to a whole number of pages. With 4096-byte pages, 5000 becomes 8192, 4096 stays 4096
// and 0 stays 0.
size_t PageRounded(size_t size) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

// size bytes of fresh read-write memory at the image's preferred base, or away from it.
uint8_t* MapImageMemory(uint32_t preferredBase, size_t size) {
    auto* preferred = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(preferredBase));
    auto map = [size](void* hint) {
        void* memory = mmap(hint, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return memory == MAP_FAILED ? nullptr : static_cast<uint8_t*>(memory);
    };
    // The address is only a hint (no MAP_FIXED), so the kernel may place the mapping elsewhere.
    // That is why each result is compared with preferred.
    if (ChosenPlacement == Placement::PreferredBase) {
        uint8_t* memory = map(preferred);
        if (memory == preferred || memory == nullptr) return memory;
        munmap(memory, size);  // the preferred range is taken: anywhere else, as Windows does
        return map(nullptr);
    }
    // Away placement ensures the image never sits at its preferred base, as long as the second
    // mapping succeeds. If it fails, nullptr is returned and the first mapping is released.
    uint8_t* memory = map(nullptr);
    if (memory != preferred) return memory;
    uint8_t* other = map(nullptr);  // the system chose the preferred base itself: keep it taken meanwhile
    munmap(memory, size);
    return other;
}

// A section with none of the three flags gets PROT_NONE.
int Protection(DWORD characteristics) {
    return (characteristics & IMAGE_SCN_MEM_READ ? PROT_READ : 0) |
           (characteristics & IMAGE_SCN_MEM_WRITE ? PROT_WRITE : 0) |
           (characteristics & IMAGE_SCN_MEM_EXECUTE ? PROT_EXEC : 0);
}

// Gives the Windows constant VirtualQuery reports. Write without execute yields PAGE_READWRITE
// even when the read flag is clear.
DWORD PageProtection(DWORD characteristics) {
    const bool read = characteristics & IMAGE_SCN_MEM_READ, write = characteristics & IMAGE_SCN_MEM_WRITE,
               execute = characteristics & IMAGE_SCN_MEM_EXECUTE;
    if (execute) return write ? PAGE_EXECUTE_READWRITE : read ? PAGE_EXECUTE_READ : PAGE_EXECUTE;
    return write ? PAGE_READWRITE : read ? PAGE_READONLY : PAGE_NOACCESS;
}

// The range of the image a section owns, up to the next section (or the end): its start and size.
std::pair<uint32_t, uint32_t> SectionRange(const uint8_t* image, int index) {
    const IMAGE_NT_HEADERS32& headers = NtHeaders(image);
    const IMAGE_SECTION_HEADER* sections = SectionHeaders(image);
    // Assumes sections ascend by address. Example: sections at 0x1000 and 0x3000 with SizeOfImage
    // 0x5000 give section 0 the range 0x1000 to 0x3000 (size 0x2000), and the last section 0x3000
    // to 0x5000.
    const uint32_t end = index + 1 < headers.FileHeader.NumberOfSections ? sections[index + 1].VirtualAddress
                                                                         : headers.OptionalHeader.SizeOfImage;
    return {sections[index].VirtualAddress, end - sections[index].VirtualAddress};
}

void ProtectSections(uint8_t* image) {
    const IMAGE_NT_HEADERS32& headers = NtHeaders(image);
    const IMAGE_SECTION_HEADER* sections = SectionHeaders(image);
    const int count = headers.FileHeader.NumberOfSections;
    // The headers run from 0 up to the first section. With no sections, the whole image counts as
    // headers.
    const uint32_t headerEnd = count > 0 ? sections[0].VirtualAddress : headers.OptionalHeader.SizeOfImage;
    // Protected last to first, so that the headers the loop reads stay readable until the end.
    for (int i = count - 1; i >= 0; --i) {
        const auto [start, size] = SectionRange(image, i);
        // Rounding the size up gives a section's partial last page the same access as the rest of
        // the section.
        mprotect(image + start, PageRounded(size), Protection(sections[i].Characteristics));
    }
    mprotect(image, PageRounded(headerEnd), PROT_READ);
}

// Records the reason for LastRefusal and the error for GetLastError, prints the line, and returns
// null so callers can return the result directly.
HMODULE Refuse(const std::string& name, const std::string& reason, DWORD error) {
    Refused = reason;
    LastError = error;
    std::fprintf(stderr, "loader: %s refused: %s\n", name.c_str(), reason.c_str());
    return nullptr;
}

}  // namespace

// Returns the previous placement, so a test can restore it afterwards.
Placement SetPlacement(Placement placement) { return std::exchange(ChosenPlacement, placement); }

const std::string& LastRefusal() { return Refused; }

// A name already loaded returns the existing base and adds a reference. The file bytes are then
// ignored and LastError is left as it was.
HMODULE LoadLibraryFromMemory(const std::vector<uint8_t>& file, const std::string& name) {
    for (auto& module : Modules) {
        if (SameName(module->name, name)) {
            ++module->references;
            return reinterpret_cast<HMODULE>(module->base);
        }
    }
    Refusal refusal;
    // The file is checked before any memory is mapped, so a malformed file costs nothing to
    // refuse.
    if (!CheckImageFile(file.data(), file.size(), refusal)) return Refuse(name, refusal.text, ERROR_BAD_EXE_FORMAT);

    const IMAGE_OPTIONAL_HEADER32& optional = NtHeaders(file.data()).OptionalHeader;
    const size_t size = PageRounded(optional.SizeOfImage);
    uint8_t* image = MapImageMemory(optional.ImageBase, size);
    if (image == nullptr) return Refuse(name, "no memory for the image", ERROR_NOT_ENOUGH_MEMORY);
    MapImageFile(file.data(), image);
    // The subtraction wraps modulo 2^32. For example, ImageBase 0x10000000 mapped at 0x40000000
    // gives delta 0x30000000. An image placed below its base gives a wrapped delta, which the
    // relocation's addition wraps back.
    const uint32_t delta = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(image)) - optional.ImageBase;
    // Relocation and binding both write into the image, so they must run while it is still
    // read-write, before ProtectSections.
    if (!RelocateImage(image, delta, refusal) || !BindImports(image, &OfferedImport, refusal)) {
        munmap(image, size);
        return Refuse(name, refusal.text, ERROR_BAD_EXE_FORMAT);
    }
    // The entry routine runs under the sections' final access rights.
    ProtectSections(image);

    auto* handle = reinterpret_cast<HMODULE>(image);
    // The module is registered, with one reference, before its entry routine runs. The image can
    // therefore be found by name or address during attach.
    Modules.push_back(std::make_unique<LoadedModule>(LoadedModule{name, image, optional.SizeOfImage, 1}));
    // An image without an entry routine is always accepted. The attach fails only when the routine
    // returns 0.
    if (LibraryEntryRoutine entry = EntryPoint(image); entry != nullptr && entry(image, DLL_PROCESS_ATTACH, nullptr) == 0) {
        // As Windows does when an entry routine refuses: told to detach, and unloaded.
        entry(image, DLL_PROCESS_DETACH, nullptr);
        Modules.pop_back();
        munmap(image, size);
        return Refuse(name, "its entry routine refused the attach", ERROR_DLL_INIT_FAILED);
    }
    LastError = 0;
    return handle;
}

HMODULE LoadLibraryA(LPCSTR path) {
    // The whole file is read into memory. The path exactly as given becomes the module's name.
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refuse(path, "no such file", ERROR_FILE_NOT_FOUND);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadLibraryFromMemory(file, path);
}

BOOL FreeLibrary(HMODULE handle) {
    for (auto module = Modules.begin(); module != Modules.end(); ++module) {
        if (reinterpret_cast<HMODULE>((*module)->base) != handle) continue;
        // Only the last reference removes the module; earlier calls just succeed.
        if (--(*module)->references > 0) return 1;
        uint8_t* image = (*module)->base;
        const uint32_t size = (*module)->size;
        // The record is removed before the detach call, so the image is no longer listed while
        // detach runs. The mapping stays in place until after detach, so the routine's code
        // remains present.
        Modules.erase(module);
        if (LibraryEntryRoutine entry = EntryPoint(image); entry != nullptr) entry(image, DLL_PROCESS_DETACH, nullptr);
        munmap(image, PageRounded(size));
        return 1;
    }
    // An unknown handle, including one already freed, fails.
    LastError = ERROR_INVALID_ADDRESS;
    return 0;
}

// Takes no reference. Returns null for a name that is not loaded.
HMODULE GetModuleHandleA(LPCSTR path) {
    for (auto& module : Modules)
        if (SameName(module->name, path)) return reinterpret_cast<HMODULE>(module->base);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    if (IS_INTRESOURCE(name)) return nullptr;  // exports by ordinal: the tests ask by name
    return FindExport(reinterpret_cast<uint8_t*>(module), name);
}

DWORD GetLastError() { return LastError; }

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD, DWORD protect) {
    // The allocation type is ignored. Every protection other than no-access and read-only,
    // including the execute ones, becomes read-write.
    const int access = protect == PAGE_NOACCESS ? PROT_NONE
                       : protect == PAGE_READONLY ? PROT_READ
                                                  : PROT_READ | PROT_WRITE;
    void* memory = mmap(address, PageRounded(size), access, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    // The address is a hint, so a taken range maps elsewhere. The call then fails instead of
    // accepting that other place.
    if (address != nullptr && memory != address) {  // the range asked for is taken
        munmap(memory, PageRounded(size));
        LastError = ERROR_INVALID_ADDRESS;
        return nullptr;
    }
    Reservations.push_back({static_cast<uint8_t*>(memory), PageRounded(size)});
    return memory;
}

// Only the exact base VirtualAlloc returned matches. Size and free type are ignored, and the whole
// reservation is released.
BOOL VirtualFree(LPVOID address, SIZE_T, DWORD) {
    for (auto reservation = Reservations.begin(); reservation != Reservations.end(); ++reservation) {
        if (reservation->base != address) continue;
        munmap(reservation->base, reservation->size);
        Reservations.erase(reservation);
        return 1;
    }
    LastError = ERROR_INVALID_ADDRESS;
    return 0;
}

SIZE_T VirtualQuery(LPCVOID address, MEMORY_BASIC_INFORMATION* information, SIZE_T length) {
    // Returns 0 without touching information when the buffer is too small.
    if (length < sizeof(MEMORY_BASIC_INFORMATION)) return 0;
    *information = {};
    const auto* a = static_cast<const uint8_t*>(address);
    if (const LoadedModule* module = ModuleAt(address)) {
        const uint32_t rva = static_cast<uint32_t>(a - module->base);
        const IMAGE_SECTION_HEADER* sections = SectionHeaders(module->base);
        *information = {module->base, module->base, PAGE_EXECUTE_WRITECOPY, 0, MEM_COMMIT, PAGE_READONLY, MEM_IMAGE};
        information->RegionSize = sections[0].VirtualAddress;  // the headers
        for (int i = 0; i < NtHeaders(module->base).FileHeader.NumberOfSections; ++i) {
            const auto [start, size] = SectionRange(module->base, i);
            // Accepts rva in the range from start to start plus size, excluding the end. With
            // start 0x1000 and size 0x2000, rva 0x2FFF matches and 0x3000 does not.
            if (rva < start || rva - start >= size) continue;
            information->BaseAddress = module->base + start;
            information->RegionSize = size;
            information->Protect = PageProtection(sections[i].Characteristics);
        }
        return sizeof(MEMORY_BASIC_INFORMATION);
    }
    for (const Reservation& reservation : Reservations) {
        if (a < reservation.base || a >= reservation.base + reservation.size) continue;
        *information = {reservation.base, reservation.base, PAGE_NOACCESS, reservation.size, MEM_RESERVE, 0, 0};
        return sizeof(MEMORY_BASIC_INFORMATION);
    }
    // Anything else: in use by the program if a mapping holds it, else free.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    // The address is reported as given, not rounded down to its page. If no mapping holds it,
    // RegionSize stays 0.
    information->BaseAddress = const_cast<void*>(address);
    information->State = MEM_FREE;
    information->Protect = PAGE_NOACCESS;
    while (std::getline(maps, line)) {
        unsigned long low = 0, high = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx", &low, &high) != 2) continue;
        if (reinterpret_cast<uintptr_t>(address) >= low && reinterpret_cast<uintptr_t>(address) < high) {
            information->State = MEM_COMMIT;
            // RegionSize runs from the address to the mapping's end. An address 0x1800 in a
            // mapping 0x1000-0x3000 gives 0x1800.
            information->RegionSize = high - reinterpret_cast<uintptr_t>(address);
        }
    }
    return sizeof(MEMORY_BASIC_INFORMATION);
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    // IS_INTRESOURCE values become numeric ids; any other pointer is looked up as a name string.
    auto key = [](LPCSTR text) {
        return IS_INTRESOURCE(text) ? ResourceKey{static_cast<uint32_t>(reinterpret_cast<ULONG_PTR>(text)), nullptr}
                                    : ResourceKey{0, text};
    };
    const IMAGE_RESOURCE_DATA_ENTRY* entry = FindResourceEntry(reinterpret_cast<uint8_t*>(module), key(type), key(name));
    return reinterpret_cast<HRSRC>(const_cast<IMAGE_RESOURCE_DATA_ENTRY*>(entry));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    if (resource == nullptr) return nullptr;
    // OffsetToData is relative to the image base, so module must be the image the entry was found
    // in.
    return reinterpret_cast<uint8_t*>(module) + reinterpret_cast<const IMAGE_RESOURCE_DATA_ENTRY*>(resource)->OffsetToData;
}

// Resource data already lies in the mapped image, so the pointer is returned unchanged.
LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
    // A missing resource reports size 0.
    return resource == nullptr ? 0 : reinterpret_cast<const IMAGE_RESOURCE_DATA_ENTRY*>(resource)->Size;
}
