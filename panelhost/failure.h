// How the panel host gives up: one message on standard error and a non-zero exit code.
// Reads: nothing. Writes: the message to stderr; flushes stdout first so the readouts stay in order.
#pragma once
#include <string>

enum ExitCode : int {
    BadArgument = 2,      // the command line or the script
    BadModule = 3,        // the path, the library or its exported records
    ContractBroken = 4,   // the gauge called something this host does not offer, or overran a buffer
    OutputFailed = 5,     // a PNG could not be written
    GaugeFault = 6,       // a fault (access violation, illegal instruction, ...) inside a gauge routine
    GaugeHung = 7,        // a gauge routine did not return within the watchdog's time
    NoDisplay = 8,        // --window where no display is available
};

[[noreturn]] void Fail(ExitCode code, const std::string& message);

// The system's words for an error code or HRESULT, without the line end; "" where it has none.
std::string SystemText(unsigned long code);
