// A flight's step as one line in a pilot's units: position in degrees and hemispheres, heading in
// degrees, the airport's texts as the face shows them, the needle's bearing from 0 to 359.
// Reads: the record it is given. Writes: nothing but the string it returns.
#include "panelhost/flight_readout.h"

#include <cmath>
#include <cstdio>

#include "host/position_units.h"

namespace {

bool StartsWith(const std::string& text, const char* word) { return text.rfind(word, 0) == 0; }

// A text as it reads on the face: no padding at either end, one space between words.
std::string Shown(const std::string& text) {
    std::string shown;
    for (char c : text) {
        if (c != ' ') shown += c;
        else if (!shown.empty() && shown.back() != ' ') shown += ' ';
    }
    if (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown;
}

// The host's variables back in degrees, north and east (-180 up to 180).
double DegreesNorth(double latitudeVariable) { return latitudeVariable / (3600.0 * MetresPerArcSecond); }

double DegreesEast(double longitudeVariable) {
    double degrees = longitudeVariable / HostLongitudeTurn * 360.0;
    degrees -= 360.0 * std::floor(degrees / 360.0);
    return degrees >= 180.0 ? degrees - 360.0 : degrees;
}

std::string Aircraft(const FlightReadout& readout) {
    const double north = DegreesNorth(readout.latitudeVariable), east = DegreesEast(readout.longitudeVariable);
    char text[96];
    std::snprintf(text, sizeof text, "aircraft %.4f %c %.4f %c, heading %g", std::fabs(north), north < 0 ? 'S' : 'N',
                  std::fabs(east), east < 0 ? 'W' : 'E', readout.heading);
    return text;
}

std::string Face(const FlightReadout& readout) {
    if (!readout.faceInstalled) return "no face installed";
    bool dark = true, blank = true;
    for (bool hidden : readout.hidden) dark = dark && hidden;
    for (const std::string& text : readout.texts) blank = blank && Shown(text).empty();
    if (dark) return "screen dark (switched off)";
    if (blank) return "screen blank (not refreshed yet)";
    auto text = [&](FaceChild child) {
        return readout.hidden[child] ? std::string("-") : Shown(readout.texts[child - AirportNameChild]);
    };
    std::string needle = "-";
    if (!readout.hidden[NeedleChild]) {
        const long degrees = std::lround(readout.bearing);
        needle = std::to_string((degrees % 360 + 360) % 360);
    }
    char line[160];
    std::snprintf(line, sizeof line, "%-14s %-7s %8s %6s  %s, %s", text(AirportNameChild).c_str(),
                  text(WaypointNumberChild).c_str(), text(DistanceChild).c_str(), needle.c_str(), text(RegionChild).c_str(),
                  text(StateCountryChild).c_str());
    std::string shown = line;
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown;
}

constexpr size_t CommandColumn = 34;
constexpr const char* Legend =
    "step command                      airport        number  distance needle  region, state or country\n";

}  // namespace

std::string FlightLine(const FlightReadout& readout) {
    char head[64];
    std::snprintf(head, sizeof head, "[%d] ", readout.step);
    std::string line = head + readout.command;
    // A snapshot by its file's name: the frames are listed with their folder at the end.
    if (StartsWith(readout.command, "snapshot ")) {
        const size_t slash = readout.command.find_last_of("/\\");
        if (slash != std::string::npos) line = head + ("snapshot " + readout.command.substr(slash + 1));
    }
    const bool aircraft = StartsWith(readout.command, "at ") || StartsWith(readout.command, "heading ");
    if (line.size() < CommandColumn) line.resize(CommandColumn, ' ');
    else line += "  ";
    return (readout.step == 0 ? Legend : "") + line + (aircraft ? Aircraft(readout) : Face(readout));
}
