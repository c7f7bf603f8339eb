// What the host does to an installed gauge, shared by the scripted session and the window: a
// panel cycle, a draw, a click at a face pixel, the aircraft placed, turned or read back.
// Reads: the gauge's records, the mouse map it registered, the aircraft's variables. Writes: Host():
// the aircraft's variables and, through the gauge's calls, the frame; every gauge routine runs
// through CallGauge.
#pragma once
#include <cstdint>
#include <string>

#include "host/element_records.h"
#include "panelhost/aircraft.h"
#include "panelhost/gauge_module.h"

// One of the gauge's routines without an argument ("update", "kill", ...), as one guarded call.
uint32_t CallRoutine(const char* routine, GaugeRoutine call);

// update, generate and draw, as the simulator's panel does at every refresh.
void PanelCycle(const GaugeModule& module);
// The gauge's draw routine, or (for a gauge without one) the host's own drawing of the face.
void Draw(const GaugeModule& module);

// The hot spot of the registered mouse map that answers a left click at a face pixel, or none.
const MouseRect* HotSpotAt(int x, int y);

// A left click (count times) at a face pixel, through the hot spot there; returns what happened,
// in words, for the readout.
std::string ClickAt(int x, int y, int count);

// The aircraft's variables 0x47 and 0x48 from degrees north and east (any longitude, taken
// modulo the full turn), and 0x56 in degrees.
void PlaceAircraft(double latitudeDegrees, double longitudeDegrees);
void SetHeading(double degrees);

// The aircraft those variables describe, longitude -180 up to 180, flying at groundSpeed; and
// the variables set from an aircraft.
Aircraft AircraftInVariables(double groundSpeed);
void PutAircraftIntoVariables(const Aircraft& aircraft);
