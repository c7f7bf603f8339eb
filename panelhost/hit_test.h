// The host's hit test over a registered mouse map.
// Reads: the gauge's mouse-rectangle list. Writes: nothing.
#pragma once
#include "face/element_records.h"

inline constexpr uint32_t LeftClickEvent = 0x20000000;

// The hot spot whose rectangle holds the face pixel (left and top edges included, right and
// bottom excluded) and whose event mask names the event; nullptr for none.
const MouseRect* FindHotSpot(const MouseRect* list, int x, int y, uint32_t event);

// Ends the session (ContractBroken) unless the list reaches its end record inside the gauge's
// image: a map without one would be walked into whatever follows it.
void CheckMouseMapEnds(const MouseRect* list);
