// The least host a loaded or linked gauge needs, shared by the stand-in hosts that drive one (the
// fuzzer, the emulated Pentium's driver, the loaded demo, the benchmarks): a services table whose
// slots take the gauge's arguments (host/host_services.h); at slot 25 the background's image
// record, 125 by 109, and a buffer for each of the five texts; at slots 33 and 34 the mouse map
// registered and unregistered; at slot 40 the aircraft's latitude, longitude and heading.
// Nothing here needs a C library: the bare program of the emulated processors links it too.
// Reads: the gauge's records through the addresses it passes. Writes: the host's records into
// them (image record, text buffers), the fetched variables' values, TheStandInHost.
#pragma once
#include <cstdint>

#include "face/face_order.h"
#include "host/element_records.h"
#include "host/host_services.h"
#include "stand_in_host/script_commands.h"

// Routines the gauge calls keep their own stack alignment: code from a DLL owes only four bytes,
// and a 32-bit Linux program's compiler assumes sixteen.
#if defined(__i386__) && !defined(_WIN32)
#define CALLED_FROM_THE_GAUGE __attribute__((force_align_arg_pointer))
#else
#define CALLED_FROM_THE_GAUGE
#endif

// The needle is the first child and every other child a text: texts[child - AirportNameChild].
static_assert(NeedleChild == 0 && AirportNameChild == NeedleChild + 1);
inline constexpr int FaceTextCount = FaceChildCount - AirportNameChild;
inline constexpr int TextBufferRoom = 64;  // the longest text the face has is 31 characters

// The installed face as the host reaches it from the root element, each child by its FaceChild.
struct FaceElements {
    ElementHeader* root;
    BearingSpriteRecord* needle;              // NeedleChild
    TextElementRecord* texts[FaceTextCount];  // texts[child - AirportNameChild]
};

FaceElements FaceOf(ElementHeader* root);

// "0" or "1" for each child at hidden[child], then a terminator: room for FaceChildCount + 1.
void HiddenFlags(const FaceElements& face, char* hidden);

struct StandInHost {
    double aircraft[3];                              // variables 0x47, 0x48 and 0x56
    HostImageRecord backgroundImage;                 // lent to the background at slot 25
    char texts[FaceTextCount][TextBufferRoom];       // lent to the texts at slot 25: texts[child - AirportNameChild]
    FaceElements face;                               // from slot 25 on
    MouseRect* mouseMap;                             // registered: from slot 33 to slot 34
    void (*afterService)(int slot);                  // the host's own part, after the core's, or none
    HostServiceSlot services[HostSlotCount];
};

// The one host of the program: __stdcall routines in a table carry no pointer to their host.
extern StandInHost TheStandInHost;

// Sets the host up afresh (aircraft at 0, buffers empty, nothing registered), with afterService
// run at every slot call after the core's effect, and writes its table into the import table.
void InstallStandInHost(ImportTableRecord& importTable, void (*afterService)(int slot) = nullptr);

// The aircraft variable of that id, or nullptr for any other.
double* AircraftVariable(int32_t id);

// Writes an aircraft variable's value into a record the gauge reads, byte by byte, never through
// the x87: qemu-user rounds a double loaded by fld to the precision in force (a real x87
// loads it exactly), and a record of the host's layout may hold it misaligned. Any other id keeps
// its value.
void BringUpToDate(ModuleVar& variable);

// What a session's "at" (Position: degrees north and east) or "heading" command does to the
// aircraft variables; false, and nothing done, for any other kind of command.
bool MoveAircraft(CommandKind kind, double first, double second);

// What the host writes before a text's callback: each of its source variables brought up to date.
void BringSourceVariablesUpToDate(TextElementRecord& text);
