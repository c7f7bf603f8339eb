// The calls in progress, the exception filter that reports a fault inside one, and the watchdog.
// The filter and the watchdog read the calls from fixed records, not the heap, which a faulting
// gauge may have damaged; the watchdog reads them as one consistent copy (the generation count
// below), never a frame half entered or left.
#include "panelhost/gauge_call.h"

#include <windows.h>

#include "panelhost/face_check.h"
#include "panelhost/failure.h"
#include "panelhost/service_table.h"
#include "panelhost/text_buffers.h"
#include "panelhost/x87_state.h"

namespace {

constexpr LONG MaxDepth = 16;
constexpr int NameSize = 96;

struct CallFrame {
    char routine[NameSize];
    GaugeCallKind kind;
    DWORD started;       // GetTickCount() at entry, moved on by the time of every service it called
    X87State handedIn;   // what the routine was handed, for the check after it
};

CallFrame Frames[MaxDepth];
volatile LONG Depth = 0;
char Step[NameSize] = "loading";
// Odd while the main thread changes the frames or the step.
volatile LONG Generation = 0;
DWORD WatchdogMilliseconds = 0;
// The thread that runs the session: the only writer of the frames and the step.
DWORD SessionThread = 0;

void BeginChange() { InterlockedIncrement(&Generation); }
void EndChange() { InterlockedIncrement(&Generation); }

void Copy(char (&to)[NameSize], const char* from) { lstrcpynA(to, from, NameSize); }

// The gauge's file as LoadLibraryA was given it, for telling the gauge's code from the host's.
char GaugePath[MAX_PATH] = "";

// Whether the code at address belongs to the gauge's library; never touches the heap.
bool InGaugeImage(const void* address) {
    HMODULE module = nullptr;
    char name[MAX_PATH];
    if (GaugePath[0] == '\0' ||
        !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const char*>(address), &module))
        return false;
    const DWORD length = GetModuleFileNameA(module, name, sizeof name);
    return length > 0 && length < sizeof name && lstrcmpiA(name, GaugePath) == 0;
}

// The innermost call's name, for the filter; never reads outside the frames.
const char* RoutineInProgress() {
    const LONG depth = Depth;
    return depth > 0 && depth <= MaxDepth ? Frames[depth - 1].routine : "the gauge's own code, outside any routine the host called";
}

// What ExceptionName calls a code it has no name of its own for.
constexpr const char* UnnamedException = "exception";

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
    default: return UnnamedException;
    }
}

// Whether the code is one of the processor's faults that ExceptionName names: not a software
// exception a routine raises (a C++ throw, a debug string) that its own handler may catch.
bool IsNamedFault(DWORD code) { return ExceptionName(code) != UnnamedException; }

// A fault is reported from the exception filter, but the process ends outside it: the filter
// resumes the faulting thread here, on a stack of its own (the thread's may be what failed).
volatile ExitCode FaultExitCode = GaugeFault;
alignas(16) unsigned char FaultStack[64 * 1024];

[[noreturn]] void __stdcall EndAfterFault() { EndProcess(FaultExitCode); }

LONG ResumeToEnd(EXCEPTION_POINTERS* pointers, ExitCode code, const char* message) {
    WriteErrorLine(message);
    FaultExitCode = code;
    CONTEXT& context = *pointers->ContextRecord;
    context.Esp = static_cast<DWORD>(reinterpret_cast<uintptr_t>(FaultStack + sizeof FaultStack - 16));
    context.Eip = static_cast<DWORD>(reinterpret_cast<uintptr_t>(&EndAfterFault));
    context.EFlags &= ~0x400u;  // the direction flag: the system's code expects it clear, a gauge may have set it
    return EXCEPTION_CONTINUE_EXECUTION;
}

LONG WINAPI ReportFault(EXCEPTION_POINTERS* pointers) {
    ClaimReport(GaugeFault);
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    const bool hasAddress = record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2;
    const uintptr_t touched = hasAddress ? record.ExceptionInformation[1] : 0;
    char message[640];
    char detail[256];
    // A call of a service slot the host does not offer, or a read of one far outside the table,
    // lands in the table's trap zones: at the instruction's address, or at the address read.
    long slot;
    if (SlotOfTrapAddress(reinterpret_cast<uintptr_t>(record.ExceptionAddress), &slot) ||
        (hasAddress && SlotOfTrapAddress(touched, &slot))) {
        wsprintfA(message, "unexpected call of host service slot %ld, which this host does not offer (%s, %s)", slot,
                  RoutineInProgress(), Step);
        return ResumeToEnd(pointers, ContractBroken, message);
    }
    // A write beyond a text buffer's guards faults in the inaccessible page there.
    if (hasAddress && DescribeTextBufferFault(touched, detail, sizeof detail)) {
        wsprintfA(message, "text buffer overrun in %s, %s: %s", RoutineInProgress(), Step, detail);
        return ResumeToEnd(pointers, ContractBroken, message);
    }
    // No gauge routine runs and the faulting code is not the gauge's: the host's own fault.
    const bool hostsOwn = Depth == 0 && !InGaugeImage(record.ExceptionAddress);
    wsprintfA(message, "%s at address 0x%08lX in %s, %s", ExceptionName(record.ExceptionCode),
              static_cast<unsigned long>(reinterpret_cast<uintptr_t>(record.ExceptionAddress)),
              hostsOwn ? "the panel host itself, while no gauge routine ran" : RoutineInProgress(), Step);
    if (hasAddress) {
        const char* access = record.ExceptionInformation[0] == 0 ? "reading" : record.ExceptionInformation[0] == 1 ? "writing" : "executing";
        wsprintfA(message + lstrlenA(message), " (%s 0x%08lX)", access, static_cast<unsigned long>(touched));
    }
    if (hostsOwn) lstrcatA(message, "; a fault of the host's own, not inside the gauge");
    return ResumeToEnd(pointers, hostsOwn ? HostFault : GaugeFault, message);
}

// A fault in the library's entry routine: the system's loader runs that routine inside a handler
// of its own, which would catch the fault and fail LoadLibraryA with no word of where (or, under
// qemu-user, crash). Seen first, before any handler of the loader's, and reported as any fault.
// Only faults in the gauge's own code on the session's thread: the system's code may fault and
// handle its faults while the routine runs.
LONG WINAPI ReportEntryRoutineFault(EXCEPTION_POINTERS* pointers) {
    const LONG depth = Depth;
    if (depth <= 0 || depth > MaxDepth || Frames[depth - 1].kind != GaugeCallKind::EntryRoutine ||
        GetCurrentThreadId() != SessionThread)
        return EXCEPTION_CONTINUE_SEARCH;
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    if (!IsNamedFault(record.ExceptionCode) || !InGaugeImage(record.ExceptionAddress))
        return EXCEPTION_CONTINUE_SEARCH;
    return ReportFault(pointers);
}

// The innermost call and the step as one consistent copy; false while the main thread is
// changing them (the watchdog looks again a moment later).
bool CopyInnermost(CallFrame* frame, char (&step)[NameSize]) {
    const LONG generation = Generation;
    if (generation & 1) return false;
    MemoryBarrier();
    const LONG depth = Depth;
    if (depth <= 0 || depth > MaxDepth) return false;
    *frame = Frames[depth - 1];
    CopyMemory(step, Step, NameSize);
    MemoryBarrier();
    return Generation == generation;
}

DWORD WINAPI Watch(void*) {
    for (;;) {
        Sleep(100);
        CallFrame frame;
        char step[NameSize];
        if (!CopyInnermost(&frame, step) || frame.kind == GaugeCallKind::HostService) continue;
        frame.routine[NameSize - 1] = step[NameSize - 1] = '\0';
        if (GetTickCount() - frame.started <= WatchdogMilliseconds) continue;
        ClaimReport(GaugeHung);
        char message[480];
        wsprintfA(message, "%s has not returned after %lu seconds, %s (the watchdog; --watchdog SECONDS sets it)",
                  frame.routine, WatchdogMilliseconds / 1000, step);
        WriteErrorLine(message);
        EndProcess(GaugeHung);
    }
}

std::string Hex(uint16_t word) {
    char text[8];
    wsprintfA(text, "0x%04X", word);
    return text;
}

// The host's exception filter must still be the one in place: with a gauge's own, a later fault
// would end the process without a word. The host's is put back before it says so.
void CheckFilter(const CallFrame& frame) {
    if (SetUnhandledExceptionFilter(ReportFault) == ReportFault) return;
    Fail(ContractBroken, std::string(frame.routine) + ", " + Step +
                             ": it put an unhandled-exception filter of its own in place of the panel host's (the host "
                             "put its own back; a gauge leaves the process's filter alone)");
}

// The x87 state a routine hands back must be the one it was handed: the caller's arithmetic runs
// on with it. The host's own state is put back before it says so.
void CheckX87(const CallFrame& frame) {
    const X87State now = ReadX87State();
    const X87State& was = frame.handedIn;
    if (now.controlWord == was.controlWord && now.depth == was.depth) return;
    ResetX87(was.controlWord);
    const std::string where = std::string(frame.routine) + ", " + Step;
    if (now.controlWord != was.controlWord)
        Fail(ContractBroken, where + ": the x87 control word was " + Hex(was.controlWord) + " when it was called and " +
                                 Hex(now.controlWord) + " when it returned (a routine gives back the word it was handed)");
    Fail(ContractBroken, where + ": the x87 register stack held " + std::to_string(was.depth) +
                             " values when it was called and " + std::to_string(now.depth) +
                             " when it returned (a routine leaves only its result there, which the host took)");
}

}  // namespace

void GuardGaugeCalls(unsigned watchdogSeconds) {
    SessionThread = GetCurrentThreadId();
    SetUnhandledExceptionFilter(ReportFault);
    AddVectoredExceptionHandler(1, ReportEntryRoutineFault);
    WatchdogMilliseconds = watchdogSeconds * 1000;
}

void StartWatchdog() {
    if (WatchdogMilliseconds > 0) CloseHandle(CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr));
}

bool OnSessionThread() { return SessionThread == 0 || GetCurrentThreadId() == SessionThread; }

void NoteGaugePath(const std::string& path) { lstrcpynA(GaugePath, path.c_str(), sizeof GaugePath); }

void SetSessionStep(const std::string& step) {
    BeginChange();
    Copy(Step, step.c_str());
    EndChange();
}

void EnterGaugeCall(const std::string& routine, GaugeCallKind kind) {
    if (Depth >= MaxDepth) Fail(ContractBroken, "calls into the gauge nest more than 16 deep at " + routine);
    const X87State handedIn = kind == GaugeCallKind::HostService ? X87State{} : ReadX87State();
    BeginChange();
    CallFrame& frame = Frames[Depth];
    Copy(frame.routine, routine.c_str());
    frame.kind = kind;
    frame.handedIn = handedIn;
    frame.started = GetTickCount();
    InterlockedIncrement(&Depth);
    EndChange();
}

void LeaveGaugeCall() {
    BeginChange();
    const LONG depth = Depth;
    const CallFrame left = Frames[depth - 1];
    // The routine that called a service counts on from where it was: the service's time is the host's.
    if (left.kind == GaugeCallKind::HostService && depth >= 2) Frames[depth - 2].started += GetTickCount() - left.started;
    InterlockedDecrement(&Depth);
    EndChange();
    if (left.kind == GaugeCallKind::HostService) return;
    CheckFilter(left);
    CheckX87(left);
    CheckInstalledFace(std::string(left.routine) + ", " + Step);
}

std::string CallbackInProgress() {
    if (Depth == 0) return "";
    const CallFrame& frame = Frames[Depth - 1];
    return frame.kind == GaugeCallKind::Callback || frame.kind == GaugeCallKind::MouseRoutine ? frame.routine : "";
}
