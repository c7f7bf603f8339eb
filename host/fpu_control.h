// The x87 control word at the boundary with the host. A host of the era leaves the FPU as it
// likes: Direct3D switched it to 24-bit precision unless told not to, and the rounding mode need
// not be to nearest. The module's arithmetic is defined in IEEE double, so every entry point that
// computes runs its work with 53-bit precision, rounding to nearest and every exception masked,
// and hands the host its own control word back on the way out.
// Reads and writes: the x87 control word; the exception flags, only where leaving them would
// make the caller's next x87 instruction fault.
#pragma once
#include <cstdint>

// QUORIN_X87_ARITHMETIC is set by the builds whose module computes on the x87 (the 32-bit ones,
// and the 64-bit test build that runs the arithmetic on this processor's own x87), for every file
// alike. Where the module computes with SSE (the native test build) the x87 word does not touch
// its arithmetic, and the scope does nothing.
#if defined(QUORIN_X87_ARITHMETIC) && !defined(__i386__) && !defined(__x86_64__)
#error "x87 arithmetic is for x86 processors"
#endif

inline constexpr uint16_t FpuControlFields = 0x0F3F;  // precision, rounding and the six masks
inline constexpr uint16_t FpuExactControl = 0x023F;   // 53-bit precision, to nearest, all masked
inline constexpr uint16_t FpuExceptionBits = 0x003F;

// The module's control word from construction to destruction. An asm fldcw orders memory
// accesses, not register arithmetic, so the work inside the scope must be a call the compiler
// cannot inline into it, nor move or merge (WithExactArithmetic below). The two ends are inlined
// into the routine that opens the scope, which tools/check_exact_scopes.py reads.
#ifdef QUORIN_X87_ARITHMETIC
// The word the open scope set, and the same rounding toward zero: a conversion to an integer
// inside the scope (host/truncate.h) loads one and then the other, with nothing to save or work
// out. Scopes never nest (the host calls one routine at a time). Before the first scope they hold
// the module's word as it is made from Windows' default word (the tests call some routines bare).
struct ScopeControlWords {
    uint16_t exact;
    uint16_t truncating;
};
inline constexpr uint16_t FpuTowardZero = 0x0C00;
inline constinit ScopeControlWords ScopeControl = {0x027F, 0x027F | FpuTowardZero};

struct ExactArithmeticScope {
    [[gnu::always_inline]] ExactArithmeticScope() {
        asm volatile("fnstcw %0" : "=m"(callerControl));
        const uint16_t exact = static_cast<uint16_t>((callerControl & ~FpuControlFields) | FpuExactControl);
        ScopeControl = {exact, static_cast<uint16_t>(exact | FpuTowardZero)};
        asm volatile("fldcw %0" : : "m"(ScopeControl.exact) : "memory");
    }
    [[gnu::always_inline]] ~ExactArithmeticScope() {
        // A flag raised under the module's masks whose exception the caller has unmasked would
        // fault at the caller's next x87 instruction: clear the flags before handing the word back.
        uint16_t status;
        asm volatile("fnstsw %0" : "=m"(status) : : "memory");
        if (status & ~callerControl & FpuExceptionBits) asm volatile("fnclex" : : : "memory");
        asm volatile("fldcw %0" : : "m"(callerControl) : "memory");
    }
    uint16_t callerControl;
};
#else
struct ExactArithmeticScope {};
#endif

// Calls Body with the module's control word in force and returns its result. Body must be a
// [[gnu::noipa]] routine, so that all its arithmetic happens between the two control words:
// [[gnu::noinline]] is not enough, since GCC may still find a body const and compute it once,
// outside the scope, under the caller's word. Each routine of the module that opens a scope names
// its Body after itself, ROUTINE's being ROUTINEBody: tools/check_exact_scopes.py pairs them so.
template <auto Body, typename... Arguments>
auto WithExactArithmetic(Arguments... arguments) {
    [[maybe_unused]] const ExactArithmeticScope scope{};
    return Body(arguments...);
}
