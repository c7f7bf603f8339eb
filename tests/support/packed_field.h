// Checks that take their arguments by reference (EXPECT_EQ and the like) must not be handed a
// field of a host record: the records are packed as the host lays them out, so in the 64-bit
// layout a pointer or double field can sit at a misaligned address, and a reference bound to it
// is undefined behaviour. A copy of the field is aligned.
// Reads: the field handed in. Writes: nothing.
#pragma once

template <typename Value>
Value Copied(Value field) {
    return field;
}
