// The host's hit test over a mouse map: the hot spot whose rectangle holds a face pixel (left and
// top edges included) and whose event mask names the event, or none.
#pragma once
#include "face/element_records.h"

inline constexpr uint32_t LeftClickEvent = 0x20000000;
inline constexpr uint32_t RepeatEvent = 0x00200000;

inline const MouseRect* FindHotSpot(const MouseRect* list, int x, int y, uint32_t event) {
    for (const MouseRect* record = list; record->kind != MouseListEnd; ++record) {
        if (record->kind != MouseHotSpot || (record->eventMask & event) == 0) continue;
        if (x >= record->x && x < record->x + record->width && y >= record->y && y < record->y + record->height)
            return record;
    }
    return nullptr;
}
