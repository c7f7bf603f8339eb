// The cursors the host shows over a gauge's hot spots, by the cursor number of the hot spot:
// 1 an upward arrow, 2 a downward arrow, 5 a hand; any other number (-1: none of its own) the
// ordinary arrow. Reads: nothing. Writes: creates the two arrows once, on first use.
#pragma once
#include <windows.h>

#include <cstdint>

HCURSOR CursorForNumber(int32_t cursorNumber);
