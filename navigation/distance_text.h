// The distance from a waypoint offset and its 8-character readout text.
// Reads: the offset or distance handed in. Writes: only the text element handed in (of the
// distance's length, 8), its first 8 characters and a terminator, so never past its buffer.
#pragma once
#include "host/element_records.h"
#include "navigation/waypoint_offset.h"

// Nautical miles (arc-minutes), rounded to single precision; the squares are summed in double.
float WaypointDistance(const WaypointOffsetResult& offset);

// distance: 0 or more (or NaN), as WaypointDistance gives it. "%5d NM", the distance truncated;
// below 9.95 "%5.1f NM" with a tie rounding up ("  1.3 NM" for 1.25).
void WriteDistanceText(TextElementRecord& element, float distance);
