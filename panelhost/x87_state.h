// The x87 state a gauge routine is handed and must hand back: the control word (precision,
// rounding, exception masks) and how many registers of the stack hold a value. The simulator's
// own arithmetic runs on after the gauge returns, on whatever the gauge left.
// Reads and writes: the calling thread's x87 environment only.
#pragma once
#include <cstdint>

struct X87State {
    uint16_t controlWord;
    int depth;  // registers in use, 0 to 8
};

// The state at the caller's call: the caller itself holds no register across a call.
X87State ReadX87State();

// Empties the stack, clears pending exceptions and loads controlWord: the host's own state back
// after a routine that broke it, so that the host's next x87 instruction cannot fault.
void ResetX87(uint16_t controlWord);
