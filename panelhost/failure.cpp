// Reports a fatal error and ends the process at once, also from inside a gauge callback, the
// exception filter or the watchdog thread.
#include "panelhost/failure.h"

#include <windows.h>

namespace {

volatile LONG ReportingThread = 0;

}  // namespace

void ClaimReport(ExitCode code) {
    const auto self = static_cast<LONG>(GetCurrentThreadId());
    const LONG first = InterlockedCompareExchange(&ReportingThread, self, 0);
    if (first == 0) return;
    if (first != self) Sleep(10000);  // the first report ends the process long before this
    EndProcess(code);
}

void WriteErrorLine(const char* message) {
    char line[2048] = "panelhost: error: ";
    const int prefix = lstrlenA(line);
    lstrcpynA(line + prefix, message, static_cast<int>(sizeof line) - prefix - 1);
    lstrcatA(line, "\n");
    DWORD written;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, static_cast<DWORD>(lstrlenA(line)), &written, nullptr);
}

void EndProcess(ExitCode code) {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    ExitProcess(static_cast<UINT>(code));  // only if the system refused to terminate its own process
}

void Fail(ExitCode code, const std::string& message) {
    ClaimReport(code);
    WriteErrorLine(message.c_str());
    EndProcess(code);
}

std::string SystemText(unsigned long code) {
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                   nullptr);
    std::string words = text;
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ')) words.pop_back();
    return words;
}
