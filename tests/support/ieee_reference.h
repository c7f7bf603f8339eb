// The navigation's arithmetic as the IEEE reference the module must match to the last bit: each
// step written out as defined, in plain float and double, compiled for SSE (on the 32-bit builds
// too), so that every value rounds exactly as its type says. Run it under the test's own x87
// control word: the C library's cosine and arc tangent may compute on the x87.
// Reads: only its arguments. Writes: nothing.
#pragma once
#include <cstdint>
#include <string>

struct ReferenceOffset {
    float north, east, waypointLongitude, aircraftLongitude;  // arc-minutes
};

// Table units for the waypoint, host units for the aircraft (metres north; 2^48 to the turn).
ReferenceOffset ReferenceWaypointOffset(int32_t waypointLatitude, int32_t waypointLongitude,
                                        double aircraftLatitude, double aircraftLongitude);
// What the offset needs of the waypoint's row alone: its latitude and longitude (0 up to a turn)
// in arc-minutes and the cosine of its latitude.
struct ReferenceRow {
    float latitude, longitude, cosine;
};
ReferenceRow ReferenceWaypointRow(int32_t waypointLatitude, int32_t waypointLongitude);
float ReferenceDistance(const ReferenceOffset& offset);
// "%5d NM", or below 9.95 one decimal with a tie rounding up, cut to the readout's 8 characters.
std::string ReferenceDistanceText(float distance);
// The relative bearing in whole degrees, from -360 up to 359 for headings in range.
int16_t ReferenceBearing(int32_t waypointLongitude, const ReferenceOffset& offset, double heading);
