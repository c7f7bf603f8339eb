// fnstenv gives the control word, the status word and the tag word in one; it also masks every
// exception, so the word it stored is loaded back at once.
#include "panelhost/x87_state.h"

namespace {

struct X87Environment {  // fnstenv's 32-bit protected-mode layout, 28 bytes
    uint32_t controlWord;
    uint32_t statusWord;
    uint32_t tagWord;  // two bits a register, 0b11 empty
    uint32_t instructionAndOperand[4];
};
static_assert(sizeof(X87Environment) == 28);

}  // namespace

[[gnu::noipa]] X87State ReadX87State() {
    X87Environment environment;
    asm volatile("fnstenv %0\n\tfldcw %0" : "=m"(environment) : : "memory");
    int depth = 0;
    for (int reg = 0; reg < 8; ++reg)
        if (((environment.tagWord >> (2 * reg)) & 3) != 3) ++depth;
    return {static_cast<uint16_t>(environment.controlWord), depth};
}

[[gnu::noipa]] void ResetX87(uint16_t controlWord) {
    asm volatile("fninit\n\tfldcw %0" : : "m"(controlWord) : "memory");
}
