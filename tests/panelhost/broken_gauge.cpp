// A deliberately broken gauge for the panel host's tests: a background, one text element and one
// hot spot over the whole face, which misbehaves in the way BROKEN_GAUGE names (read at start-up):
//   none                  behaves
//   fault-in-install      writes through a null pointer in its install routine
//   fault-in-callback     ... in its text callback
//   fault-in-mouse        ... in its mouse routine
//   fault-backwards       ... in its text callback, with the direction flag set
//   fault-in-two-threads  ... in its text callback and, at the same moment, in a thread it started
//   call-slot             its install routine calls the host service slot BROKEN_SLOT
//   kill-in-callback      its text callback calls slot 31 (kill the element list)
//   update-in-callback    its text callback calls slot 27 (update the element list)
//   write-before          its text callback writes the byte before its text buffer
//   write-after           ... a byte 9 past the end of its 8 characters
//   overrun               ... 300 bytes past the end of its text
//   no-end-record         installs a mouse map, outside its image, that has no end record
//   hang                  its text callback never returns
//   fetch-forever         its text callback works for 30 seconds, fetching a variable (slot 40)
//                         between stretches of its own work
//   slow-refresh          its update routine refreshes its elements (slot 27) four times, its text
//                         callback taking a second each time, then takes a second of its own:
//                         five seconds in all, no routine more than a second by its own time;
//                         its text then shows the update routine's time ("5012 ms")
//   control-word          its text callback leaves the x87 control word at 0x0000 (24-bit
//                         precision, every exception unmasked)
//   stack-left            its text callback leaves a value on the x87 register stack
//   write-300-after       its text callback writes a byte 300 past the end of its text
//   write-beyond-page     ... 5000 past it, beyond the page
//   swap-children         its text callback hands the background another child list
//   detach-hangs          its library's entry routine never returns when the library is freed
//   service-from-thread   its text callback starts a thread of its own that fetches a variable
//                         (slot 40) over and over, and returns once that thread's first fetch has
//                         (or after 5 seconds)
//   own-filter            its text callback puts an unhandled-exception filter of its own in
//                         place (one that ends the process without a word) the first time, and
//                         writes through a null pointer the second
//   map-hidden            installs a mouse map in a page of its own, which its text callback
//                         makes inaccessible (the host's hit test then faults at the next click)
//   fault-in-attach       its library's entry routine writes through a null pointer when the
//                         library is loaded
//   attach-refuses        ... returns FALSE when the library is loaded
//   fault-in-detach       ... writes through a null pointer when the library is freed
// Modes combine with '+' ("update-in-callback+detach-hangs").
// Reads: BROKEN_GAUGE (as the library is loaded, and again at start-up), BROKEN_SLOT. Writes: its own records, and whatever its mode says.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "host/element_records.h"
#include "host/module_var.h"
#include "module/gauge_records.h"
#include "resources/resource_ids.h"

namespace {

char Mode[64] = "none";
long Slot = 0;

// Whether mode is one of the '+'-separated modes of BROKEN_GAUGE.
bool Is(const char* mode) {
    const size_t length = std::strlen(mode);
    for (const char* at = Mode; (at = std::strstr(at, mode)) != nullptr; at += length)
        if ((at == Mode || at[-1] == '+') && (at[length] == '\0' || at[length] == '+')) return true;
    return false;
}

// A null pointer the compiler cannot see through (it would put a trap instruction in place of a
// write through a null it can see).
int* volatile Nowhere = nullptr;

void WriteThroughNull() { *Nowhere = 1; }

volatile LONG SecondThreadRunning = 0;

DWORD WINAPI FaultAlongside(void*) {
    InterlockedExchange(&SecondThreadRunning, 1);
    WriteThroughNull();
    return 0;
}

// slow-refresh: the time each of its routines takes of its own (its waits count as its own time).
constexpr DWORD SlowStretch = 1000;

template <typename... Arguments>
uint32_t CallSlot(long slot, Arguments... arguments) {
    using Service = uint32_t(__stdcall*)(Arguments...);
    return reinterpret_cast<Service>(ImportTable.panelServices[slot])(arguments...);
}

volatile LONG ThreadFetches = 0;

DWORD WINAPI FetchAlongside(void*) {
    ModuleVar heading = {AircraftHeadingVar, {}, 0.0, {}};
    for (;;) {
        CallSlot(40, &heading);
        InterlockedIncrement(&ThreadFetches);
    }
}

double __stdcall TextCallback(uint32_t, uint32_t);
uint32_t __stdcall ClickRoutine(uint32_t, uint32_t);

extern ElementHeader* Children[2];
extern BackgroundElementRecord Background;
extern GaugeHeaderRecord Gauge;

TextElementRecord Text = {
    {TextElement, -1, 10, 10, {}, 0, 0, &Gauge, 0, nullptr, 0, 0, {}},
    {{0, {}, 0.0, {}}, {0, {}, 0.0, {}}, {0, {}, 0.0, {}}},
    {}, TextCallback, nullptr, 0, 100, 16, {},
    0x0000FF00, 0, 0, {}, "Courier New", 400, 1, 0x25, 8, {},
};
ElementHeader* Children[2] = {&Text.header, nullptr};
ElementHeader* OtherChildren[2] = {&Text.header, nullptr};
BackgroundElementRecord Background = {{StaticBitmapElement, BACKGROUND_BITMAP_ID, 0, 0, {}, 0, 0, &Gauge, 0, Children, 0, 0, {}}, nullptr, {}};
ElementHeader* ElementList[2] = {&Background.header, nullptr};

MouseRect MouseMap[4] = {
    {MouseGroupOpen, 0, 0, 125, 109, -1, 0, 0, 0, nullptr, 0},
    {MouseHotSpot, 0, 0, 125, 109, 5, 0, LeftClickEvent, 0, ClickRoutine, 0},
    {MouseGroupClose, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0},
    {MouseListEnd, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0},
};

// The same map alone in its page, so that the page can be made inaccessible.
struct alignas(4096) PageOfMap {
    MouseRect records[4];
};
PageOfMap HiddenMap = {{
    {MouseGroupOpen, 0, 0, 125, 109, -1, 0, 0, 0, nullptr, 0},
    {MouseHotSpot, 0, 0, 125, 109, 5, 0, LeftClickEvent, 0, ClickRoutine, 0},
    {MouseGroupClose, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0},
    {MouseListEnd, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0},
}};

// A page of hot spots with no end record, outside the image.
MouseRect* MapWithoutEnd() {
    auto* page = static_cast<MouseRect*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    for (size_t i = 0; i < 4096 / sizeof(MouseRect); ++i) page[i] = MouseMap[1];
    return page;
}

LONG WINAPI EndQuietly(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

int Callbacks = 0;

double __stdcall TextCallback(uint32_t, uint32_t) {
    char* text = Text.textBuffer;
    std::strcpy(text, "BROKEN");
    if (Is("own-filter")) {
        if (++Callbacks == 1) SetUnhandledExceptionFilter(EndQuietly);
        else WriteThroughNull();
    }
    if (Is("fault-in-callback")) WriteThroughNull();
    if (Is("fault-in-two-threads")) {
        CloseHandle(CreateThread(nullptr, 0, FaultAlongside, nullptr, 0, nullptr));
        while (SecondThreadRunning == 0) {
        }
        WriteThroughNull();
    }
    if (Is("fault-backwards")) {
        asm volatile("std");
        WriteThroughNull();
    }
    if (Is("kill-in-callback")) CallSlot(31, ElementList[0]);
    if (Is("update-in-callback")) CallSlot(27, ElementList[0]);
    if (Is("write-before")) text[-1] = 'x';
    if (Is("write-after")) text[8 + 9] = 'x';
    if (Is("overrun")) std::memset(text, 'x', 8 + 300);
    if (Is("write-300-after")) text[8 + 300] = 'x';
    if (Is("write-beyond-page")) text[8 + 5000] = 'x';
    if (Is("swap-children")) Background.header.childList = OtherChildren;
    if (Is("hang"))
        for (volatile int forever = 1; forever;) {
        }
    if (Is("fetch-forever")) {
        ModuleVar heading = {AircraftHeadingVar, {}, 0.0, {}};
        for (const DWORD start = GetTickCount(); GetTickCount() - start < 30000;) {
            for (int work = 0; work < 100000; ++work) asm volatile("");
            CallSlot(40, &heading);
        }
    }
    if (Is("slow-refresh")) Sleep(SlowStretch);
    if (Is("control-word")) {
        const uint16_t everythingUnmasked = 0x0000;
        asm volatile("fldcw %0" : : "m"(everythingUnmasked));
    }
    if (Is("stack-left")) asm volatile("fld1");
    if (Is("service-from-thread")) {
        CloseHandle(CreateThread(nullptr, 0, FetchAlongside, nullptr, 0, nullptr));
        for (const DWORD start = GetTickCount(); ThreadFetches == 0 && GetTickCount() - start < 5000;) Sleep(1);
    }
    if (Is("map-hidden")) {
        DWORD was;
        VirtualProtect(&HiddenMap, sizeof HiddenMap, PAGE_NOACCESS, &was);
    }
    return 0;
}

uint32_t __stdcall ClickRoutine(uint32_t, uint32_t) {
    CallSlot(36, 0x10000u, 0u);
    if (Is("fault-in-mouse")) WriteThroughNull();
    return 0;
}

void __stdcall Startup() {
    GetEnvironmentVariableA("BROKEN_GAUGE", Mode, sizeof Mode);
    char slot[16] = "";
    GetEnvironmentVariableA("BROKEN_SLOT", slot, sizeof slot);
    Slot = std::strtol(slot, nullptr, 10);
}
void __stdcall Shutdown() {}

uint32_t __stdcall Install(uint32_t argument) {
    CallSlot(25, ElementList[0], argument);
    if (Is("fault-in-install")) WriteThroughNull();
    if (Is("call-slot")) CallSlot(Slot, ElementList[0]);
    MouseRect* map = Is("no-end-record") ? MapWithoutEnd() : Is("map-hidden") ? HiddenMap.records : MouseMap;
    CallSlot(32, map, &Gauge, &Background.imageRecord->width);
    return CallSlot(33, map, &Gauge);
}
uint32_t __stdcall Update() {
    if (!Is("slow-refresh")) return CallSlot(27, ElementList[0]);
    const DWORD start = GetTickCount();
    for (int refresh = 0; refresh < 4; ++refresh) CallSlot(27, ElementList[0]);
    Sleep(SlowStretch);  // its own time comes last, when the update routine has been running longest
    wsprintfA(Text.textBuffer, "%lu ms", GetTickCount() - start);  // the readout shows how long it ran
    return 1;
}
uint32_t __stdcall Kill() {
    CallSlot(34, MouseMap, &Gauge);
    return CallSlot(31, ElementList[0]);
}

GaugeHeaderRecord Gauge = {610, "broken", ElementList, nullptr, Install, nullptr, Update, nullptr, nullptr, Kill, 0, 100, {}};

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) {
        GetEnvironmentVariableA("BROKEN_GAUGE", Mode, sizeof Mode);
        if (Is("fault-in-attach")) WriteThroughNull();
        if (Is("attach-refuses")) return FALSE;
    }
    if (reason == DLL_PROCESS_DETACH && Is("fault-in-detach")) WriteThroughNull();
    if (reason == DLL_PROCESS_DETACH && Is("detach-hangs"))
        for (volatile int forever = 1; forever;) {
        }
    return TRUE;
}

extern "C" {
LinkageRecord Linkage = {0x13, Startup, Shutdown, {0, 0, 0}, {&Gauge, nullptr}};
ImportTableRecord ImportTable = {0x0F, nullptr, 0, 0};
}
