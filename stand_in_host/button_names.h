// The buttons of the quorin face by name. A name stands for a hot spot of the mouse map the gauge
// registers, by its place among the hot spots, and a click on it lands in the middle of that hot
// spot's rectangle: the click points come from the gauge itself.
// Reads: a name, or a mouse map. Writes: nothing.
#pragma once
#include <string>

#include "face/face_order.h"
#include "host/element_records.h"
#include "stand_in_host/named_order.h"

// Each hot spot of MouseRectTable (face/mouse_map.cpp) by the Button it is, and ButtonNames[button].
inline constexpr MemberName<Button> ButtonNameTable[] = {
    {PowerButtonSpot, "power"},
    {PreviousRegionSpot, "region-"},
    {NextRegionSpot, "region+"},
    {PreviousGroupSpot, "group-"},
    {NextGroupSpot, "group+"},
    {StepBack1Spot, "back1"},
    {StepForward1Spot, "fwd1"},
    {StepForward10Spot, "fwd10"},
    {StepBack10Spot, "back10"},
};
inline constexpr std::array<const char*, ButtonCount> ButtonNames = NamesByMember<ButtonCount>(ButtonNameTable);

// The button's place among the hot spots (its Button), or -1 for a name that is none of them. The
// name is length characters at text, not terminated: read without a C library, as the bare
// program reads.
inline int ButtonIndex(const char* text, int length) {
    for (int i = 0; i < ButtonCount; ++i) {
        const char* name = ButtonNames[i];
        int at = 0;
        while (at < length && name[at] != '\0' && name[at] == text[at]) ++at;
        if (at == length && name[at] == '\0') return i;
    }
    return -1;
}

// "power, region-, ..." for messages.
inline std::string ButtonList() {
    std::string names;
    for (const char* name : ButtonNames) names += std::string(names.empty() ? "" : ", ") + name;
    return names;
}

// The hot spot at that place in the list, or nullptr if the list has fewer.
inline const MouseRect* NthHotSpot(const MouseRect* list, int index) {
    for (const MouseRect* record = list; record->kind != MouseListEnd; ++record)
        if (record->kind == MouseHotSpot && index-- == 0) return record;
    return nullptr;
}

// "name what, name what, ...": each named button, in the order of the hot spots, with what describe
// says of its hot spot; the list stops at the first name the map has no hot spot for.
inline std::string DescribeButtons(const MouseRect* map, std::string (*describe)(const MouseRect& spot)) {
    std::string list;
    for (int index = 0; index < ButtonCount; ++index) {
        const MouseRect* spot = NthHotSpot(map, index);
        if (spot == nullptr) break;
        list += (list.empty() ? "" : ", ") + std::string(ButtonNames[index]) + " " + describe(*spot);
    }
    return list;
}

// Where a click on a named button lands: the middle of its hot spot.
struct FacePixel {
    int x, y;
};
inline FacePixel MiddleOf(const MouseRect& spot) { return {spot.x + spot.width / 2, spot.y + spot.height / 2}; }
