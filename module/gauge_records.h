// The records through which the host finds the module: Linkage and the one GaugeHeader, with the
// gauge routines they name (ImportTable, the other exported record, is host/host_services.h's).
// Reads: nothing. Writes: nothing; the host owns the last ten words of GaugeHeader.
#pragma once
#include <cstddef>
#include <cstdint>
#include "host/host_services.h"

using ModuleRoutine = void(__stdcall*)();
using GaugeRoutine = uint32_t(__stdcall*)();
using GaugeRoutineWithArgument = uint32_t(__stdcall*)(uint32_t hostArgument);

struct GaugeHeaderRecord {
    int32_t version;                    // 610: the header layout the host expects
    const char* name;                   // "quorin", in 8 bytes
    ElementHeader* const* elementList;  // ElementListHead
    GaugeRoutine query;
    GaugeRoutineWithArgument install;
    GaugeRoutine initialize;
    GaugeRoutine update;
    GaugeRoutineWithArgument generate;
    GaugeRoutine draw;
    GaugeRoutine kill;
    uint32_t reserved;                  // 0
    int32_t defaultWidthMillimetres;    // 100
    uint32_t hostWords[10];
};
#if INTPTR_MAX == INT32_MAX  // the host's layout, with 32-bit addresses
static_assert(offsetof(GaugeHeaderRecord, version) == 0);
static_assert(offsetof(GaugeHeaderRecord, name) == 4);
static_assert(offsetof(GaugeHeaderRecord, elementList) == 8);
static_assert(offsetof(GaugeHeaderRecord, query) == 12);
static_assert(offsetof(GaugeHeaderRecord, install) == 16);
static_assert(offsetof(GaugeHeaderRecord, initialize) == 20);
static_assert(offsetof(GaugeHeaderRecord, update) == 24);
static_assert(offsetof(GaugeHeaderRecord, generate) == 28);
static_assert(offsetof(GaugeHeaderRecord, draw) == 32);
static_assert(offsetof(GaugeHeaderRecord, kill) == 36);
static_assert(offsetof(GaugeHeaderRecord, reserved) == 40);
static_assert(offsetof(GaugeHeaderRecord, defaultWidthMillimetres) == 44);
static_assert(offsetof(GaugeHeaderRecord, hostWords) == 48);
static_assert(sizeof(GaugeHeaderRecord) == 88);
#endif

struct LinkageRecord {
    uint32_t moduleKind;                // 0x13
    ModuleRoutine startup;
    ModuleRoutine shutdown;
    uint32_t reserved[3];
    GaugeHeaderRecord* gauges[2];       // one gauge, then 0
};
#if INTPTR_MAX == INT32_MAX  // the host's layout, with 32-bit addresses
static_assert(offsetof(LinkageRecord, startup) == 4);
static_assert(offsetof(LinkageRecord, shutdown) == 8);
static_assert(offsetof(LinkageRecord, reserved) == 12);
static_assert(offsetof(LinkageRecord, gauges) == 24);
static_assert(sizeof(LinkageRecord) == 32);
#endif

inline constexpr int32_t GaugeHeaderVersion = 610;
inline constexpr uint32_t GaugeModuleKind = 0x13;

extern "C" LinkageRecord Linkage;
extern GaugeHeaderRecord GaugeHeader;

// The library's entry routine: module handle, reason, reserved; 1 is success.
extern "C" int __stdcall LibraryEntry(void* module, uint32_t reason, void* reserved);
void __stdcall ModuleStartup();
void __stdcall ModuleShutdown();
uint32_t __stdcall GaugeQuery();
uint32_t __stdcall GaugeInstall(uint32_t installArgument);
uint32_t __stdcall GaugeInitialize();
uint32_t __stdcall GaugeUpdate();
uint32_t __stdcall GaugeGenerate(uint32_t generateArgument);
uint32_t __stdcall GaugeDraw();
uint32_t __stdcall GaugeKill();
