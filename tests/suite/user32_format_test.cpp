// Tests of FormatAsUser32, the formatter that stands in for USER32's wsprintfA: the texts the C
// library formats alike (checked against std::snprintf too), the cases where USER32's rules differ
// from C's, the forms only USER32 has, the 1,024-byte limit and the directives it refuses.
// Reads: its own tables. Writes: its own buffers. It calls FormatAsUser32 itself, never whatever
// wsprintfA the program links (under MinGW, that is Windows' own).
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "host/system_format.h"
#include "tests/user32/format.h"

namespace {

constexpr char Untouched = '\x7f';
constexpr int Capacity = UserFormatBufferSize - 1;

// What one call stored, read back from a buffer with spare bytes after the 1,024 it may use.
struct Formatted {
    int returned = 0;
    std::string text;            // up to the first terminator
    int terminator = -1;         // where the first terminator is; -1 if none within the 1,024 bytes
    int firstStrayWrite = -1;    // the first byte after the terminator that changed; -1 if none
    UserFormatRefusal refusal{};
    std::string Directive(const char* format) const {
        return std::string(format).substr(refusal.directiveStart, refusal.directiveLength);
    }
};

Formatted Format(const char* format, ...) {
    char buffer[UserFormatBufferSize + 64];
    std::memset(buffer, Untouched, sizeof buffer);
    Formatted result;
    va_list arguments;
    va_start(arguments, format);
    result.returned = FormatAsUser32(buffer, format, arguments, &result.refusal);
    va_end(arguments);
    const void* end = std::memchr(buffer, '\0', UserFormatBufferSize);
    if (end == nullptr) return result;
    result.terminator = static_cast<int>(static_cast<const char*>(end) - buffer);
    result.text.assign(buffer, result.terminator);
    for (int i = result.terminator + 1; i < static_cast<int>(sizeof buffer); ++i) {
        if (buffer[i] != Untouched) {
            result.firstStrayWrite = i;
            break;
        }
    }
    return result;
}

template <typename T>
std::string Describe(T value) {
    if constexpr (std::is_same_v<T, const char*>) {
        if (value == nullptr) return "null";
        const std::string text(value);
        if (text.size() <= 20) return "\"" + text + "\"";
        return "\"" + text.substr(0, 20) + "...\" (" + std::to_string(text.size()) + " characters)";
    } else if constexpr (std::is_pointer_v<T>) {
        return "a pointer";
    } else {
        return std::to_string(value);
    }
}

// One row: a format and its arguments, what USER32's rules make of it, and what C makes of it.
struct Case {
    std::string name;
    const char* format;
    const char* expected;
    std::function<Formatted()> user32;
    std::function<std::string()> c;
};

template <typename... Arguments>
Case Row(const char* format, const char* expected, Arguments... arguments) {
    std::string name = "\"" + std::string(format) + "\"";
    ((name += " " + Describe(arguments)), ...);
    return {name, format, expected, [=] { return Format(format, arguments...); },
            [=] {
                char text[2 * UserFormatBufferSize];
                std::snprintf(text, sizeof text, format, arguments..., 0);  // the extra 0 is ignored
                return std::string(text);
            }};
}

// The checks every formatted (not refused) row makes.
void ExpectStored(const Case& row, const Formatted& got) {
    EXPECT_EQ(got.text, row.expected) << row.name;
    EXPECT_EQ(got.returned, static_cast<int>(std::strlen(row.expected))) << row.name << ": the count stored";
    EXPECT_EQ(got.terminator, got.returned) << row.name << ": the terminator";
    EXPECT_EQ(got.firstStrayWrite, -1) << row.name << ": a byte written after the terminator";
}

// Where USER32's documented rule and C's agree: the expected text is checked against both.
const std::vector<Case>& AgreeingCases() {
    static const std::vector<Case> rows = {
        // The module's own formats.
        Row("WP %4d", "WP    1", 1),
        Row("WP %4d", "WP 3775", 3775),
        Row("%5d NM", "   84 NM", 84),
        Row("%5d NM", "10800 NM", 10800),
        Row("%5d NM", "-2147483648 NM", INT32_MIN),
        Row("%3d.%d NM", "  9.9 NM", 9, 9),
        Row("%3d.%d NM", "  0.5 NM", 0, 5),
        Row("%3d.%d NM", " 10.0 NM", 10, 0),
        // Plain text and %%.
        Row("", ""),
        Row("no directive", "no directive"),
        Row("100%% sure, %%d", "100% sure, %d"),
        // Signed decimals: d, i, hd; width, '-', '0' and precision.
        Row("%d", "0", 0),
        Row("%i", "-1", -1),
        Row("%d", "2147483647", INT32_MAX),
        Row("%i", "-2147483648", INT32_MIN),
        Row("%2d", "12345", 12345),
        Row("%-6d|", "42    |", 42),
        Row("%-6d|", "-42   |", -42),
        Row("%06d", "000042", 42),
        Row("%0d", "42", 42),
        Row("%0d", "-5", -5),
        Row("%.3d", "007", 7),
        Row("%.3d", "-007", -7),
        Row("%8.3d|", "    -007|", -7),
        Row("%-8.3d|", "-007    |", -7),
        Row("%.0d", "5", 5),
        Row("%.1d", "0", 0),
        Row("%.2d", "12345", 12345),
        Row("%hd", "-32768", -32768),
        Row("%6hd", " 32767", 32767),
        // Unsigned decimals and hexadecimals: u, hu, x, X, '#'.
        Row("%u", "4294967295", 4294967295u),
        Row("%u", "0", 0u),
        Row("%hu", "65535", 65535),
        Row("%x", "abcdef", 0xabcdefu),
        Row("%X", "ABCDEF", 0xabcdefu),
        Row("%x", "ffffffff", 0xffffffffu),
        Row("%08x", "0000beef", 0xbeefu),
        Row("%08X", "DEADBEEF", 0xdeadbeefu),
        Row("%#x", "0xff", 255u),
        Row("%#X", "0XFF", 255u),
        Row("%#8x|", "    0xff|", 255u),
        Row("%-#8x|", "0xff    |", 255u),
        Row("%#.4x", "0x00ff", 255u),
        Row("%.5X", "000AB", 0xabu),
        // Characters: a char's value as it arrives (promoted, maybe negative), width and '-'.
        Row("%c", "A", 'A'),
        Row("%c", "\xe9", static_cast<char>(0xe9)),
        Row("%3c|", "  A|", 'A'),
        Row("%-3c|", "A  |", 'A'),
        // Strings: width, '-' and precision as a maximum.
        Row("%s", "abc", "abc"),
        Row("%s|", "|", ""),
        Row("%5s|", "  abc|", "abc"),
        Row("%-5s|", "abc  |", "abc"),
        Row("%2s", "abc", "abc"),
        Row("%.2s", "ab", "abc"),
        Row("%.5s", "abc", "abc"),
        Row("%5.2s|", "   ab|", "abc"),
        Row("%-5.1s|", "a    |", "abc"),
        // Several directives, arguments taken in order, extra arguments ignored.
        Row("%s=%d (0x%04X) %c", "KSEA=42 (0x002A) !", "KSEA", 42, 42u, '!'),
        Row("%d", "1", 1, 2, 3),
    };
    return rows;
}

TEST(User32Format, AgreesWithTheCLibraryWhereTheRulesAgree) {
    for (const Case& row : AgreeingCases()) {
        ExpectStored(row, row.user32());
        EXPECT_EQ(row.c(), row.expected) << row.name << ": std::snprintf";
    }
}

// Where USER32's rule is not C's: a precision of 0, absent digits after '.', both mean 1, so the
// value 0 still shows its digit (C writes no digit at all).
const std::vector<Case>& DifferingCases() {
    static const std::vector<Case> rows = {
        Row("%.0d", "0", 0),
        Row("%.d", "0", 0),
        Row("%.0i", "0", 0),
        Row("%.0u", "0", 0u),
        Row("%.0x", "0", 0u),
        Row("%.X", "0", 0u),
        Row("%5.0d|", "    0|", 0),
        Row("%-3.0d|", "0  |", 0),
        Row("[%.0d]", "[0]", 0),
    };
    return rows;
}

TEST(User32Format, DiffersFromTheCLibraryWherePrecisionZeroMeansOne) {
    for (const Case& row : DifferingCases()) {
        ExpectStored(row, row.user32());
        EXPECT_NE(row.c(), row.expected) << row.name << ": std::snprintf no longer differs";
    }
}

// Forms USER32 documents that C has not, or reads at another size: hs, hS, hc, hC (ANSI whatever
// the build), hc of zero ignored, ld/li/lu/lx as the 32-bit LONG, Ix and IX pointer-sized.
const std::vector<Case>& User32OnlyCases() {
    static const std::vector<Case> rows = {
        Row("%hs", "abc", "abc"),
        Row("%-5hS|", "abc  |", "abc"),
        Row("%hc", "z", 'z'),
        Row("%3hC", "  z", 'z'),
        Row("%hc", "", 0),
        Row("x%hcy", "xy", 0),
        Row("%ld", "-2147483648", INT32_MIN),
        Row("%li", "-1", int32_t{-1}),
        Row("%lu", "4294967295", UINT32_MAX),
        Row("%lx", "deadbeef", uint32_t{0xdeadbeef}),
        Row("%#lX", "0XDEADBEEF", uint32_t{0xdeadbeef}),
        Row("%Ix", "deadbeef", uintptr_t{0xdeadbeef}),
        Row("%#IX", "0XBEEF", uintptr_t{0xbeef}),
        Row("%010Ix", "000000beef", uintptr_t{0xbeef}),
#if UINTPTR_MAX > 0xffffffffu
        Row("%IX", "123456789ABCDEF0", uintptr_t{0x123456789abcdef0}),
#endif
    };
    return rows;
}

TEST(User32Format, FormatsTheFormsOnlyUser32Documents) {
    for (const Case& row : User32OnlyCases()) ExpectStored(row, row.user32());
}

// The 1,024-byte buffer: 1,023 characters and the terminator, the byte after them untouched, and
// the count stored returned.
TEST(User32Format, CutsAt1023CharactersAndTerminates) {
    const std::string exact(Capacity, 'a');
    const std::string longer(Capacity + 1, 'b');
    const std::string veryLong(2000, 'c');
    const std::string digitsCut = std::string(Capacity - 3, 'd') + "%d";
    const std::string literal = std::string(1500, 'e') + " %d";
    const struct {
        const char* name;
        Formatted got;
        std::string expected;
    } cases[] = {
        {"1,023 literal characters, not cut", Format(exact.c_str()), exact},
        {"1,024 literal characters", Format(longer.c_str()), longer.substr(0, Capacity)},
        {"1,500 literal characters and a directive", Format(literal.c_str(), 7), literal.substr(0, Capacity)},
        {"%s of 1,023 characters, not cut", Format("%s", exact.c_str()), exact},
        {"%s of 2,000 characters", Format("%s", veryLong.c_str()), veryLong.substr(0, Capacity)},
        {"text then %s of 2,000 characters", Format("<%s>", veryLong.c_str()), "<" + veryLong.substr(0, Capacity - 1)},
        {"a number cut after 3 digits", Format(digitsCut.c_str(), 123456), std::string(Capacity - 3, 'd') + "123"},
        {"a width of 2,000", Format("%2000d", 7), std::string(Capacity, ' ')},
        {"a left-justified width of 2,000", Format("%-2000d", 7), "7" + std::string(Capacity - 1, ' ')},
        {"a precision of 2,000", Format("%.2000d", 7), std::string(Capacity, '0')},
        // 2^32 + 1 and 2^32: read into 32 bits without saturating, they would be 1 and 0.
        {"a width too large for an int", Format("%4294967297d", 7), std::string(Capacity, ' ')},
        {"a string precision too large for an int", Format("%.4294967296s", veryLong.c_str()),
         veryLong.substr(0, Capacity)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.text, c.expected) << c.name;
        EXPECT_EQ(c.got.returned, static_cast<int>(c.expected.size())) << c.name << ": the count stored";
        EXPECT_EQ(c.got.terminator, static_cast<int>(c.expected.size())) << c.name << ": the terminator";
        EXPECT_EQ(c.got.firstStrayWrite, -1) << c.name << ": a byte written after the terminator";
    }
}

// A refused directive: what is refused (the directive as it stands in the format), and the text
// stored before it.
struct RefusalCase {
    std::string name;
    const char* format;
    const char* directive;
    const char* stored;
    std::function<Formatted()> user32;
};

template <typename... Arguments>
RefusalCase Refused(const char* format, const char* directive, const char* stored, Arguments... arguments) {
    std::string name = "\"" + std::string(format) + "\"";
    ((name += " " + Describe(arguments)), ...);
    return {name, format, directive, stored, [=] { return Format(format, arguments...); }};
}

int countTarget = 0;

const std::vector<RefusalCase>& RefusalCases() {
    static const std::vector<RefusalCase> rows = {
        // Types and fields wsprintfA does not have.
        Refused("%f", "%f", "", 1.5),
        Refused("%5.1f NM", "%5.1f", "", 1.25),
        Refused("x=%e", "%e", "x=", 1.5),
        Refused("%g", "%g", "", 1.5),
        Refused("%n", "%n", "", &countTarget),
        Refused("%*d", "%*", "", 3, 4),
        Refused("%.*s", "%.*", "", 2, "abc"),
        Refused("%p", "%p", "", static_cast<void*>(&countTarget)),
        Refused("%o", "%o", "", 8),
        Refused("%+d", "%+", "", 1),
        Refused("% d", "% ", "", 1),
        Refused("%q", "%q", "", 1),
        Refused("%5%", "%5%", ""),
        Refused("50%", "%", "50"),
        Refused("%-", "%-", ""),
        Refused("%5.", "%5.", ""),
        // Wide characters and strings.
        Refused("%C", "%C", "", 'a'),
        Refused("%S", "%S", "", u"ab"),
        Refused("%lc", "%lc", "", 'a'),
        Refused("%lC", "%lC", "", 'a'),
        Refused("%ls", "%ls", "", u"ab"),
        Refused("%lS", "%lS", "", u"ab"),
        Refused("%ws", "%w", "", u"ab"),
        // Size prefixes not documented for wsprintfA.
        Refused("%I64d", "%I6", "", int64_t{1}),
        Refused("%I32x", "%I3", "", 1u),
        Refused("%Id", "%Id", "", 1),
        Refused("%Iu", "%Iu", "", 1u),
        Refused("%lld", "%ll", "", 1LL),
        Refused("%hhd", "%hh", "", 1),
        Refused("%zu", "%z", "", std::size_t{1}),
        Refused("%jd", "%j", "", 1),
        Refused("%Lf", "%L", "", 1.5),
        Refused("%hi", "%hi", "", 1),
        Refused("%hx", "%hx", "", 1),
        // Flags out of the documented order -, #, 0, or repeated.
        Refused("%0-5d", "%0-", "", 1),
        Refused("%#-8x", "%#-", "", 1u),
        Refused("%0#8x", "%0#", "", 1u),
        Refused("%--5d", "%--", "", 1),
        Refused("%##x", "%##", "", 1u),
        // Combinations the documentation leaves open.
        Refused("%-05d", "%-05d", "", 42),
        Refused("%#d", "%#d", "", 42),
        Refused("%#u", "%#u", "", 42u),
        Refused("%#s", "%#s", "", "abc"),
        Refused("%#08x", "%#08x", "", 255u),
        Refused("%05s", "%05s", "", "abc"),
        Refused("%03c", "%03c", "", 'a'),
        Refused("%05.3d", "%05.3d", "", 42),
        Refused("%.2c", "%.2c", "", 'a'),
        Refused("%.0s", "%.0s", "", "abc"),
        Refused("%5.s", "%5.s", "", "abc"),
        // Values the documentation leaves open.
        Refused("%05d", "%05d", "", -42),
        Refused("%#x", "%#x", "", 0u),
        Refused("%hd", "%hd", "", 32768),
        Refused("%hd", "%hd", "", -32769),
        Refused("%hu", "%hu", "", -1),
        Refused("%hu", "%hu", "", 65536),
        Refused("%c", "%c", "", 0),
        Refused("%c", "%c", "", 256),
        Refused("%c", "%c", "", -129),
        Refused("%3hc", "%3hc", "", 0),
        Refused("%s", "%s", "", static_cast<const char*>(nullptr)),
        // Text and accepted directives before the refused one are stored.
        Refused("WP %4d %5.1f", "%5.1f", "WP    7 ", 7, 1.5),
        Refused("%s %s", "%s", "abc ", "abc", static_cast<const char*>(nullptr)),
    };
    return rows;
}

TEST(User32Format, RefusesWhatItDoesNotImplement) {
    for (const RefusalCase& row : RefusalCases()) {
        const Formatted got = row.user32();
        EXPECT_EQ(got.returned, -1) << row.name;
        if (got.returned != -1) continue;
        ASSERT_NE(got.refusal.reason, nullptr) << row.name;
        EXPECT_GT(std::strlen(got.refusal.reason), 0u) << row.name;
        EXPECT_EQ(got.Directive(row.format), row.directive) << row.name << ": the refused directive";
        EXPECT_EQ(got.text, row.stored) << row.name << ": the text stored before it";
        EXPECT_EQ(got.firstStrayWrite, -1) << row.name << ": a byte written after the terminator";
    }
}

TEST(User32Format, RefusesWhereverTheTextWasCut) {
    const std::string format = std::string(1100, 'a') + "%d %f";
    const Formatted got = Format(format.c_str(), 1, 1.5);
    EXPECT_EQ(got.returned, -1);
    EXPECT_EQ(got.Directive(format.c_str()), "%f");
    EXPECT_EQ(got.text, format.substr(0, Capacity));
    EXPECT_EQ(got.firstStrayWrite, -1);
}

int FormatDirectly(char* buffer, const char* format, UserFormatRefusal* refusal, ...) {
    va_list arguments;
    va_start(arguments, refusal);
    const int returned = FormatAsUser32(buffer, format, arguments, refusal);
    va_end(arguments);
    return returned;
}

TEST(User32Format, RefusesANullBufferOrFormat) {
    UserFormatRefusal refusal{};
    EXPECT_EQ(FormatDirectly(nullptr, "%d", &refusal, 1), -1) << "null buffer";
    EXPECT_NE(refusal.reason, nullptr) << "null buffer";
    char buffer[UserFormatBufferSize];
    refusal = {};
    EXPECT_EQ(FormatDirectly(buffer, nullptr, &refusal, 1), -1) << "null format";
    EXPECT_NE(refusal.reason, nullptr) << "null format";
    EXPECT_EQ(buffer[0], '\0') << "null format";
}

#if !defined(_WIN32)
// The Linux programs' wsprintfA (tests/native/system_format.cpp) stops the program on a refusal,
// naming the directive and the format. Under MinGW the program links Windows' own instead.
TEST(User32FormatDeathTest, LinuxWsprintfAAbortsOnARefusal) {
    char buffer[SystemFormatBufferSize];
    EXPECT_DEATH(wsprintfA(buffer, "WP %5.1f", 1.25), "wsprintfA: refused \"%5.1f\" in format \"WP %5.1f\"");
}
#endif

}  // namespace
