// The x87 control word a host may leave set when it calls the module: the tests set it as such a
// host would and look at what the module hands back. On the 32-bit builds the module computes on
// the x87; on the native build (SSE) the same words are set and must change nothing.
// Reads and writes: the x87 control and status words.
#pragma once
#include <cstdint>
#include <iterator>
#include <vector>

inline uint16_t X87ControlWord() {
    uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline uint16_t X87StatusWord() {
    uint16_t word;
    asm volatile("fnstsw %0" : "=m"(word));
    return word;
}

inline void LoadX87ControlWord(uint16_t word) { asm volatile("fldcw %0" : : "m"(word) : "memory"); }

inline void ClearX87Exceptions() { asm volatile("fnclex" : : : "memory"); }

// Flags raised whose exception the control word leaves unmasked: the next x87 instruction faults.
inline uint16_t PendingX87Exceptions() { return X87StatusWord() & ~X87ControlWord() & 0x3F; }

// Every precision and rounding mode, with every exception masked: Windows' default is 0x027F
// (53 bits, to nearest), Linux's 0x037F (64 bits), Direct3D's of the era 0x007F (24 bits).
struct X87Setting {
    uint16_t word;
    const char* name;
};
inline constexpr X87Setting X87Settings[] = {
    {0x007F, "24-bit, to nearest"}, {0x047F, "24-bit, down"}, {0x087F, "24-bit, up"}, {0x0C7F, "24-bit, toward zero"},
    {0x027F, "53-bit, to nearest"}, {0x067F, "53-bit, down"}, {0x0A7F, "53-bit, up"}, {0x0E7F, "53-bit, toward zero"},
    {0x037F, "64-bit, to nearest"}, {0x077F, "64-bit, down"}, {0x0B7F, "64-bit, up"}, {0x0F7F, "64-bit, toward zero"},
};

// Two with every exception unmasked: a host may leave those set too.
inline constexpr X87Setting UnmaskedX87Settings[] = {
    {0x0240, "53-bit, to nearest, every exception unmasked"}, {0x0C40, "24-bit, toward zero, every exception unmasked"},
};

// Both lists, the masked words first.
inline std::vector<X87Setting> EveryX87Setting() {
    std::vector<X87Setting> settings(std::begin(X87Settings), std::end(X87Settings));
    settings.insert(settings.end(), std::begin(UnmaskedX87Settings), std::end(UnmaskedX87Settings));
    return settings;
}

// The control word a host left set, for the length of a scope; the test's own word comes back
// after it, with any flags the module left cleared.
class CallerControlWord {
public:
    // A flag still raised when a word that unmasks its exception is loaded makes a real processor
    // fault at the next x87 instruction (qemu-user never does): the flags are cleared first.
    explicit CallerControlWord(uint16_t word) : saved_(X87ControlWord()) {
        ClearX87Exceptions();
        LoadX87ControlWord(word);
    }
    ~CallerControlWord() {
        ClearX87Exceptions();
        LoadX87ControlWord(saved_);
    }
    CallerControlWord(const CallerControlWord&) = delete;
    CallerControlWord& operator=(const CallerControlWord&) = delete;

private:
    uint16_t saved_;
};

// What a routine hands back to a caller that had the word set: the control word, and the flags
// left pending whose exceptions that word unmasks (the caller's next x87 instruction would fault).
struct HandedBack {
    uint16_t word;
    uint16_t pending;
};

template <typename Call>
HandedBack CallWithControlWord(uint16_t word, Call call) {
    const CallerControlWord caller(word);
    call();
    return {X87ControlWord(), PendingX87Exceptions()};
}
