// USER32's wsprintfA formatter, written from the rules its documentation states (the Remarks of
// wsprintfA): %[-][#][0][width][.precision]type with the types c, d, i, u, x, X, s and the h, l and
// I size prefixes it lists. Freestanding: it calls no library function and allocates nothing.
// Reads: the format and its arguments. Writes: at most 1,023 characters and a terminator into the
// buffer; on a refusal, the refusal record.
#include "format.h"

#include <stdint.h>

// Where the documentation is silent and plausible formatters differ, the directive is refused
// rather than guessed; the test programs abort on a refusal, so no text is ever a guess:
// - anything undocumented: floating point, %n, %p (its digit count and prefix are not stated), %o,
//   '*' widths, the flags '+' and ' ', the prefixes hh, ll, L, j, z, t, I64, I32 and the I forms
//   other than Ix and IX, h with anything but c, C, d, s, S, u, a '%' after flags or a width, a
//   format ending inside a directive, and '%' before any other character (the older pages say
//   such a character is copied, the current one only that it "is not formatted");
// - the wide types C, S, lc, lC, ls, lS (an LPWSTR or WCHAR needs a code page to become ANSI);
// - flags out of the documented order -, #, 0 or repeated;
// - '-' with '0': the documentation pads "with blanks or zeros to the right", where C ignores
//   the '0';
// - '0' with a precision, with a width and a negative number (the sign before or after the
//   zeros), or with c or s; '#' on anything but x and X, with '0', or with the value 0 (C writes no prefix there);
// - a precision on c, and the precision 0 or a bare '.' on s (the rule "0 means 1" is stated for
//   numbers only);
// - a value outside the documented argument type: hd outside a short, hu outside an unsigned
//   short, c outside a CHAR; c of zero (only the h and l forms say a zero is ignored), and hc of
//   zero with a width (what pads an ignored character is not stated);
// - a null string pointer.

namespace user32 {

constexpr int Capacity = UserFormatBufferSize - 1;  // characters; the terminator takes the last byte
constexpr int LargeField = 1 << 14;  // widths and precisions saturate here, far beyond any output

// The buffer being filled: every write is bounded by Capacity; past it, characters are dropped.
struct Output {
    char* buffer;
    int stored;

    int Room() const { return Capacity - stored; }
    void Put(char c) {
        if (stored < Capacity) buffer[stored++] = c;
    }
    void Repeat(char c, int count) {
        for (; count > 0 && stored < Capacity; --count) buffer[stored++] = c;
    }
    void Write(const char* text, int length) {
        for (int i = 0; i < length && stored < Capacity; ++i) buffer[stored++] = text[i];
    }
};

struct Directive {
    bool leftJustify;   // '-'
    bool hexPrefix;     // '#'
    bool zeroPad;       // '0'
    int width;          // 0 when absent
    bool hasPrecision;  // a '.' was given
    int precision;      // its number; 0 for a bare '.'
    char size;          // 0, 'h', 'l' or 'I'
    char type;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits as a saturating count.
const char* ReadCount(const char* p, int* count) {
    int value = 0;
    for (; IsDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        if (value > LargeField) value = LargeField;
    }
    *count = value;
    return p;
}

// Why a character in the type's place is not one this formatter implements.
const char* TypeRefusal(char type) {
    switch (type) {
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        return "floating point (e, f, g, a) is not a wsprintfA type";
    case 'n': return "n (a count written through a pointer) is not a wsprintfA type";
    case 'p': return "p: the documentation does not state its digit count or prefix";
    case 'o': return "octal (o) is not a wsprintfA type";
    case '*': return "a width or precision taken from the arguments (*) is not a wsprintfA field";
    case '+': case ' ': return "the flags '+' and ' ' are not wsprintfA flags";
    case '-': case '#': return "flags out of the documented order -, #, 0, or repeated";
    case 'C': case 'S': return "the wide types C and S are not formatted here";
    case 'L': case 'j': case 'z': case 't': case 'q': case 'w':
        return "size prefixes other than h, l, Ix and IX are not documented for wsprintfA";
    case '%': return "%% with flags, a width or a precision is not documented";
    case '\0': return "the format ends inside a directive";
    default: return "a character with no documented meaning after '%'";
    }
}

// Parses the directive after its '%'; returns the refusal, or null with *next past the type.
const char* Parse(const char* p, Directive* d, const char** next) {
    *d = Directive{};
    if (*p == '-') { d->leftJustify = true; ++p; }
    if (*p == '#') { d->hexPrefix = true; ++p; }
    if (*p == '0') { d->zeroPad = true; ++p; }
    p = ReadCount(p, &d->width);
    if (*p == '.') {
        d->hasPrecision = true;
        p = ReadCount(p + 1, &d->precision);
    }
    if (*p == 'h' || *p == 'l') {
        d->size = *p++;
        if (*p == d->size) {
            *next = p + 1;
            return "the size prefixes hh and ll are not documented for wsprintfA";
        }
    } else if (*p == 'I') {
        d->size = *p++;
    }
    d->type = *p;
    if (*p == '\0') {
        *next = p;
        return TypeRefusal('\0');
    }
    *next = p + 1;  // a refused directive ends with the character that decided
    if (d->size == 'I' && d->type != 'x' && d->type != 'X')
        return "I-sized forms other than Ix and IX (I64, I32, Id, ...) are not documented for wsprintfA";
    if (d->size == 'l' && (d->type == 'c' || d->type == 'C' || d->type == 's' || d->type == 'S'))
        return "the wide types lc, lC, ls and lS are not formatted here";
    switch (d->type) {
    case 'c': case 'd': case 'i': case 'u': case 'x': case 'X': case 's': break;
    case 'C': case 'S':
        if (d->size == 'h') break;  // hC and hS are documented as CHAR and LPSTR
        return TypeRefusal(d->type);
    default: return TypeRefusal(d->type);
    }
    if (d->size == 'h' && (d->type == 'i' || d->type == 'x' || d->type == 'X'))
        return "with h only hc, hC, hd, hs, hS and hu are documented";
    return nullptr;
}

// Refusals that the fields alone decide, before any argument is read.
const char* CombinationRefusal(const Directive& d) {
    const bool text = d.type == 'c' || d.type == 'C' || d.type == 's' || d.type == 'S';
    const bool hex = d.type == 'x' || d.type == 'X';
    if (d.leftJustify && d.zeroPad) return "'-' with '0': the documented padding (zeros to the right) is not C's";
    if (d.hexPrefix && !hex) return "'#' is documented for hexadecimal values only";
    if (d.hexPrefix && d.zeroPad) return "'#' with '0': where the zeros go is not documented";
    if (d.zeroPad && text) return "'0' on a character or string is not documented";
    if (d.zeroPad && d.hasPrecision) return "'0' with a precision is not documented";
    if ((d.type == 'c' || d.type == 'C') && d.hasPrecision) return "a precision on a character is not documented";
    if ((d.type == 's' || d.type == 'S') && d.hasPrecision && d.precision == 0)
        return "a string precision of 0 or a bare '.' is not documented";
    return nullptr;
}

// Writes the digits of magnitude in base 10 or 16 so that they end at end; returns where they start.
char* ToDigits(uintptr_t magnitude, unsigned base, bool upper, char* end) {
    const char* const letters = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char* p = end;
    do {
        *--p = letters[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    return p;
}

void PutNumber(Output* out, const Directive& d, bool negative, uintptr_t magnitude) {
    const bool hex = d.type == 'x' || d.type == 'X';
    char digitSpace[2 * sizeof(uintptr_t) * 3];
    char* const end = digitSpace + sizeof digitSpace;
    const char* digits = ToDigits(magnitude, hex ? 16u : 10u, d.type == 'X', end);
    const int digitCount = static_cast<int>(end - digits);
    const int minimumDigits = d.precision > 0 ? d.precision : 1;  // 0, absent or a bare '.' mean 1
    const int zeros = minimumDigits > digitCount ? minimumDigits - digitCount : 0;
    const char* prefix = negative ? "-" : d.hexPrefix ? (d.type == 'X' ? "0X" : "0x") : "";
    const int prefixLength = negative ? 1 : d.hexPrefix ? 2 : 0;
    const int length = prefixLength + zeros + digitCount;
    const int pad = d.width > length ? d.width - length : 0;
    if (!d.leftJustify && !d.zeroPad) out->Repeat(' ', pad);
    out->Write(prefix, prefixLength);
    out->Repeat('0', zeros + (d.zeroPad ? pad : 0));
    out->Write(digits, digitCount);
    if (d.leftJustify) out->Repeat(' ', pad);
}

void PutText(Output* out, const Directive& d, const char* text, int limit) {
    // Only as far as matters: the width (for the padding) or the room left, whichever is more.
    const int wanted = d.width > out->Room() ? d.width : out->Room();
    const int scan = limit < wanted ? limit : wanted;
    int length = 0;
    while (length < scan && text[length] != '\0') ++length;
    const int pad = d.width > length ? d.width - length : 0;
    if (!d.leftJustify) out->Repeat(' ', pad);
    out->Write(text, length);
    if (d.leftJustify) out->Repeat(' ', pad);
}

// Reads the directive's argument and writes it; returns a refusal the value decides, or null.
const char* Convert(Output* out, const Directive& d, va_list* arguments) {
    switch (d.type) {
    case 'd': case 'i': {
        // ld and li read a Windows LONG: 32 bits, as int is.
        const int value = va_arg(*arguments, int);
        if (d.size == 'h' && (value < -32768 || value > 32767)) return "hd of a value outside a short";
        if (d.zeroPad && d.width > 0 && value < 0)
            return "'0' with a width and a negative number: where the sign goes is not documented";
        const uint32_t bits = static_cast<uint32_t>(value);
        PutNumber(out, d, value < 0, value < 0 ? 0u - bits : bits);
        return nullptr;
    }
    case 'u': case 'x': case 'X': {
        uintptr_t value;
        if (d.size == 'I') {
            value = va_arg(*arguments, uintptr_t);  // pointer-sized, as documented for Ix and IX
        } else if (d.size == 'h') {
            const int shortValue = va_arg(*arguments, int);
            if (shortValue < 0 || shortValue > 65535) return "hu of a value outside an unsigned short";
            value = static_cast<uintptr_t>(shortValue);
        } else {
            value = va_arg(*arguments, unsigned int);
        }
        if (d.hexPrefix && value == 0) return "'#' with the value 0: whether 0x is written is not documented";
        PutNumber(out, d, false, value);
        return nullptr;
    }
    case 'c': case 'C': {
        const int value = va_arg(*arguments, int);
        if (value < -128 || value > 255) return "c of a value outside a CHAR";
        if (value == 0) {
            if (d.size != 'h') return "c of zero: only hc and lc are documented to ignore it";
            if (d.width > 0) return "hc of zero with a width: the padding of an ignored character is not documented";
            return nullptr;
        }
        const char c = static_cast<char>(value);
        PutText(out, d, &c, 1);
        return nullptr;
    }
    default: {  // s, hs, hS
        const char* const text = va_arg(*arguments, const char*);
        if (text == nullptr) return "a null string pointer";
        PutText(out, d, text, d.hasPrecision ? d.precision : LargeField);
        return nullptr;
    }
    }
}

int Refuse(Output* out, UserFormatRefusal* refusal, const char* reason, const char* format, const char* start,
           const char* end) {
    out->buffer[out->stored] = '\0';
    if (refusal != nullptr) {
        refusal->reason = reason;
        refusal->directiveStart = static_cast<int>(start - format);
        refusal->directiveLength = static_cast<int>(end - start);
    }
    return -1;
}

}  // namespace user32

// When the text is longer than 1,023 characters, the first 1,023 are stored with the terminator
// and 1,023 is returned: the number of characters stored, which is also "less than the length of
// the expected output", the documented sign of a failure. The rest of the format is still read,
// so a directive that is refused is refused wherever the text was cut.
extern "C" int FormatAsUser32(char* buffer, const char* format, va_list arguments,
                              UserFormatRefusal* refusal) {
    using namespace user32;
    Output out{buffer, 0};
    if (buffer == nullptr) {
        if (refusal != nullptr) *refusal = UserFormatRefusal{"a null buffer", 0, 0};
        return -1;
    }
    if (format == nullptr) {
        buffer[0] = '\0';
        if (refusal != nullptr) *refusal = UserFormatRefusal{"a null format", 0, 0};
        return -1;
    }
    va_list list;
    va_copy(list, arguments);
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            out.Put(*p++);
            continue;
        }
        const char* const start = p;
        if (p[1] == '%') {
            out.Put('%');
            p += 2;
            continue;
        }
        Directive d;
        const char* reason = Parse(p + 1, &d, &p);
        if (reason == nullptr) reason = CombinationRefusal(d);
        if (reason == nullptr) reason = Convert(&out, d, &list);
        if (reason != nullptr) {
            va_end(list);
            return Refuse(&out, refusal, reason, format, start, p);
        }
    }
    va_end(list);
    buffer[out.stored] = '\0';
    return out.stored;
}
