// The face's records: the element tree handed to the host and the mouse map of the buttons.
// Reads: nothing. Writes: nothing; callbacks write their own element's flags and text buffer.
#pragma once
#include "face/element_records.h"

inline constexpr int MouseRectCount = 14;

// Each text element's maxLength: the longest text its callback writes, in characters.
inline constexpr int32_t AirportNameTextLength = 14;
inline constexpr int32_t DistanceTextLength = 8;       // "%5d NM"
inline constexpr int32_t RegionTextLength = 8;
inline constexpr int32_t WaypointNumberTextLength = 7;  // "WP %4d"
inline constexpr int32_t StateCountryTextLength = 14;

// The gauge header every element points back to (module/gauge_records.h defines it).
extern GaugeHeaderRecord GaugeHeader;

extern BackgroundElementRecord BackgroundElement;
extern BearingSpriteRecord BearingSprite;
extern TextElementRecord AirportNameText;
extern TextElementRecord DistanceText;
extern TextElementRecord RegionText;
extern TextElementRecord WaypointNumberText;
extern TextElementRecord StateCountryText;
// Writable, like every record the host can see: a host of the era may write words of its own
// into what it is handed.
extern ElementHeader* ElementListHead[2];
extern ElementHeader* ChildElementList[7];
extern MouseRect MouseRectTable[MouseRectCount];
