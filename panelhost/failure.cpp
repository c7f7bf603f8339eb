// Reports a fatal error and ends the process at once, also from inside a gauge callback.
#include "panelhost/failure.h"

#include <windows.h>

#include <cstdio>

void Fail(ExitCode code, const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "panelhost: error: %s\n", message.c_str());
    std::fflush(stderr);
    ExitProcess(static_cast<UINT>(code));
}
