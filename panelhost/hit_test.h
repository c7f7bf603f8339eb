// The host's hit test over a mouse map, used by the panel host and by the tests as their model
// of the simulator: the hot spot whose rectangle holds a face pixel (left and top edges included,
// right and bottom excluded) and whose event mask names the event, or none.
// Reads: the mouse map, and for CheckMouseMapEnds the gauge's image bounds from its PE header.
// Writes: nothing.
#pragma once
#include "host/element_records.h"

// The list must reach its end record (the panel host checks that when the map is installed).
inline const MouseRect* FindHotSpot(const MouseRect* list, int x, int y, uint32_t event) {
    for (const MouseRect* record = list; record->kind != MouseListEnd; ++record) {
        if (record->kind != MouseHotSpot || (record->eventMask & event) == 0) continue;
        if (x >= record->x && x < record->x + record->width && y >= record->y && y < record->y + record->height)
            return record;
    }
    return nullptr;
}

// Ends the session (ContractBroken) unless the list reaches its end record inside the gauge's
// image: a map without one would be walked into whatever follows it.
void CheckMouseMapEnds(const MouseRect* list);
