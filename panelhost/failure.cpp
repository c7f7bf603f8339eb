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

std::string SystemText(unsigned long code) {
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                   nullptr);
    std::string words = text;
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ')) words.pop_back();
    return words;
}
