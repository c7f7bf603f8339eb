// The nine mouse routines of the buttons. Each takes the host's two arguments unread, calls host
// service 36 with 0x10000 and 0 before touching any state, changes the selection, and returns 0.
#pragma once
#include <cstdint>
#include "host/fpu_control.h"
#include "host/host_services.h"

uint32_t __stdcall PowerButton(uint32_t, uint32_t);
uint32_t __stdcall StepForward1(uint32_t, uint32_t);
uint32_t __stdcall StepBack1(uint32_t, uint32_t);
uint32_t __stdcall StepForward10(uint32_t, uint32_t);
uint32_t __stdcall StepBack10(uint32_t, uint32_t);
uint32_t __stdcall PreviousRegion(uint32_t, uint32_t);
uint32_t __stdcall NextRegion(uint32_t, uint32_t);
uint32_t __stdcall PreviousGroup(uint32_t, uint32_t);
uint32_t __stdcall NextGroup(uint32_t, uint32_t);

// What each of them does with a click: service 36 under the host's own control word, then the
// change of the selection, a [[gnu::noipa]] routine, under the module's; 0 to the host.
template <auto ChangeSelection>
uint32_t AnswerClick() {
    CallMouseEventService();
    WithExactArithmetic<ChangeSelection>();
    return 0;
}
