// The demo flight's readouts in seconds on any machine: the shipped quorin.gau loaded by the
// tests' own PE loader (tests/loader/) into a 32-bit Linux program, through qemu-i386 where the
// kernel refuses 32-bit programs, served by a small host and driven by the script the panel host
// runs (its parser, panelhost/commands.cpp). It draws nothing: the frames are the panel host's.
// Reads: the gauge and the script, as panelhost takes them (GAUGE --script FILE, or commands).
// Writes: a readout line a step on stdout (panelhost/flight_readout.h), a click that found no
// button noted before it; an error on stderr with the panel host's exit codes.
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include <windows.h>

#include "face/element_records.h"
#include "host/module_var.h"
#include "module/gauge_records.h"
#include "panelhost/aircraft_variables.h"
#include "panelhost/button_names.h"
#include "panelhost/commands.h"
#include "panelhost/failure.h"
#include "panelhost/flight_readout.h"
#include "tests/host_slots.h"

void Fail(ExitCode code, const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "loaded_demo: error: %s\n", message.c_str());
    std::exit(code);
}

namespace {

struct DemoHost {
    double variables[3];  // 0x47, 0x48, 0x56
    HostImageRecord background{0, 125, 109};  // the face's bitmap, 125 x 109
    char texts[5][64];
    ElementHeader* root;
    const MouseRect* mouseMap;
    double bearing;  // the needle's turning callback, last value
};
DemoHost Host;

void FillSourceVariables(ModuleVar& variable) {
    if (variable.id == AircraftLatitudeVar) variable.value = Host.variables[0];
    if (variable.id == AircraftLongitudeVar) variable.value = Host.variables[1];
    if (variable.id == AircraftHeadingVar) variable.value = Host.variables[2];
}

// ORDER CHILDREN: face/face_elements.cpp's ChildElementList: the needle, then the five texts.
auto& Needle() { return *reinterpret_cast<BearingSpriteRecord*>(Host.root->childList[0]); }
auto& Text(int child) { return *reinterpret_cast<TextElementRecord*>(Host.root->childList[child]); }

// The element list brought up to date as the panel host does: source variables, then callbacks.
void RefreshElements() {
    for (int slot = 0; slot < 3; ++slot) {
        SpriteSlot& spriteSlot = Needle().slots[slot];
        FillSourceVariables(spriteSlot.variable);
        if (spriteSlot.callback == nullptr) continue;
        const double value = spriteSlot.callback(0);
        if (slot == 2) Host.bearing = value;
    }
    for (int child = 1; child <= 5; ++child) {
        for (ModuleVar& variable : Text(child).sourceVariables) FillSourceVariables(variable);
        if (Text(child).callback != nullptr) Text(child).callback(0, 0);
    }
}

// Routines the gauge calls keep their own stack alignment: code from a DLL owes only four bytes.
template <int Slot, typename... Arguments>
__attribute__((force_align_arg_pointer)) uint32_t __stdcall Serve(ElementHeader* root, Arguments...) {
    if constexpr (Slot == InstallElementsSlot) {
        Host.root = root;
        reinterpret_cast<BackgroundElementRecord*>(root)->imageRecord = &Host.background;
        for (int child = 1; child <= 5; ++child) Text(child).textBuffer = Host.texts[child - 1];
    }
    if constexpr (Slot == UpdateElementsSlot) RefreshElements();
    return 1;
}

template <int Slot, typename... Arguments>
__attribute__((force_align_arg_pointer)) uint32_t __stdcall ServeMouse(MouseRect* map, Arguments...) {
    if constexpr (Slot == RegisterMouseMapSlot) Host.mouseMap = map;
    if constexpr (Slot == UnregisterMouseMapSlot) Host.mouseMap = nullptr;
    return 1;
}

__attribute__((force_align_arg_pointer)) uint32_t __stdcall FetchVariable(ModuleVar* variable) {
    FillSourceVariables(*variable);
    return 1;
}

template <typename... Arguments>
__attribute__((force_align_arg_pointer)) uint32_t __stdcall NoService(Arguments...) { return 1; }

HostServiceSlot Services[FetchVariableSlot + 1];

void FillServices() {
    ForEachHostSlot([]<int Slot, typename First, typename... Rest>() {
        void* service = reinterpret_cast<void*>(&NoService<First, Rest...>);
        if constexpr (std::is_same_v<First, ElementHeader*>) service = reinterpret_cast<void*>(&Serve<Slot, Rest...>);
        if constexpr (std::is_same_v<First, MouseRect*>) service = reinterpret_cast<void*>(&ServeMouse<Slot, Rest...>);
        if constexpr (Slot == FetchVariableSlot) service = reinterpret_cast<void*>(&FetchVariable);
        Services[Slot] = reinterpret_cast<HostServiceSlot>(service);
    });
}

std::string Click(const Command& command) {
    if (command.button < 0) return "a click at a face pixel: the panel host's (the demo names its buttons)";
    const MouseRect* spot = Host.mouseMap ? NthHotSpot(Host.mouseMap, command.button) : nullptr;
    if (spot == nullptr || spot->routine == nullptr) return "no such button; nothing called";
    for (int i = 0; i < command.count; ++i) spot->routine(0, LeftClickEvent);
    return "";
}

void PanelCycle(GaugeHeaderRecord& gauge) {
    if (gauge.update) gauge.update();
    if (gauge.generate) gauge.generate(0);
    if (gauge.draw) gauge.draw();
}

// The step as make demo shows it, from the one routine the panel host prints with too.
void PrintReadout(int step, const std::string& command) {
    FlightReadout readout;
    readout.step = step;
    readout.command = command;
    readout.latitudeVariable = Host.variables[0];
    readout.longitudeVariable = Host.variables[1];
    readout.heading = Host.variables[2];
    for (int child = 0; child < 6; ++child) readout.hidden[child] = Host.root->childList[child]->flags & HiddenFlag;
    for (int text = 0; text < 5; ++text) readout.texts[text] = Host.texts[text];
    readout.bearing = Host.bearing;
    std::printf("%s\n", FlightLine(readout).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const SessionPlan plan = ParseCommandLine(argc, argv);
    HMODULE library = LoadLibraryA(plan.gaugePath.c_str());
    if (library == nullptr) Fail(BadModule, "cannot load '" + plan.gaugePath + "'");
    auto* linkage = reinterpret_cast<LinkageRecord*>(GetProcAddress(library, "Linkage"));
    auto* importTable = reinterpret_cast<ImportTableRecord*>(GetProcAddress(library, "ImportTable"));
    if (linkage == nullptr || importTable == nullptr) Fail(BadModule, "'" + plan.gaugePath + "' is not a gauge module");
    FillServices();
    importTable->panelServices = Services;
    GaugeHeaderRecord& gauge = *linkage->gauges[0];
    linkage->startup();
    gauge.install(0);
    if (Host.root == nullptr) Fail(ContractBroken, "the gauge's install routine did not install its element list");
    PrintReadout(0, "load " + plan.gaugePath);
    int step = 1;
    for (const Command& command : plan.commands) {
        std::string note;
        switch (command.kind) {
        case CommandKind::Position:
            Host.variables[0] = LatitudeVariable(command.first);
            Host.variables[1] = LongitudeVariable(command.second);
            break;
        case CommandKind::Heading: Host.variables[2] = command.first; break;
        case CommandKind::Click: note = Click(command); break;
        case CommandKind::Refresh: PanelCycle(gauge); break;
        case CommandKind::Snapshot: break;  // the frame is the panel host's
        case CommandKind::Dump: break;
        }
        if (!note.empty()) std::printf("%s: %s\n", command.text.c_str(), note.c_str());
        PrintReadout(step++, command.text);
    }
    gauge.kill();
    linkage->shutdown();
    FreeLibrary(library);
    std::printf("[%d] unload: killed, shut down and freed\n", step);
    return 0;
}
