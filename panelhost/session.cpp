// The lifecycle in the simulator's order: load, ImportTable and start-up, install, the steps
// (position, heading, clicks, panel cycles, snapshots), kill, shutdown, unload.
#include "panelhost/session.h"

#include <windows.h>

#include <cmath>
#include <cstdio>

#include "host/module_var.h"
#include "host/position_units.h"
#include "panelhost/button_names.h"
#include "panelhost/face_drawing.h"
#include "panelhost/failure.h"
#include "panelhost/gauge_call.h"
#include "panelhost/gauge_module.h"
#include "panelhost/hit_test.h"
#include "panelhost/host_state.h"
#include "panelhost/png_output.h"
#include "panelhost/readout.h"
#include "panelhost/service_table.h"

namespace {

std::string Format(const char* format, double a, double b = 0) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The gauge's routines, each called as one guarded call into the gauge.
uint32_t Call(const char* routine, GaugeRoutine call) {
    return CallGauge(std::string("the gauge's ") + routine + " routine", GaugeCallKind::Routine, call);
}

void Draw(const GaugeModule& module) {
    if (module.gauge->draw) Call("draw", module.gauge->draw);
    else Host().frame = DrawFace(Host().face);
}

void PanelCycle(const GaugeModule& module) {
    if (module.gauge->update) Call("update", module.gauge->update);
    if (module.gauge->generate)
        CallGauge("the gauge's generate routine", GaugeCallKind::Routine, [&] { return module.gauge->generate(0); });
    Draw(module);
}

std::string Click(const Command& command) {
    if (!Host().mouseMapRegistered) return "no mouse map is registered; nothing called";
    int x = command.x, y = command.y;
    if (command.button >= 0) {
        // A named button: the middle of its hot spot in the map the gauge registered.
        const MouseRect* button = NthHotSpot(Host().mouseMap, command.button);
        if (button == nullptr) return "the gauge's mouse map has no such button; nothing called";
        const FacePixel middle = MiddleOf(*button);
        x = middle.x;
        y = middle.y;
    }
    std::string note = "pixel " + std::to_string(x) + "," + std::to_string(y);
    const MouseRect* spot = FindHotSpot(Host().mouseMap, x, y, LeftClickEvent);
    if (spot == nullptr) return note + ", no hot spot there; nothing called";
    note += ", hot spot " + std::to_string(spot->x) + "," + std::to_string(spot->y) + " " + std::to_string(spot->width) +
            "x" + std::to_string(spot->height);
    if (spot->routine == nullptr) return note + " without a routine";
    const int eventsBefore = Host().mouseEvents;
    uint32_t result = 0;
    const std::string routine = "the mouse routine of the hot spot at " + std::to_string(spot->x) + "," + std::to_string(spot->y);
    for (int i = 0; i < command.count; ++i)
        result = CallGauge(routine, GaugeCallKind::MouseRoutine, [&] { return spot->routine(0, LeftClickEvent); });
    return note + ", routine called " + std::to_string(command.count) + (command.count == 1 ? " time" : " times") +
           ", returned " + std::to_string(result) + ", mouse events " + std::to_string(Host().mouseEvents - eventsBefore);
}

std::string Snapshot(const GaugeModule& module, const Command& command) {
    Draw(module);
    std::string error;
    const std::string one = command.path + ".png", four = command.path + "-4x.png";
    if (!WritePng(one, Host().frame, 1, &error) || !WritePng(four, Host().frame, 4, &error))
        Fail(OutputFailed, "cannot write the snapshot '" + command.path + "': " + error);
    return "wrote " + one + " and " + four;
}

std::string Execute(const GaugeModule& module, const Command& command) {
    auto& variables = Host().variables;
    switch (command.kind) {
    case CommandKind::Position: {
        double turns = command.second / 360.0;
        turns -= std::floor(turns);
        variables[AircraftLatitudeVar] = command.first * 3600.0 * MetresPerArcSecond;
        variables[AircraftLongitudeVar] = turns * HostLongitudeTurn;
        return Format("variable 0x47 = %.3f, 0x48 = %.0f", variables[AircraftLatitudeVar], variables[AircraftLongitudeVar]);
    }
    case CommandKind::Heading:
        variables[AircraftHeadingVar] = command.first;
        return Format("variable 0x56 = %g", command.first);
    case CommandKind::Click:
        return Click(command);
    case CommandKind::Refresh:
        PanelCycle(module);
        return "update, generate, draw";
    case CommandKind::Snapshot:
        return Snapshot(module, command);
    case CommandKind::Dump:
        return "";
    }
    return "";
}

}  // namespace

int RunSession(const SessionPlan& plan) {
    GuardGaugeCalls(plan.watchdogSeconds);
    SetSessionStep("step 0, load " + plan.gaugePath);
    GaugeModule module = LoadGaugeModule(plan.gaugePath);
    HostState& host = Host();
    host.library = module.library;
    host.variables = {{AircraftLatitudeVar, 0.0}, {AircraftLongitudeVar, 0.0}, {AircraftHeadingVar, 0.0}};
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    module.importTable->panelServices = ServiceTable();
    CallGauge("the module's start-up routine", GaugeCallKind::Routine, [&] { module.linkage->startup(); return 0; });
    CallGauge("the gauge's install routine", GaugeCallKind::Routine, [&] { return module.gauge->install(0); });
    if (!host.faceInstalled) Fail(ContractBroken, "the gauge's install routine did not install its element list");
    if (module.gauge->query) Call("query", module.gauge->query);
    if (module.gauge->initialize) Call("initialize", module.gauge->initialize);
    PrintReadout(0, "load " + plan.gaugePath, std::string("started and installed") +
                                                  (host.mouseMapRegistered ? ", mouse map registered" : ", no mouse map"));

    int step = 1;
    for (const Command& command : plan.commands) {
        SetSessionStep("step " + std::to_string(step) + ", " + command.text);
        std::string note = Execute(module, command);
        PrintReadout(step++, command.text, note);
    }

    SetSessionStep("step " + std::to_string(step) + ", unload");
    Call("kill", module.gauge->kill);
    if (host.faceInstalled) Fail(ContractBroken, "the gauge's kill routine left its element list installed");
    if (host.mouseMapRegistered) Fail(ContractBroken, "the gauge's kill routine left its mouse map registered");
    CallGauge("the module's shutdown routine", GaugeCallKind::Routine, [&] { module.linkage->shutdown(); return 0; });
    UnloadGaugeModule(module);
    CoUninitialize();
    std::printf("[%d] unload: killed, shut down and freed\n", step);
    return 0;
}
