// What the tests change of the module, and the rows they name. ModuleStateGuard keeps a copy of
// the selection, the five text elements' records (buffers, flags, source variables), the
// needle's and the background's records and the needle's three variable records, and puts them
// all back when it ends: a test leaves the module as it found it.
// Reads and writes: those records.
#pragma once
#include <array>
#include <cstdint>

#include "controls/selection.h"
#include "face/face.h"
#include "navigation/bearing_callback.h"
#include "navigation/distance_callback.h"

inline constexpr int32_t OriginRow = 3775;  // the position tables' row at latitude 0, longitude 0
// The first waypoint of each region, as RegionTable gives them.
inline constexpr int RegionFirsts[16] = {0,    249,  586,  1401, 1944, 2282, 2426, 3273,
                                         3295, 3420, 3615, 3623, 3710, 3738, 3742, 3761};

// The text elements, as the face's child list hands them to the host: the children after the
// needle, TextElements[child - FirstTextChild] for each FaceChild (face/face_order.h) but NeedleChild.
inline constexpr int FirstTextChild = AirportNameChild;
inline constexpr int TextChildCount = FaceChildCount - FirstTextChild;
inline const std::array<TextElementRecord*, TextChildCount> TextElements = [] {
    std::array<TextElementRecord*, TextChildCount> texts{};
    for (int child = FirstTextChild; child < FaceChildCount; ++child)
        texts[child - FirstTextChild] = reinterpret_cast<TextElementRecord*>(ChildElementList[child]);
    return texts;
}();

class ModuleStateGuard {
public:
    ModuleStateGuard()
        : waypoint_(WaypointIndex), region_(RegionCursor), group_(GroupCursor), power_(PowerSwitch),
          sprite_(BearingSprite), background_(BackgroundElement),
          variables_{BearingLatitudeVar, BearingLongitudeVar, BearingHeadingVar} {
        for (int i = 0; i < TextChildCount; ++i) texts_[i] = *TextElements[i];
    }
    ~ModuleStateGuard() {
        for (int i = 0; i < TextChildCount; ++i) *TextElements[i] = texts_[i];
        WaypointIndex = waypoint_;  // after the airport-name record, which holds it
        RegionCursor = region_;
        GroupCursor = group_;
        PowerSwitch = power_;
        BearingSprite = sprite_;
        BackgroundElement = background_;
        BearingLatitudeVar = variables_[0];
        BearingLongitudeVar = variables_[1];
        BearingHeadingVar = variables_[2];
    }
    ModuleStateGuard(const ModuleStateGuard&) = delete;
    ModuleStateGuard& operator=(const ModuleStateGuard&) = delete;

private:
    double waypoint_;
    int16_t region_, group_;
    uint16_t power_;
    TextElementRecord texts_[5];
    BearingSpriteRecord sprite_;
    BackgroundElementRecord background_;
    ModuleVar variables_[3];
};
