// The host's panel services, called by slot number through the table whose address the host
// writes into ImportTable. Reads: ImportTable's service address, afresh at every call.
// Writes: nothing of its own; each call returns the service's 32-bit result.
#pragma once
#include <cstdint>
#include "host/module_var.h"

struct ElementHeader;
struct GaugeHeaderRecord;
struct MouseRect;

// A slot of the host's table: the address of a __stdcall routine whose arguments depend on the slot.
using HostServiceSlot = void*;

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
