// The plain-text readout printed after every step: the texts in their buffers, the needle's
// value and every element's hidden flag; or, once asked for, the step as one line in a pilot's
// units (panelhost/flight_readout.h). Reads: Host().face and its variables. Writes: stdout.
#pragma once
#include <string>

void PrintFlightReadouts();
void PrintReadout(int step, const std::string& command, const std::string& note);
