// Every call into the gauge goes through CallGauge, so that the host knows which routine is
// running and at which step of the session: a fault inside it, a routine that never returns and a
// service called back from inside a callback are each reported by name, and nothing the gauge
// does can crash the host or leave it hanging.
// Reads: nothing of the gauge's. Writes: the stack of calls in progress; installs a process-wide
// exception filter and a watchdog thread (GuardGaugeCalls).
#pragma once
#include <string>

// A host service the gauge calls is a frame of its own: the watchdog does not count its time
// against the gauge.
enum class GaugeCallKind { Routine, Callback, MouseRoutine, HostService };

// Installs the exception filter and starts the watchdog: a routine that runs longer than
// watchdogSeconds (0: never) ends the session.
void GuardGaugeCalls(unsigned watchdogSeconds);

// The step of the session the calls belong to, for the messages ("step 3, click power").
void SetSessionStep(const std::string& step);

void EnterGaugeCall(const std::string& routine, GaugeCallKind kind);
// Ends the innermost call; the call below it counts its time afresh from here.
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
