// The panel cycle, the click and the aircraft's variables, each gauge routine called as one
// guarded call (gauge_call.h).
#include "panelhost/gauge_actions.h"

#include <cmath>

#include "host/module_var.h"
#include "host/position_units.h"
#include "panelhost/face_drawing.h"
#include "panelhost/gauge_call.h"
#include "panelhost/hit_test.h"
#include "panelhost/host_state.h"
#include "stand_in_host/aircraft_variables.h"

uint32_t CallRoutine(const char* routine, GaugeRoutine call) {
    return CallGauge(std::string("the gauge's ") + routine + " routine", GaugeCallKind::Routine, call);
}

void Draw(const GaugeModule& module) {
    if (module.gauge->draw) CallRoutine("draw", module.gauge->draw);
    else Host().frame = DrawFace(Host().face);
}

void PanelCycle(const GaugeModule& module) {
    if (module.gauge->update) CallRoutine("update", module.gauge->update);
    if (module.gauge->generate)
        CallGauge("the gauge's generate routine", GaugeCallKind::Routine, [&] { return module.gauge->generate(0); });
    Draw(module);
}

const MouseRect* HotSpotAt(int x, int y) {
    if (!Host().mouseMapRegistered) return nullptr;
    return FindHotSpot(Host().mouseMap, x, y, LeftClickEvent);
}

std::string ClickAt(int x, int y, int count) {
    if (!Host().mouseMapRegistered) return "no mouse map is registered; nothing called";
    std::string note = "pixel " + std::to_string(x) + "," + std::to_string(y);
    const MouseRect* spot = HotSpotAt(x, y);
    if (spot == nullptr) return note + ", no hot spot there; nothing called";
    note += ", hot spot " + std::to_string(spot->x) + "," + std::to_string(spot->y) + " " + std::to_string(spot->width) +
            "x" + std::to_string(spot->height);
    if (spot->routine == nullptr) return note + " without a routine";
    const int eventsBefore = Host().mouseEvents;
    uint32_t result = 0;
    const std::string routine = "the mouse routine of the hot spot at " + std::to_string(spot->x) + "," + std::to_string(spot->y);
    for (int i = 0; i < count; ++i)
        result = CallGauge(routine, GaugeCallKind::MouseRoutine, [&] { return spot->routine(0, LeftClickEvent); });
    return note + ", routine called " + std::to_string(count) + (count == 1 ? " time" : " times") + ", returned " +
           std::to_string(result) + ", mouse events " + std::to_string(Host().mouseEvents - eventsBefore);
}

void PlaceAircraft(double latitudeDegrees, double longitudeDegrees) {
    Host().variables[AircraftLatitudeVar] = LatitudeVariable(latitudeDegrees);
    Host().variables[AircraftLongitudeVar] = LongitudeVariable(longitudeDegrees);
}

void SetHeading(double degrees) { Host().variables[AircraftHeadingVar] = degrees; }

Aircraft AircraftInVariables(double groundSpeed) {
    auto& variables = Host().variables;
    double longitude = variables[AircraftLongitudeVar] / HostLongitudeTurn * 360.0;
    if (longitude >= 180.0) longitude -= 360.0;
    return {variables[AircraftLatitudeVar] / MetresPerArcSecond / 3600.0, longitude, variables[AircraftHeadingVar],
            groundSpeed};
}

void PutAircraftIntoVariables(const Aircraft& aircraft) {
    PlaceAircraft(aircraft.latitude, aircraft.longitude);
    SetHeading(aircraft.heading);
}
