// Every call into the gauge goes through CallGauge, so that the host knows which routine is
// running and at which step of the session: a fault inside it, a routine that never returns, a
// service called back from inside a callback, and x87 state or a face left broken are each
// reported by name, and nothing the gauge does can crash the host or leave it hanging.
// Reads: nothing of the gauge's but the x87 state and the installed face after each routine.
// Writes: the stack of calls in progress; installs a process-wide exception filter and a watchdog
// thread (GuardGaugeCalls, StartWatchdog).
#pragma once
#include <string>

// A host service the gauge calls is a frame of its own: the watchdog does not count its time
// against the gauge.
// The library's entry routine (LoadLibraryA, FreeLibrary) is a kind of its own: a fault in it is
// reported before the system's loader can catch it.
enum class GaugeCallKind { Routine, Callback, MouseRoutine, HostService, EntryRoutine };

// Installs the exception filter (and, for the library's entry routine, a first look at its
// faults) and starts the watchdog: a routine that runs longer than
// watchdogSeconds (0: never) of its own time, the services it calls not counted, ends the session.
void GuardGaugeCalls(unsigned watchdogSeconds);
// Starts the watchdog's thread, once the library is loaded: a thread cannot start while the
// system's loader runs the library's entry routine (its start waits for the loader's lock), and
// under qemu-user a second thread then makes a fault in that routine end the process before any
// handler can report it. The entry routine at attach is not watched; at detach it is.
void StartWatchdog();

// Whether the caller is the session's thread, the one that calls the gauge (GuardGaugeCalls set
// it): the frames, the step and the host's state have that one writer.
bool OnSessionThread();

// The gauge library's full path as it is loaded: a fault in its code while no gauge routine runs
// is the gauge's (a thread of its own), any other the host's (HostFault).
void NoteGaugePath(const std::string& path);

// The step of the session the calls belong to, for the messages ("step 3, click power").
void SetSessionStep(const std::string& step);

void EnterGaugeCall(const std::string& routine, GaugeCallKind kind);
// Ends the innermost call. After a gauge routine it checks that the host's exception filter is
// still the one in place, that the routine handed back the x87 control word and register stack
// it was handed, and the face as installed; after a service, the
// calling routine's clock moves on by the service's time.
void LeaveGaugeCall();

template <typename Call>
auto CallGauge(const std::string& routine, GaugeCallKind kind, Call call) {
    EnterGaugeCall(routine, kind);
    auto result = call();
    LeaveGaugeCall();
    return result;
}

// The innermost call in progress if it is a callback or a mouse routine ("" otherwise): from
// there the gauge may only fetch variables and report mouse events.
std::string CallbackInProgress();
