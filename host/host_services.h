// The host's panel services, called by slot number through the table whose address the host
// writes into ImportTable, the exported record that asks for it. Reads: ImportTable's service
// address, afresh at every call. Writes: nothing of its own; each call returns the service's
// 32-bit result.
#pragma once
#include <cstddef>
#include <cstdint>
#include "host/module_var.h"

struct ElementHeader;
struct GaugeHeaderRecord;
struct MouseRect;

// A slot of the host's table: the address of a __stdcall routine whose arguments depend on the slot.
using HostServiceSlot = void*;

struct ImportTableRecord {
    uint32_t panelServicesId;           // 0x0F: the table the module asks for
    HostServiceSlot* panelServices;     // written by the host before any gauge routine runs
    uint32_t endId;                     // 0
    uint32_t endAddress;
};
#if INTPTR_MAX == INT32_MAX  // the host's layout, with 32-bit addresses
static_assert(offsetof(ImportTableRecord, panelServices) == 4);
static_assert(offsetof(ImportTableRecord, endId) == 8);
static_assert(sizeof(ImportTableRecord) == 16);
#endif

inline constexpr uint32_t PanelServicesId = 0x0F;

// Exported under this name (module/quorin.def); defined with the module's other records.
extern "C" ImportTableRecord ImportTable;

enum HostServiceNumber : int {
    QueryElementsSlot = 24,         // (root)
    InstallElementsSlot = 25,       // (root, install argument); fills in the background's image record
    InitializeElementsSlot = 26,    // (root)
    UpdateElementsSlot = 27,        // (root)
    GenerateElementsSlot = 28,      // (root, generate argument)
    DrawElementsSlot = 29,          // (root)
    KillElementsSlot = 31,          // (root)
    InstallMouseMapSlot = 32,       // (mouse list, gauge header, address of width and height)
    RegisterMouseMapSlot = 33,      // (mouse list, gauge header)
    UnregisterMouseMapSlot = 34,    // (mouse list, gauge header)
    MouseEventSlot = 36,            // (0x10000, 0): every mouse routine, first
    FetchVariableSlot = 40,         // (ModuleVar*): on return the value is current
};

uint32_t CallElementService(HostServiceNumber slot, ElementHeader* root);
uint32_t CallElementService(HostServiceNumber slot, ElementHeader* root, uint32_t hostArgument);
uint32_t CallMouseMapService(HostServiceNumber slot, MouseRect* list, GaugeHeaderRecord* gauge);
uint32_t CallMouseMapService(HostServiceNumber slot, MouseRect* list, GaugeHeaderRecord* gauge,
                             int32_t* widthAndHeight);
uint32_t CallMouseEventService();
uint32_t FetchVariable(ModuleVar* variable);
