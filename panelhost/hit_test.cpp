// Walks the mouse map's records up to the end record and tests each hot spot's rectangle and
// event mask; group records only bracket the hot spots.
#include "panelhost/hit_test.h"

#include <string>

#include "panelhost/failure.h"
#include "panelhost/host_state.h"

void CheckMouseMapEnds(const MouseRect* list) {
    const auto* image = reinterpret_cast<const uint8_t*>(Host().library);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(image + dos->e_lfanew);
    const uint8_t* end = image + nt->OptionalHeader.SizeOfImage;
    int records = 0;
    for (const auto* record = reinterpret_cast<const uint8_t*>(list);; record += sizeof(MouseRect), ++records) {
        if (record < image || record + sizeof(MouseRect) > end)
            Fail(ContractBroken, "the mouse map has no end record inside the gauge's image (" + std::to_string(records) +
                                     " records read, the next would lie outside it)");
        if (reinterpret_cast<const MouseRect*>(record)->kind == MouseListEnd) return;
    }
}

const MouseRect* FindHotSpot(const MouseRect* list, int x, int y, uint32_t event) {
    int records = 0;
    for (const MouseRect* record = list; record->kind != MouseListEnd; ++record) {
        if (++records > 10000) Fail(ContractBroken, "the mouse map has no end record within 10000 records");
        if (record->kind != MouseHotSpot || (record->eventMask & event) == 0) continue;
        if (x >= record->x && x < record->x + record->width && y >= record->y && y < record->y + record->height)
            return record;
    }
    return nullptr;
}
