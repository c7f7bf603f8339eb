// panelhost: runs a gauge DLL end to end without the simulator, as a scripted session and,
// with --window, in a panel window a pilot can click and fly with.
// Reads: the command line (see UsageText in commands.cpp). Writes: readouts on stdout, PNG
// snapshots, errors on stderr with a non-zero exit code (failure.h).
#include <cstdio>

#include "panelhost/commands.h"
#include "panelhost/failure.h"
#include "panelhost/readout.h"
#include "panelhost/session.h"

int main(int argc, char** argv) {
    // Each readout line is written as it is printed: an error ends the process at once, with
    // nothing left in a buffer to flush.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SessionPlan plan = ParseCommandLine(argc, argv);
    if (plan.flightReadouts) PrintFlightReadouts();
    RunSession(plan);
    // The gauge is unloaded by now; ending here, not through the C library's exit, makes sure no
    // routine of its runs again even if it kept itself loaded.
    EndProcess(SessionPassed);
}
