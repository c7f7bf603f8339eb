// The callbacks of the four label elements: airport name, region, waypoint number and state or
// country. Each reads WaypointIndex and PowerSwitch and writes only its own element.
#pragma once
#include <cstdint>

double __stdcall AirportNameCallback(uint32_t, uint32_t);
double __stdcall RegionLabelCallback(uint32_t, uint32_t);
double __stdcall WaypointNumberCallback(uint32_t, uint32_t);
double __stdcall StateCountryLabelCallback(uint32_t, uint32_t);
