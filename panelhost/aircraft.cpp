// Flat-earth flight: small steps at the window's refresh rate, each taken in the tangent plane.
#include "panelhost/aircraft.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double LatitudeLimit = 89.9;

// x taken into [0, period); a tiny negative x would round up to the period itself.
double Wrapped(double x, double period) {
    x = std::fmod(x, period);
    if (x < 0) x += period;
    return x < period ? x : 0;
}

}  // namespace

void Fly(Aircraft& aircraft, double seconds) {
    const double miles = aircraft.groundSpeed * seconds / 3600.0;
    const double heading = aircraft.heading * Pi / 180.0;
    const double latitude = aircraft.latitude * Pi / 180.0;
    aircraft.latitude += miles * std::cos(heading) / 60.0;
    aircraft.longitude += miles * std::sin(heading) / (60.0 * std::cos(latitude));
    aircraft.latitude = std::clamp(aircraft.latitude, -LatitudeLimit, LatitudeLimit);
    aircraft.longitude = Wrapped(aircraft.longitude + 180.0, 360.0) - 180.0;
}

void Turn(Aircraft& aircraft, double degrees) { aircraft.heading = Wrapped(aircraft.heading + degrees, 360.0); }

void ChangeSpeed(Aircraft& aircraft, double knots) {
    aircraft.groundSpeed = std::clamp(aircraft.groundSpeed + knots, 0.0, 999.0);
}
