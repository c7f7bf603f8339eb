// One panel-host session: load the gauge, run its lifecycle around the planned steps and the
// panel window (when the plan opens one), unload.
// Reads: the SessionPlan. Writes: readouts on stdout, PNG snapshots; returns the exit code.
#pragma once
#include "panelhost/commands.h"

int RunSession(const SessionPlan& plan);
