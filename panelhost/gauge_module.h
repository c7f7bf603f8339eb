// The gauge library as the host finds it: loaded by path, reached only through its exported
// Linkage and ImportTable records. Reads: the DLL file. Writes: nothing; a missing file, a
// library that will not load or one without the gauge records ends the program with BadModule.
#pragma once
#include <windows.h>

#include <string>

#include "host/element_records.h"
#include "module/gauge_records.h"

struct GaugeModule {
    HMODULE library = nullptr;
    const LinkageRecord* linkage = nullptr;
    ImportTableRecord* importTable = nullptr;
    GaugeHeaderRecord* gauge = nullptr;
    ElementHeader* Root() const { return gauge->elementList[0]; }  // read afresh, as the list may change
};

GaugeModule LoadGaugeModule(const std::string& path);
void UnloadGaugeModule(GaugeModule& module);
