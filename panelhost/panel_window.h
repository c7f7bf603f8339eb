// The panel window: the gauge's face drawn as the snapshots draw it, enlarged, refreshed about 18
// times a second while a simple aircraft flies, with the gauge's buttons under the mouse and a
// status line of the aircraft's position, heading and ground speed below the face.
// Reads: the window's mouse and keys, the aircraft's start from Host().variables. Writes: the
// aircraft's variables, a readout on stdout for the opening and for every click and key (the
// same readouts as the session's steps, numbered on from step); ends the program with NoDisplay
// where no display is available.
#pragma once
#include "panelhost/commands.h"
#include "panelhost/gauge_module.h"

// Returns when the window is closed (Esc, or its close box), with the next step's number.
int RunPanelWindow(const GaugeModule& module, const WindowOptions& options, int step);
