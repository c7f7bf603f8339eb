// The demo flight's readouts without Wine, on any machine: the shipped quorin.gau loaded by the
// tests' own PE loader (tests/loader/) into a 32-bit Linux program, through qemu-i386 where the
// kernel refuses 32-bit programs, served by the stand-in host (stand_in_host/) and driven by the script
// the panel host runs (its parser, panelhost/commands.cpp). It draws nothing: the frames are the panel host's.
// Reads: the gauge and the script, as panelhost takes them (GAUGE --script FILE, or commands).
// Writes: a readout line a step on stdout (panelhost/flight_readout.h), a click that found no
// button noted before it, the five texts as they stand in their buffers at a dump; an error on stderr with the panel host's exit codes.
#include <cstdio>
#include <cstdlib>

#include <windows.h>

#include "host/element_records.h"
#include "host/module_var.h"
#include "module/gauge_records.h"
#include "panelhost/commands.h"
#include "panelhost/failure.h"
#include "panelhost/flight_readout.h"
#include "stand_in_host/button_names.h"
#include "stand_in_host/stand_in_host.h"

void Fail(ExitCode code, const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "loaded_demo: error: %s\n", message.c_str());
    std::exit(code);
}

namespace {

StandInHost& Host = TheStandInHost;
double Bearing;  // the needle's turning callback, last value

// The element list brought up to date as the panel host does at slot 27: source variables, then
// the callbacks, the needle first.
void RefreshElements() {
    BearingSpriteRecord& needle = *Host.face.needle;
    for (int slot = 0; slot < 3; ++slot) {
        SpriteSlot& spriteSlot = needle.slots[slot];
        BringUpToDate(spriteSlot.variable);
        if (spriteSlot.callback == nullptr) continue;
        const double value = spriteSlot.callback(0);
        if (slot == 2) Bearing = value;
    }
    for (TextElementRecord* text : Host.face.texts) {
        BringSourceVariablesUpToDate(*text);
        if (text->callback != nullptr) text->callback(0, 0);
    }
}

void AfterService(int slot) {
    if (slot == UpdateElementsSlot) RefreshElements();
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
    readout.latitudeVariable = Host.aircraft[0];
    readout.longitudeVariable = Host.aircraft[1];
    readout.heading = Host.aircraft[2];
    for (int child = 0; child < FaceChildCount; ++child)
        readout.hidden[child] = Host.face.root->childList[child]->flags & HiddenFlag;
    for (int text = 0; text < FaceTextCount; ++text) readout.texts[text] = Host.texts[text];
    readout.bearing = Bearing;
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
    InstallStandInHost(*importTable, &AfterService);
    GaugeHeaderRecord& gauge = *linkage->gauges[0];
    linkage->startup();
    gauge.install(0);
    if (Host.face.root == nullptr) Fail(ContractBroken, "the gauge's install routine did not install its element list");
    PrintReadout(0, "load " + plan.gaugePath);
    int step = 1;
    for (const Command& command : plan.commands) {
        std::string note;
        switch (command.kind) {
        case CommandKind::Position:
        case CommandKind::Heading: MoveAircraft(command.kind, command.first, command.second); break;
        case CommandKind::Click: note = Click(command); break;
        case CommandKind::Refresh: PanelCycle(gauge); break;
        case CommandKind::Snapshot: break;  // the frame is the panel host's
        case CommandKind::Dump:
            // The texts to the byte, padding and all, for the checks that compare them.
            std::printf("[%d] dump  \"%s\" \"%s\" \"%s\" \"%s\" \"%s\"\n", step++, Host.texts[0], Host.texts[1],
                        Host.texts[2], Host.texts[3], Host.texts[4]);
            continue;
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
