// The lifecycle in the simulator's order: load, ImportTable and start-up, install, the steps
// (position, heading, clicks, panel cycles, snapshots), the window if asked for, kill, shutdown,
// unload.
#include "panelhost/session.h"

#include <windows.h>

#include <cstdio>

#include "host/module_var.h"
#include "panelhost/failure.h"
#include "panelhost/gauge_actions.h"
#include "panelhost/gauge_call.h"
#include "panelhost/gauge_module.h"
#include "panelhost/host_state.h"
#include "panelhost/panel_window.h"
#include "panelhost/png_output.h"
#include "panelhost/readout.h"
#include "panelhost/service_table.h"
#include "stand_in_host/button_names.h"

namespace {

// Formats up to two numbers into a 128-byte buffer; longer output is cut short by snprintf, and b
// defaults to 0 so that one-value formats can leave it out.
std::string Format(const char* format, double a, double b = 0) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// A negative button means the command gave face coordinates. Otherwise the button is an index into
// the hot spots of the registered mouse map.
std::string Click(const Command& command) {
    if (command.button < 0) return ClickAt(command.x, command.y, command.count);
    // Without a registered map the gauge is not called at all, and the note says so.
    if (!Host().mouseMapRegistered) return "no mouse map is registered; nothing called";
    // A named button: the middle of its hot spot in the map the gauge registered.
    const MouseRect* button = NthHotSpot(Host().mouseMap, command.button);
    if (button == nullptr) return "the gauge's mouse map has no such button; nothing called";
    // A named button is clicked at the middle of its hot spot, so that a click on it never lands
    // on the edge of its rectangle.
    const FacePixel middle = MiddleOf(*button);
    return ClickAt(middle.x, middle.y, command.count);
}

// The named buttons in the order of the mouse map the gauge registered, each with its hot spot:
// "buttons power 4,89 22x19, region- 28,92 7x11, ..." (left, top, width by height).
std::string Buttons() {
    if (!Host().mouseMapRegistered) return "no mouse map is registered";
    return "buttons " + DescribeButtons(Host().mouseMap, [](const MouseRect& spot) {
        return std::to_string(spot.x) + "," + std::to_string(spot.y) + " " + std::to_string(spot.width) + "x" +
               std::to_string(spot.height);
    });
}

// Draws first so that Host().frame shows the face as it is now, not as it was at the last panel
// cycle.
std::string Snapshot(const GaugeModule& module, const Command& command) {
    Draw(module);
    std::string error;
    const std::string one = command.path + ".png", four = command.path + "-4x.png";
    // For path "out" this writes out.png and out-4x.png. The || stops at the first failure, so
    // error holds only that write's message and the 4x file is not attempted.
    if (!WritePng(one, Host().frame, 1, &error) || !WritePng(four, Host().frame, 4, &error))
        Fail(OutputFailed, "cannot write the snapshot '" + command.path + "': " + error);
    return "wrote " + one + " and " + four;
}

// The string it returns is the note that PrintReadout shows after the step's command.
std::string Execute(const GaugeModule& module, const Command& command) {
    auto& variables = Host().variables;
    switch (command.kind) {
    case CommandKind::Position:
        PlaceAircraft(command.first, command.second);
        // Reads the variables back after PlaceAircraft, so the note shows what was actually
        // stored: latitude to three decimals, longitude rounded to a whole number.
        return Format("variable 0x47 = %.3f, 0x48 = %.0f", variables[AircraftLatitudeVar], variables[AircraftLongitudeVar]);
    case CommandKind::Heading:
        SetHeading(command.first);
        return Format("variable 0x56 = %g", command.first);
    case CommandKind::Click:
        return Click(command);
    case CommandKind::Refresh:
        PanelCycle(module);
        return "update, generate, draw";
    case CommandKind::Snapshot:
        return Snapshot(module, command);
    case CommandKind::Dump:
        return Buttons();
    }
    // Reached only for a kind outside the listed cases; the readout then shows no note.
    return "";
}

}  // namespace

void RunSession(const SessionPlan& plan) {
    GuardGaugeCalls(plan.watchdogSeconds);
    SetSessionStep("step 0, load " + plan.gaugePath);
    GaugeModule module = LoadGaugeModule(plan.gaugePath);
    StartWatchdog();
    HostState& host = Host();
    host.library = module.library;
    // Only these three ids are seeded. AnswerVariable ends the session on any other id, so a gauge
    // that fetches any other variable fails here.
    host.variables = {{AircraftLatitudeVar, 0.0}, {AircraftLongitudeVar, 0.0}, {AircraftHeadingVar, 0.0}};
    // Sets up COM on this thread for the WIC calls in WritePng. It is undone only after the module
    // is unloaded.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    // Must be set before start-up, because the start-up and install routines may already call
    // services through the ImportTable.
    module.importTable->panelServices = ServiceTable();
    CallGauge("the module's start-up routine", GaugeCallKind::Routine, [&] { module.linkage->startup(); return 0; });
    CallGauge("the gauge's install routine", GaugeCallKind::Routine, [&] { return module.gauge->install(0); });
    // Only slot 25 (InstallElements) sets faceInstalled. An install routine that returns without
    // calling it ends the session here.
    if (!host.faceInstalled) Fail(ContractBroken, "the gauge's install routine did not install its element list");
    // Query and initialize are optional; each runs only when the gauge's record provides it.
    if (module.gauge->query) CallRoutine("query", module.gauge->query);
    if (module.gauge->initialize) CallRoutine("initialize", module.gauge->initialize);
    PrintReadout(0, "load " + plan.gaugePath, std::string("started and installed") +
                                                  (host.mouseMapRegistered ? ", mouse map registered" : ", no mouse map"));

    // Step 0 was the load. Each command's readout takes the next number, and step++ runs after its
    // readout.
    int step = 1;
    for (const Command& command : plan.commands) {
        SetSessionStep("step " + std::to_string(step) + ", " + command.text);
        std::string note = Execute(module, command);
        PrintReadout(step++, command.text, note);
    }
    // The window goes on numbering from step and returns the next free number, which the unload
    // line then uses.
    if (plan.window.open) step = RunPanelWindow(module, plan.window, step);

    SetSessionStep("step " + std::to_string(step) + ", unload");
    CallRoutine("kill", module.gauge->kill);
    // Kill must both remove the element list (slot 31) and unregister its mouse map (slot 34).
    // Either one left behind ends the session before shutdown.
    if (host.faceInstalled) Fail(ContractBroken, "the gauge's kill routine left its element list installed");
    if (host.mouseMapRegistered) Fail(ContractBroken, "the gauge's kill routine left its mouse map registered");
    CallGauge("the module's shutdown routine", GaugeCallKind::Routine, [&] { module.linkage->shutdown(); return 0; });
    UnloadGaugeModule(module);
    CoUninitialize();
    std::printf("[%d] unload: killed, shut down and freed\n", step);
}
