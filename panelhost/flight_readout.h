// One step of a flight as a pilot reads it, one line: the aircraft's position and heading in
// degrees after a step that sets them, otherwise what the face shows. make demo prints the
// flight so from both of its hosts (the loaded demo and the panel host's --flight-readouts) and
// compares the two. Reads: a FlightReadout record. Writes: the line, without its newline.
#pragma once
#include <string>

#include "face/face_order.h"

struct FlightReadout {
    int step = 0;
    std::string command;          // as written; "at ..." and "heading ..." show the aircraft
    double latitudeVariable = 0;   // the host's variables: 0x47, metres north
    double longitudeVariable = 0;  // 0x48, eastward, 2^48 to the turn
    double heading = 0;            // 0x56, degrees
    bool faceInstalled = true;
    std::string texts[FaceChildCount - AirportNameChild];  // texts[child - AirportNameChild], as in their buffers
    bool hidden[FaceChildCount] = {};                      // hidden[child]
    double bearing = 0;            // the needle's value: whole degrees clockwise from the nose
};

// The line; step 0's (the load) comes after a legend of the face's columns.
std::string FlightLine(const FlightReadout& readout);
