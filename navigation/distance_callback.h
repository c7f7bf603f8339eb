// The distance readout: its callback and the text element it writes (navigation/distance_callback.cpp).
// Reads: WaypointIndex, PowerSwitch, the position tables, DistanceText's first two source
// variables. Writes: DistanceText's text buffer and the hidden bit of its flags.
#pragma once
#include <cstdint>
#include "host/element_records.h"

inline constexpr int32_t DistanceTextLength = 8;  // "%5d NM"

// The readout's element; face/face_elements.cpp lays it out.
extern TextElementRecord DistanceText;

double __stdcall DistanceCallback(uint32_t, uint32_t);
