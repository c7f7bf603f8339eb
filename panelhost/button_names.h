// The buttons of the quorin face by name, each as a face pixel inside its hot spot.
// Reads: a name such as "fwd1". Writes: the pixel, or false for an unknown name.
#pragma once
#include <string>

bool FindButton(const std::string& name, int* x, int* y);
std::string ButtonNames();  // for messages: "power, region-, ..."
