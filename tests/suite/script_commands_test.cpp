// The session grammar every host reads (stand_in_host/script_commands.h) and the aircraft variables it
// turns degrees into (stand_in_host/aircraft_variables.h): the bare program's number reader gives the
// bits strtod gives, the session file reads the same with either reader, and each word the panel
// host refuses is refused by name.
// Reads: tests/panelhost/session.txt. Writes: nothing.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/position_units.h"
#include "stand_in_host/aircraft_variables.h"
#include "stand_in_host/script_commands.h"

namespace {

// The Word points into the string's own bytes, so the string must outlive every use of the Word.
Word W(const std::string& text) { return Word{text.data(), static_cast<int>(text.size())}; }

// This is the reference reader. It accepts a word only when strtod consumes all of it and the word
// is not empty. strtod also reads exponents, hex, inf and nan, which the plain reader refuses.
bool ReadWithStrtod(Word word, double* value) {
    const std::string text(word.text, word.length);
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

// Comparing hexfloat text plus the raw 64 bits tells -0 from 0 and distinguishes NaN bit patterns.
// A plain == comparison would miss both.
std::string Bits(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::ostringstream out;
    out << std::hexfloat << value << " (0x" << std::hex << bits << ")";
    return out.str();
}

TEST(ScriptCommands, ThePlainDecimalReaderGivesStrtodsBits) {
    // "-0" must keep its sign bit. 9007199254740991 is 2^53 - 1, the largest such integer a double
    // holds exactly. A fraction with 22 places is accepted here, while the refused list has one
    // with 23.
    const char* const cases[] = {"47.449", "-122.309", "46.4489", "-122.309313", "0.1", "270.5", "359.999999", "0",
                                 "-0", "+5", "5.", ".5", "9007199254740991", "123456789.012345", "0.3",
                                 "0.0000000000000000000001", "89.99999999999999"};
    for (const char* text : cases) {
        double plain = 0, reference = 0;
        ASSERT_TRUE(ReadPlainDecimal(W(text), &plain)) << text;
        ASSERT_TRUE(ReadWithStrtod(W(text), &reference)) << text;
        EXPECT_EQ(Bits(plain), Bits(reference)) << text;
    }
}

TEST(ScriptCommands, ThePlainDecimalReaderRefusesWhatItCannotReadExactly) {
    // The refused list includes exponent and hex forms, stray or doubled signs, 9007199254740993
    // (2^53 + 1, which no double holds), 23 decimal places, inf and nan.
    const char* const cases[] = {"", "-", ".", "+.", "1e5", "0x10", "1.2.3", "abc", "12a", "--1", "9007199254740993",
                                 "0.00000000000000000000001", "inf", "nan"};
    for (const char* text : cases) {
        double value = 0;
        EXPECT_FALSE(ReadPlainDecimal(W(text), &value)) << "'" << text << "' read as " << value;
    }
}

// Each Word points into a string of texts, so the returned words are only valid while texts lives.
std::vector<Word> Words(const std::vector<std::string>& texts) {
    std::vector<Word> words;
    for (const std::string& text : texts) words.push_back(W(text));
    return words;
}

// One command read from the start of the words, with the bare program's number reader.
struct Parsed {
    bool read;
    int at;
    ScriptCommand command;
    ScriptRefusal refusal;
};

// The words vector lives until return, and ParseCommand only runs inside that span.
Parsed Parse(const std::vector<std::string>& texts) {
    const std::vector<Word> words = Words(texts);
    Parsed parsed{false, 0, {}, {}};
    parsed.read = ParseCommand(words.data(), static_cast<int>(words.size()), parsed.at, &ReadPlainDecimal,
                               parsed.command, parsed.refusal);
    return parsed;
}

// Joins the first one or two words to label a failing case.
std::string NameOf(const std::vector<std::string>& words) { return words[0] + (words.size() > 1 ? " " + words[1] : ""); }

TEST(ScriptCommands, EachCommandReadsItsArguments) {
    // taken is the number of words consumed. button is -1 for pixel targets and non-click
    // commands, and count defaults to 1.
    struct Case {
        std::vector<std::string> words;
        CommandKind kind;
        double first, second;
        int x, y, button, count, taken;
        std::string path;
    };
    // A hemisphere letter in either case sets the sign: S and W negate and N and E keep it, so
    // "122.309W" gives -122.309. "heading 270.5 refresh" takes two words and stops before the next
    // command. The same goes for "click power refresh", whose count stays 1 because refresh is not
    // a number. "seatac.PNG" loses its extension regardless of case, but ".png" alone is kept
    // whole.
    const Case cases[] = {
        {{"at", "47.449", "-122.309"}, CommandKind::Position, 47.449, -122.309, 0, 0, -1, 1, 3, ""},
        {{"at", "47.449n", "122.309W"}, CommandKind::Position, 47.449, -122.309, 0, 0, -1, 1, 3, ""},
        {{"at", "33.9S", "151.2E"}, CommandKind::Position, -33.9, 151.2, 0, 0, -1, 1, 3, ""},
        {{"heading", "270.5", "refresh"}, CommandKind::Heading, 270.5, 0, 0, 0, -1, 1, 2, ""},
        {{"click", "fwd10", "21"}, CommandKind::Click, 0, 0, 0, 0, 7, 21, 3, ""},
        {{"click", "power", "refresh"}, CommandKind::Click, 0, 0, 0, 0, 0, 1, 2, ""},
        {{"click", "103,97", "3"}, CommandKind::Click, 0, 0, 103, 97, -1, 3, 3, ""},
        {{"refresh"}, CommandKind::Refresh, 0, 0, 0, 0, -1, 1, 1, ""},
        {{"dump"}, CommandKind::Dump, 0, 0, 0, 0, -1, 1, 1, ""},
        {{"snapshot", "seatac.PNG"}, CommandKind::Snapshot, 0, 0, 0, 0, -1, 1, 2, "seatac"},
        {{"snapshot", ".png"}, CommandKind::Snapshot, 0, 0, 0, 0, -1, 1, 2, ".png"},
    };
    for (const Case& c : cases) {
        const std::string name = NameOf(c.words);
        const Parsed parsed = Parse(c.words);
        const ScriptCommand& command = parsed.command;
        ASSERT_TRUE(parsed.read) << name;
        EXPECT_EQ(command.kind, c.kind) << name;
        EXPECT_EQ(command.first, c.first) << name;
        EXPECT_EQ(command.second, c.second) << name;
        EXPECT_EQ(command.x, c.x) << name;
        EXPECT_EQ(command.y, c.y) << name;
        EXPECT_EQ(command.button, c.button) << name;
        EXPECT_EQ(command.count, c.count) << name;
        EXPECT_EQ(parsed.at, c.taken) << name;
        EXPECT_EQ(command.words, c.taken) << name;
        // path.text can be null when a command has no path, hence the guard before building the
        // string.
        EXPECT_EQ(std::string(command.path.text ? command.path.text : "", command.path.length), c.path) << name;
    }
}

TEST(ScriptCommands, EachBadWordIsRefusedByName) {
    struct Case {
        std::vector<std::string> words;
        ScriptError error;
        int word;
    };
    // word indexes the offending word, with 0 meaning the command itself for a missing argument or
    // unknown name. A latitude may not carry both a sign and a hemisphere letter, or the letter E.
    // 360 is out of range for a heading, while 359.999999 elsewhere is in. "1e5" is refused
    // because the plain reader takes no exponent. "Refresh" shows that command names are
    // case-sensitive.
    const Case cases[] = {
        {{"at", "47.449"}, ScriptError::MissingArgument, 0},
        {{"at", "91", "0"}, ScriptError::BadLatitude, 1},
        {{"at", "-47.449N", "0"}, ScriptError::BadLatitude, 1},
        {{"at", "47.449E", "0"}, ScriptError::BadLatitude, 1},
        {{"at", "0", "360.5"}, ScriptError::BadLongitude, 2},
        {{"at", "0", "1e5"}, ScriptError::BadLongitude, 2},
        {{"heading"}, ScriptError::MissingArgument, 0},
        {{"heading", "360"}, ScriptError::BadHeading, 1},
        {{"heading", "-0.5"}, ScriptError::BadHeading, 1},
        {{"click"}, ScriptError::MissingArgument, 0},
        {{"click", "nowhere"}, ScriptError::BadClickTarget, 1},
        {{"click", "fwd"}, ScriptError::BadClickTarget, 1},  // the first letters of "fwd1"
        {{"click", "1,2,3"}, ScriptError::BadClickTarget, 1},
        {{"click", "123456,1"}, ScriptError::BadClickTarget, 1},
        {{"click", "power", "0"}, ScriptError::BadClickCount, 2},
        {{"click", "power", "100000"}, ScriptError::BadClickCount, 2},
        {{"click", "power", "3x"}, ScriptError::BadClickCount, 2},
        {{"snapshot"}, ScriptError::MissingArgument, 0},
        {{"jump"}, ScriptError::UnknownCommand, 0},
        {{"Refresh"}, ScriptError::UnknownCommand, 0},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.words);
        ASSERT_FALSE(parsed.read) << NameOf(c.words);
        EXPECT_EQ(parsed.refusal.error, c.error) << NameOf(c.words);
        EXPECT_EQ(parsed.refusal.word, c.word) << NameOf(c.words);
    }
}

TEST(ScriptCommands, ALineSplitsIntoItsWordsAndTheNameInItsComment) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
        std::string label;
    };
    // Words are split on spaces, tabs and carriage returns up to '#'. The label is the first @name
    // inside the comment, so "@step_2" wins over "@another", and a bare "@" gives none. An @
    // before the '#' is an ordinary word.
    const Case cases[] = {
        {"click 103,97 3                # @by-pixel: the one-forward arrow", {"click", "103,97", "3"}, "by-pixel"},
        {"refresh", {"refresh"}, ""},
        {"\theading\t270.5\r", {"heading", "270.5"}, ""},
        {"# a comment @only", {}, "only"},
        {"at 1 2 # no name, an @ alone: @", {"at", "1", "2"}, ""},
        {"click fwd1 @not-a-name # @step_2 and @another", {"click", "fwd1", "@not-a-name"}, "step_2"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        Word words[4], label;
        const int count = SplitScriptLine(c.line.data(), static_cast<int>(c.line.size()), words, 4, &label);
        std::vector<std::string> seen;
        // The returned count can exceed the room given, so the copy is also bounded by the array
        // size of 4.
        for (int i = 0; i < count && i < 4; ++i) seen.emplace_back(words[i].text, words[i].length);
        EXPECT_EQ(seen, c.words) << c.line;
        EXPECT_EQ(std::string(label.text, label.length), c.label) << c.line;
    }
    const std::string many = "a b c d e f";
    Word words[4], label;
    // Six words with room for four still returns 6, which lets a caller detect the words that were
    // dropped.
    EXPECT_EQ(SplitScriptLine(many.data(), static_cast<int>(many.size()), words, 4, &label), 6) << "more words than room";
}

// Every host reads the committed session: the bare program's reader must take each of its lines
// and give the commands the panel host's strtod gives.
TEST(ScriptCommands, TheSessionReadsTheSameWithEitherNumberReader) {
    // Opens the committed session file through the QUORIN_SOURCE_DIR prefix, so the test does not
    // depend on its working directory.
    std::ifstream file(std::string(QUORIN_SOURCE_DIR) + "/tests/panelhost/session.txt");
    ASSERT_TRUE(file) << "tests/panelhost/session.txt";
    int commands = 0, labels = 0;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        Word words[8], label;
        const int count = SplitScriptLine(line.data(), static_cast<int>(line.size()), words, 8, &label);
        // A count above 8 would mean words were dropped from the line, which would make the
        // comparison below meaningless.
        ASSERT_LE(count, 8) << "line " << number;
        labels += label.length > 0;
        // at and again are separate cursors, each advanced by its own ParseCommand call. The loop
        // ends when at reaches count, and comparing words confirms that both readers consumed the
        // same number of words.
        for (int at = 0, again = 0; at < count; ++commands) {
            ScriptCommand plain{}, reference{};
            ScriptRefusal refusal{};
            ASSERT_TRUE(ParseCommand(words, count, at, &ReadPlainDecimal, plain, refusal)) << "line " << number;
            ASSERT_TRUE(ParseCommand(words, count, again, &ReadWithStrtod, reference, refusal)) << "line " << number;
            EXPECT_EQ(Bits(plain.first), Bits(reference.first)) << "line " << number;
            EXPECT_EQ(Bits(plain.second), Bits(reference.second)) << "line " << number;
            EXPECT_EQ(plain.words, reference.words) << "line " << number;
        }
    }
    // These lower bounds make a truncated or emptied session file fail, instead of passing with
    // nothing checked.
    EXPECT_GE(commands, 30);
    EXPECT_GE(labels, 13) << "the named steps the checks find";
}

// The longitude variable without floor() is the one with it, for longitudes in and far outside a turn.
TEST(AircraftVariables, TheLongitudeIsTheFractionOfATurnAsFloorGivesIt) {
    // The cases include both zeros, tiny values of either sign, huge multiples, exactly 2^52
    // turns, and a value just short of -360.
    const double cases[] = {0.0,   -0.0,   -122.309,  122.309, 359.999999, 360.0, -360.0, -180.0, 180.0, 720.5,
                            -720.5, 1e-300, -1e-300, 1e17,    -1e17,      4503599627370496.0 * 360.0, -0.3,
                            -359.9999999999999};
    for (double degrees : cases) {
        // The expected value takes the fraction of a turn by subtracting floor. For -122.309,
        // turns is about -0.339747, floor gives -1, and the fraction is about 0.660253.
        double turns = degrees / 360.0;
        turns -= std::floor(turns);
        const double expected = turns * HostLongitudeTurn;
        EXPECT_EQ(Bits(LongitudeVariable(degrees)), Bits(expected)) << degrees << " degrees east";
    }
    // The latitude must equal degrees × 3600 × MetresPerArcSecond exactly, computed in this order.
    EXPECT_EQ(LatitudeVariable(47.449), 47.449 * 3600.0 * MetresPerArcSecond);
}

}  // namespace
