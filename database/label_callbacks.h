// The callbacks of the four label elements: airport name, region, waypoint number and state or
// country, and the three label elements besides the airport name (controls/selection.h) that they
// write. Each reads WaypointIndex and PowerSwitch and writes only its own element.
#pragma once
#include <cstdint>
#include "controls/selection.h"
#include "host/element_records.h"

// Each label element's maxLength: the longest text its callback writes, in characters.
inline constexpr int32_t AirportNameTextLength = 14;
inline constexpr int32_t RegionTextLength = 8;
inline constexpr int32_t WaypointNumberTextLength = 7;  // "WP %4d"
inline constexpr int32_t StateCountryTextLength = 14;

// The label elements; face/face_elements.cpp lays them out.
extern TextElementRecord RegionText;
extern TextElementRecord WaypointNumberText;
extern TextElementRecord StateCountryText;

double __stdcall AirportNameCallback(uint32_t, uint32_t);
double __stdcall RegionLabelCallback(uint32_t, uint32_t);
double __stdcall WaypointNumberCallback(uint32_t, uint32_t);
double __stdcall StateCountryLabelCallback(uint32_t, uint32_t);
