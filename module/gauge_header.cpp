// GaugeHeader and its seven routines. Each routine hands the face's element list or mouse map to
// the matching host service and returns that service's result; none keeps any state.
// Reads: ElementListHead (at every call), BackgroundElement's image record after the install.
// Writes: nothing of the module's.
#include "face/face.h"
#include "module/gauge_records.h"

namespace {

constinit char GaugeName[8] = "quorin";

ElementHeader* Root() { return ElementListHead[0]; }

}  // namespace

uint32_t __stdcall GaugeQuery() { return CallElementService(QueryElementsSlot, Root()); }

uint32_t __stdcall GaugeInstall(uint32_t installArgument) {
    CallElementService(InstallElementsSlot, Root(), installArgument);
    // The install has just given the background its image record; its width and height follow
    // the record's first word and tell the mouse map the face's size.
    int32_t* widthAndHeight = &BackgroundElement.imageRecord->width;
    CallMouseMapService(InstallMouseMapSlot, MouseRectTable, &GaugeHeader, widthAndHeight);
    return CallMouseMapService(RegisterMouseMapSlot, MouseRectTable, &GaugeHeader);
}

uint32_t __stdcall GaugeInitialize() { return CallElementService(InitializeElementsSlot, Root()); }

uint32_t __stdcall GaugeUpdate() { return CallElementService(UpdateElementsSlot, Root()); }

uint32_t __stdcall GaugeGenerate(uint32_t generateArgument) {
    return CallElementService(GenerateElementsSlot, Root(), generateArgument);
}

uint32_t __stdcall GaugeDraw() { return CallElementService(DrawElementsSlot, Root()); }

uint32_t __stdcall GaugeKill() {
    CallMouseMapService(UnregisterMouseMapSlot, MouseRectTable, &GaugeHeader);
    return CallElementService(KillElementsSlot, Root());
}

constinit GaugeHeaderRecord GaugeHeader = {
    GaugeHeaderVersion, GaugeName, ElementListHead,
    GaugeQuery, GaugeInstall, GaugeInitialize, GaugeUpdate, GaugeGenerate, GaugeDraw, GaugeKill,
    0, 100, {},
};
