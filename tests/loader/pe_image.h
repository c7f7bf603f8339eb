// The operating-system-free half of the loader that maps quorin.gau into the Linux test programs:
// checks a PE32 file, copies it into memory laid out as the image, applies its relocations, binds
// its imports, and finds its exports and resources. It calls no C library function, so a program
// without an operating system can carry it too; allocation and page protection are the caller's.
// Reads: the file's bytes and the image. Writes: only the image memory it is handed, and a refusal.
#pragma once
#include <cstddef>
#include <cstdint>

#include "pe_format.h"

// Why an image cannot be loaded, in words, naming what was refused.
struct Refusal {
    char text[200] = {};
    int length = 0;
    Refusal& operator<<(const char* words);
    Refusal& operator<<(uint32_t number);  // written in hexadecimal, 0x...
};

// Checks everything the other routines rely on: an i386 PE32 DLL whose headers, sections, entry
// point and data directories lie inside the file and the image, with page-aligned sections and no
// thread-local storage. False, with the reason, for anything else.
bool CheckImageFile(const uint8_t* file, size_t size, Refusal& refusal);

// The headers of a checked file, or of an image mapped from it.
const IMAGE_NT_HEADERS32& NtHeaders(const uint8_t* fileOrImage);
const IMAGE_SECTION_HEADER* SectionHeaders(const uint8_t* fileOrImage);

// Copies the headers and every section's raw data of a checked file to their addresses in image,
// SizeOfImage bytes that the caller has zeroed.
void MapImageFile(const uint8_t* file, uint8_t* image);

// Adds delta to every 32-bit address the relocation table names. Each entry is checked before any
// is applied, so a refused table leaves the image as it was. An image without relocations can only
// stay where it asked to be (delta 0).
bool RelocateImage(uint8_t* image, uint32_t delta, Refusal& refusal);

// The address a loaded program offers for dll!function (the DLL name as the image spells it), or
// null when it offers none.
using ImportResolver = void* (*)(const char* dll, const char* function);

// Writes the resolved address of every import into the image's address tables. Imports by ordinal
// and names the resolver does not offer are refused.
bool BindImports(uint8_t* image, ImportResolver resolve, Refusal& refusal);

// The address of the export of that name, or null (also for an export forwarded to another DLL).
void* FindExport(uint8_t* image, const char* name);

// A resource's type or name: a number, or a name in ASCII.
struct ResourceKey {
    uint32_t id;
    const char* name;  // null for a number
};

// The data entry of the first language of the resource of that type and name, or null.
const IMAGE_RESOURCE_DATA_ENTRY* FindResourceEntry(const uint8_t* image, ResourceKey type, ResourceKey name);

// The library's entry routine, as Windows calls it.
using LibraryEntryRoutine = int(__attribute__((stdcall))*)(void* module, uint32_t reason, void* reserved);
LibraryEntryRoutine EntryPoint(uint8_t* image);  // null when the image has none
