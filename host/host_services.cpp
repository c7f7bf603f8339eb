// Calls into the host's panel services.
#include "host/host_services.h"

namespace {

using RootService = uint32_t(__stdcall*)(ElementHeader* root);
using RootArgumentService = uint32_t(__stdcall*)(ElementHeader* root, uint32_t hostArgument);
using MouseListService = uint32_t(__stdcall*)(MouseRect* list, GaugeHeaderRecord* gauge);
using MouseListSizeService = uint32_t(__stdcall*)(MouseRect* list, GaugeHeaderRecord* gauge,
                                                  int32_t* widthAndHeight);
using MouseEventService = uint32_t(__stdcall*)(uint32_t event, uint32_t argument);
using VariableService = uint32_t(__stdcall*)(ModuleVar* variable);

template <typename Service>
Service Slot(HostServiceNumber slot) {
    return reinterpret_cast<Service>(ImportTable.panelServices[slot]);
}

}  // namespace

uint32_t CallElementService(HostServiceNumber slot, ElementHeader* root) {
    return Slot<RootService>(slot)(root);
}

uint32_t CallElementService(HostServiceNumber slot, ElementHeader* root, uint32_t hostArgument) {
    return Slot<RootArgumentService>(slot)(root, hostArgument);
}

uint32_t CallMouseMapService(HostServiceNumber slot, MouseRect* list, GaugeHeaderRecord* gauge) {
    return Slot<MouseListService>(slot)(list, gauge);
}

uint32_t CallMouseMapService(HostServiceNumber slot, MouseRect* list, GaugeHeaderRecord* gauge,
                             int32_t* widthAndHeight) {
    return Slot<MouseListSizeService>(slot)(list, gauge, widthAndHeight);
}

uint32_t CallMouseEventService() {
    return Slot<MouseEventService>(MouseEventSlot)(0x10000, 0);
}

uint32_t FetchVariable(ModuleVar* variable) {
    return Slot<VariableService>(FetchVariableSlot)(variable);
}
