// One panel-host session: load the gauge, run its lifecycle around the planned steps and the
// panel window (when the plan opens one), unload.
// Reads: the SessionPlan. Writes: readouts on stdout, PNG snapshots; returns once the session
// passed (a failure ends the process with its exit code, failure.h).
#pragma once
#include "panelhost/commands.h"

void RunSession(const SessionPlan& plan);
