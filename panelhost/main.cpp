// panelhost: runs a gauge DLL end to end without the simulator, as a scripted session and,
// with --window, in a panel window a pilot can click and fly with.
// Reads: the command line (see UsageText in commands.cpp). Writes: readouts on stdout, PNG
// snapshots, errors on stderr with a non-zero exit code (failure.h).
#include <cstdio>

#include "panelhost/commands.h"
#include "panelhost/session.h"

int main(int argc, char** argv) {
    SessionPlan plan = ParseCommandLine(argc, argv);
    int code = RunSession(plan);
    std::fflush(stdout);
    return code;
}
