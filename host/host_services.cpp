// Calls into the host's panel services, each through the routine the list gives its slot.
#include "host/host_services.h"

namespace {

// The arguments name the routine; the slot, converted where it is written, is not deduced.
template <typename... Arguments>
uint32_t Call(std::type_identity_t<ListedSlot<Arguments...>> slot, Arguments... arguments) {
    return reinterpret_cast<HostRoutine<Arguments...>>(ImportTable.panelServices[slot.number])(arguments...);
}

}  // namespace

uint32_t CallElementService(ListedSlot<ElementHeader*> slot, ElementHeader* root) { return Call(slot, root); }

uint32_t CallElementService(ListedSlot<ElementHeader*, uint32_t> slot, ElementHeader* root, uint32_t hostArgument) {
    return Call(slot, root, hostArgument);
}

uint32_t CallMouseMapService(ListedSlot<MouseRect*, GaugeHeaderRecord*> slot, MouseRect* list, GaugeHeaderRecord* gauge) {
    return Call(slot, list, gauge);
}

uint32_t CallMouseMapService(ListedSlot<MouseRect*, GaugeHeaderRecord*, int32_t*> slot, MouseRect* list,
                             GaugeHeaderRecord* gauge, int32_t* widthAndHeight) {
    return Call(slot, list, gauge, widthAndHeight);
}

uint32_t CallMouseEventService() { return Call<uint32_t, uint32_t>(MouseEventSlot, 0x10000, 0); }

uint32_t FetchVariable(ModuleVar* variable) { return Call<ModuleVar*>(FetchVariableSlot, variable); }
