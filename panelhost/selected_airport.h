// Where the airport the gauge shows lies, so that the window can put the aircraft on it. The
// simulator knows where its airports are; this host borrows the gauge's own tables for that, and
// reads the selection off the face as the pilot does: the text "WP  215" is row 214.
// Reads: the installed face's text buffers and the waypoint tables. Writes: nothing.
#pragma once

struct AirportPosition {
    int number;        // as the face shows it, from 1
    double latitude;   // degrees north
    double longitude;  // degrees east, -180 up to 180
};

// False when no text of the face shows a waypoint number (the gauge is off, or not this gauge)
// or the number names no row.
bool SelectedAirport(AirportPosition* airport);
