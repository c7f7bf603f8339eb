// Walks the mouse map's records up to the end record and tests each hot spot's rectangle and
// event mask; group records only bracket the hot spots. Reads: the list. Writes: nothing.
#include "panelhost/hit_test.h"

#include "panelhost/failure.h"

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
