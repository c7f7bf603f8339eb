// How the panel host gives up: one message on standard error and a non-zero exit code, the
// process ended at once. Standard output is unbuffered (main), so no readout is left unwritten
// and nothing needs flushing, in a heap a broken gauge may have damaged, on the way out.
// Reads: nothing. Writes: the message to stderr.
#pragma once
#include <string>

enum ExitCode : int {
    SessionPassed = 0,
    BadArgument = 2,      // the command line or the script
    BadModule = 3,        // the path, the library or its exported records
    ContractBroken = 4,   // the gauge called something this host does not offer, overran a buffer,
                          // changed its element tree or handed back a changed x87 state
    OutputFailed = 5,     // a PNG could not be written
    GaugeFault = 6,       // a fault (access violation, illegal instruction, ...) inside a gauge routine
    GaugeHung = 7,        // a gauge routine did not return within the watchdog's time
    NoDisplay = 8,        // --window where no display is available
    HostFault = 9,        // a fault in the panel host's own code, while no gauge routine ran
};

[[noreturn]] void Fail(ExitCode code, const std::string& message);

// The parts of Fail, for the exception filter and the watchdog, which may not touch the heap.
// A process reports once: ClaimReport returns to the first caller only. A caller on another thread
// waits for the first to end the process; a second report on the same thread (a fault while
// reporting one) ends it at once, without a message.
void ClaimReport(ExitCode code);
void WriteErrorLine(const char* message);
// Ends the process at once: no routine of a loaded library (the gauge's detach) runs again, and
// no other thread is waited for.
[[noreturn]] void EndProcess(ExitCode code);

// The system's words for an error code or HRESULT, without the line end; "" where it has none.
std::string SystemText(unsigned long code);
