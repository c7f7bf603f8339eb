// The guard bytes around a text buffer a host lends the gauge: filled with a pattern before the
// gauge runs, and read after each of its routines for the farthest byte written on either side.
// The panel host's buffers (in pages of their own) and the fuzzer's share it.
// Reads: the guard bytes. Writes: the guard bytes, at FillGuards only.
#pragma once
#include <cstddef>

struct GuardedText {
    unsigned char* guarded;  // the first guard byte
    size_t before;           // guard bytes before the text
    size_t length;           // the text and its terminator
    size_t after;            // guard bytes after the terminator
};

inline unsigned char* TextOf(const GuardedText& span) { return span.guarded + span.before; }

inline void FillGuards(const GuardedText& span, unsigned char pattern) {
    for (size_t b = 0; b < span.before; ++b) span.guarded[b] = pattern;
    unsigned char* const end = TextOf(span) + span.length;
    for (size_t b = 0; b < span.after; ++b) end[b] = pattern;
}

// How far from the text a write into the guards reached: before, the distance before its first
// byte; after, past its terminator (1: the byte right after it); 0 where nothing was written.
// Reads every guard byte, whatever it finds.
struct GuardDamage {
    size_t before, after;
};

inline GuardDamage FindGuardDamage(const GuardedText& span, unsigned char pattern) {
    GuardDamage damage{0, 0};
    for (size_t b = 0; b < span.before; ++b)
        if (span.guarded[b] != pattern && damage.before == 0) damage.before = span.before - b;
    const unsigned char* const end = TextOf(span) + span.length;
    for (size_t b = 0; b < span.after; ++b)
        if (end[b] != pattern) damage.after = b + 1;
    return damage;
}
