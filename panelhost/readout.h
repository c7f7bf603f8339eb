// The plain-text readout printed after every step: the texts in their buffers, the needle's
// value and every element's hidden flag. Reads: Host().face. Writes: stdout.
#pragma once
#include <string>

void PrintReadout(int step, const std::string& command, const std::string& note);
