// The two exported records: Linkage, through which the host finds the module and its gauge, and
// ImportTable, into which the host writes the address of its panel services.
// Reads: nothing. Writes: nothing; the host writes ImportTable's service address.
#include "module/gauge_records.h"

void __stdcall ModuleStartup() {}
void __stdcall ModuleShutdown() {}

extern "C" {

constinit LinkageRecord Linkage = {
    GaugeModuleKind, ModuleStartup, ModuleShutdown, {0, 0, 0}, {&GaugeHeader, nullptr},
};

constinit ImportTableRecord ImportTable = {PanelServicesId, nullptr, 0, 0};

}  // extern "C"
