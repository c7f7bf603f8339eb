// The waypoint number read from the face, and the row's position converted from the tables'
// units to degrees.
#include "panelhost/selected_airport.h"

#include <cstring>
#include <string>

#include "database/waypoint_database.h"
#include "host/position_units.h"
#include "panelhost/host_state.h"

namespace {

// The number in a text "WP" followed by spaces and digits, or 0.
int WaypointNumber(const TextElementRecord& text) {
    if (text.textBuffer == nullptr || (text.header.flags & HiddenFlag)) return 0;
    const std::string shown(text.textBuffer, strnlen(text.textBuffer, text.maxLength + 1));
    if (shown.compare(0, 2, "WP") != 0) return 0;
    const size_t digits = shown.find_first_not_of(' ', 2);
    if (digits == std::string::npos || digits == 2 || shown.size() - digits > 5 ||
        shown.find_first_not_of("0123456789", digits) != std::string::npos)
        return 0;
    return std::stoi(shown.substr(digits));
}

}  // namespace

bool SelectedAirport(AirportPosition* airport) {
    if (!Host().faceInstalled) return false;
    for (const InstalledElement& installed : Host().face.installed) {
        const ElementHeader* element = installed.element;
        if (element->elementType != TextElement) continue;
        const int number = WaypointNumber(*reinterpret_cast<const TextElementRecord*>(element));
        if (number < 1 || number > WaypointCount) continue;
        const int row = number - 1;
        airport->number = number;
        airport->latitude = LatitudeTable[row] / MetresPerArcSecond / 3600.0;
        airport->longitude = LongitudeTable[row] * (360.0 / TableLongitudeTurn);  // a signed binary angle
        return true;
    }
    return false;
}
