// The face's records: the element tree handed to the host and the mouse map of the buttons.
// The elements whose callbacks write them are declared beside those callbacks: the needle and the
// distance in navigation/, the airport name (which holds WaypointIndex) in controls/selection.h,
// the other labels in database/label_callbacks.h.
// Reads: nothing. Writes: nothing; callbacks write their own element's flags and text buffer.
#pragma once
#include "database/label_callbacks.h"
#include "face/face_order.h"
#include "host/element_records.h"
#include "navigation/bearing_callback.h"
#include "navigation/distance_callback.h"

// The two group openings, a hot spot a button, the two group closings and the list's end.
inline constexpr int MouseRectCount = FirstHotSpotRecord + ButtonCount + 3;

// The gauge header every element points back to (module/gauge_records.h defines it).
extern GaugeHeaderRecord GaugeHeader;

extern BackgroundElementRecord BackgroundElement;
// Writable, like every record the host can see: a host of the era may write words of its own
// into what it is handed.
extern ElementHeader* ElementListHead[2];
extern ElementHeader* ChildElementList[FaceChildCount + 1];  // 0-terminated
extern MouseRect MouseRectTable[MouseRectCount];
