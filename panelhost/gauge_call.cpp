// The calls in progress, the exception filter that reports a fault inside one, and the watchdog.
// The filter and the watchdog read the calls from fixed records, not the heap, which a faulting
// gauge may have damaged.
#include "panelhost/gauge_call.h"

#include <windows.h>

#include <cstdio>

#include "panelhost/failure.h"
#include "panelhost/service_table.h"

namespace {

constexpr int MaxDepth = 16;
constexpr int NameSize = 96;

struct CallFrame {
    char routine[NameSize];
    GaugeCallKind kind;
    DWORD started;  // GetTickCount()
};

CallFrame Frames[MaxDepth];
volatile LONG Depth = 0;
char Step[NameSize] = "loading";
DWORD WatchdogMilliseconds = 0;

void Copy(char (&to)[NameSize], const std::string& from) {
    lstrcpynA(to, from.c_str(), NameSize);
}

const char* ExceptionName(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
    case EXCEPTION_PRIV_INSTRUCTION: return "privileged instruction";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "integer division by zero";
    case EXCEPTION_INT_OVERFLOW: return "integer overflow";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: return "floating-point division by zero";
    case EXCEPTION_FLT_INVALID_OPERATION: return "invalid floating-point operation";
    case EXCEPTION_FLT_OVERFLOW: return "floating-point overflow";
    case EXCEPTION_FLT_UNDERFLOW: return "floating-point underflow";
    case EXCEPTION_FLT_INEXACT_RESULT: return "inexact floating-point result";
    case EXCEPTION_FLT_STACK_CHECK: return "x87 stack fault";
    case EXCEPTION_FLT_DENORMAL_OPERAND: return "denormal floating-point operand";
    default: return "exception";
    }
}

// Writes the message without touching the heap.
void WriteMessage(const char* message) {
    std::fflush(stdout);
    char line[512];
    wsprintfA(line, "panelhost: error: %s\n", message);
    DWORD written;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, lstrlenA(line), &written, nullptr);
}

// Ends the process at once: nothing of the gauge's (its detach routine) may run again.
[[noreturn]] void Terminate(ExitCode code) {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    ExitProcess(static_cast<UINT>(code));
}

[[noreturn]] void Report(ExitCode code, const char* message) {
    WriteMessage(message);
    Terminate(code);
}

// A fault is reported from the exception filter, but the process ends outside it: the filter
// resumes the faulting thread here, on a stack of its own (the thread's may be what failed).
volatile ExitCode FaultExitCode = GaugeFault;
alignas(16) unsigned char FaultStack[64 * 1024];

[[noreturn]] void __stdcall EndAfterFault() { Terminate(FaultExitCode); }

LONG ResumeToEnd(EXCEPTION_POINTERS* pointers, ExitCode code, const char* message) {
    WriteMessage(message);
    FaultExitCode = code;
    CONTEXT& context = *pointers->ContextRecord;
    context.Esp = static_cast<DWORD>(reinterpret_cast<uintptr_t>(FaultStack + sizeof FaultStack - 16));
    context.Eip = static_cast<DWORD>(reinterpret_cast<uintptr_t>(&EndAfterFault));
    return EXCEPTION_CONTINUE_EXECUTION;
}

LONG WINAPI ReportFault(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    char message[480];
    // A call of a service slot the host does not offer, or a read of one far outside the table,
    // lands in the table's trap zones: at the instruction's address, or at the address read.
    long slot;
    const bool trapped =
        SlotOfTrapAddress(reinterpret_cast<uintptr_t>(record.ExceptionAddress), &slot) ||
        (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2 &&
         SlotOfTrapAddress(record.ExceptionInformation[1], &slot));
    if (trapped) {
        wsprintfA(message, "unexpected call of host service slot %ld, which this host does not offer (%s, %s)", slot,
                  Depth > 0 ? Frames[Depth - 1].routine : "no routine", Step);
        return ResumeToEnd(pointers, ContractBroken, message);
    }
    const char* where = Depth > 0 ? Frames[Depth - 1].routine : "the panel host itself, outside any gauge routine";
    wsprintfA(message, "%s at address 0x%08lX in %s, %s", ExceptionName(record.ExceptionCode),
              static_cast<unsigned long>(reinterpret_cast<uintptr_t>(record.ExceptionAddress)), where, Step);
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2) {
        const char* access = record.ExceptionInformation[0] == 0 ? "reading" : record.ExceptionInformation[0] == 1 ? "writing" : "executing";
        wsprintfA(message + lstrlenA(message), " (%s 0x%08lX)", access, static_cast<unsigned long>(record.ExceptionInformation[1]));
    }
    return ResumeToEnd(pointers, GaugeFault, message);
}

DWORD WINAPI Watch(void*) {
    for (;;) {
        Sleep(100);
        const LONG depth = Depth;
        if (depth <= 0 || depth > MaxDepth) continue;
        const CallFrame& frame = Frames[depth - 1];
        if (frame.kind != GaugeCallKind::HostService && GetTickCount() - frame.started > WatchdogMilliseconds) {
            char message[480];
            wsprintfA(message, "%s has not returned after %lu seconds, %s (the watchdog; --watchdog SECONDS sets it)",
                      frame.routine, WatchdogMilliseconds / 1000, Step);
            Report(GaugeHung, message);
        }
    }
}

}  // namespace

void GuardGaugeCalls(unsigned watchdogSeconds) {
    SetUnhandledExceptionFilter(ReportFault);
    WatchdogMilliseconds = watchdogSeconds * 1000;
    if (watchdogSeconds > 0) CloseHandle(CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr));
}

void SetSessionStep(const std::string& step) { Copy(Step, step); }

void EnterGaugeCall(const std::string& routine, GaugeCallKind kind) {
    if (Depth >= MaxDepth) Fail(ContractBroken, "calls into the gauge nest more than 16 deep at " + routine);
    CallFrame& frame = Frames[Depth];
    Copy(frame.routine, routine);
    frame.kind = kind;
    frame.started = GetTickCount();
    InterlockedIncrement(&Depth);
}

void LeaveGaugeCall() {
    InterlockedDecrement(&Depth);
    if (Depth > 0) Frames[Depth - 1].started = GetTickCount();
}

std::string CallbackInProgress() {
    if (Depth == 0) return "";
    const CallFrame& frame = Frames[Depth - 1];
    return frame.kind == GaugeCallKind::Callback || frame.kind == GaugeCallKind::MouseRoutine ? frame.routine : "";
}
