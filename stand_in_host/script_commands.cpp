// The session's grammar: verbs, their arguments, hemisphere letters, pixels, counts, comments.
#include "stand_in_host/script_commands.h"

#include <cstdint>

#include "host/fpu_control.h"
#include "stand_in_host/button_names.h"

namespace {

// The six ASCII whitespace characters that isspace accepts in the C locale, written out so that no
// C library is needed.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// ASCII letters only; any other byte passes unchanged, so hemisphere letters and ".png" match in
// either case.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// Letters of either case, digits, '_' and '-': the characters a "@name" label may hold.
bool IsNameCharacter(char c) { return IsDigit(c) || (Upper(c) >= 'A' && Upper(c) <= 'Z') || c == '_' || c == '-'; }

// Case-sensitive match of the whole word against a terminated text: the word "at" matches "at" but
// neither "a" nor "att". The loop stops at the text's terminator, and after the loop the text must
// end as well.
bool Same(Word word, const char* text) {
    int i = 0;
    for (; i < word.length; ++i)
        if (text[i] == '\0' || text[i] != word.text[i]) return false;
    return text[i] == '\0';
}

// Up to five digits and nothing else: 0 to 99999.
bool ReadDigits(Word word, int* value) {
    // A length of 1 to 5 refuses the empty word and caps the value at 99999, so the int cannot
    // overflow; signs and spaces fail IsDigit.
    if (word.length < 1 || word.length > 5) return false;
    *value = 0;
    for (int i = 0; i < word.length; ++i) {
        if (!IsDigit(word.text[i])) return false;
        *value = *value * 10 + (word.text[i] - '0');
    }
    return true;
}

// Zero is refused, and leading zeros are allowed: "00003" gives 3.
bool ReadCount(Word word, int* count) { return ReadDigits(word, count) && *count >= 1; }

// The word is split at its first comma: "12,34" gives x 12 and y 34. "12," and ",34" fail because
// ReadDigits refuses an empty part, and "1,2,3" fails because the second part holds a comma.
bool ReadPixel(Word word, int* x, int* y) {
    for (int comma = 0; comma < word.length; ++comma)
        if (word.text[comma] == ',')
            return ReadDigits({word.text, comma}, x) &&
                   ReadDigits({word.text + comma + 1, word.length - comma - 1}, y);
    return false;
}

// Degrees, signed ("-122.309") or with a hemisphere letter ("122.309W").
bool ReadDegrees(Word word, char positive, char negative, double limit, NumberReader readNumber, double* value) {
    // A trailing hemisphere letter is stripped, and the negative one flips the sign: "122.309w"
    // becomes "122.309", read as 122.309, then -122.309. With a letter, a leading sign is refused,
    // so "-122W" never counts twice. The limit check is inclusive, and a NaN fails both
    // comparisons.
    double sign = 1;
    if (word.length > 0) {
        const char last = Upper(word.text[word.length - 1]);
        if (last == positive || last == negative) {
            --word.length;
            if (last == negative) sign = -1;
            if (word.length > 0 && (word.text[0] == '-' || word.text[0] == '+')) return false;
        }
    }
    if (!readNumber(word, value)) return false;
    *value *= sign;
    return *value <= limit && *value >= -limit;
}

// "x.png" or "X.PNG", not ".png" alone.
bool EndsWithPng(Word word) {
    // The length must be at least 5, so "a.png" is stripped but ".png" alone is kept whole.
    if (word.length <= 4) return false;
    const char* ending = word.text + word.length - 4;
    return ending[0] == '.' && Upper(ending[1]) == 'P' && Upper(ending[2]) == 'N' && Upper(ending[3]) == 'G';
}

// Kept out of line (noipa) so the division happens in this call, which WithExactArithmetic runs,
// and is not folded into the caller.
[[gnu::noipa]] double Quotient(double dividend, double divisor) { return dividend / divisor; }

}  // namespace

// An optional sign, then digits with at most one point; a second point fails as a non-digit.
// "-12.5" gives digits 125, decimals 1, power 10, and 125/10 = 12.5, negated. "5." and ".5" are
// read; exponents are refused.
bool ReadPlainDecimal(Word word, double* value) {
    int at = 0;
    const bool negative = word.length > 0 && word.text[0] == '-';
    if (word.length > 0 && (word.text[0] == '-' || word.text[0] == '+')) ++at;
    uint64_t digits = 0;
    int decimals = 0, seen = 0;
    bool point = false;
    for (; at < word.length; ++at) {
        const char c = word.text[at];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!IsDigit(c) || digits > (uint64_t{1} << 53) / 10) return false;
        digits = digits * 10 + static_cast<uint64_t>(c - '0');
        ++seen;
        // Zeros after the point count too, so 23 decimals are refused even when all are zero.
        if (point && ++decimals > 22) return false;
    }
    // seen == 0 refuses "", "+", "-" and "." alone.
    if (seen == 0 || digits >= uint64_t{1} << 53) return false;
    double power = 1;
    for (int i = 0; i < decimals; ++i) power *= 10;  // exact up to 10^22
    // Both exact, so one division under the 53-bit word rounds as strtod does.
    const double magnitude = WithExactArithmetic<&Quotient>(static_cast<double>(digits), power);
    *value = negative ? -magnitude : magnitude;
    return true;
}

// at must be below count, because the verb is read unchecked. On refusal, at is left past whatever
// words were already taken, and command.kind already names the verb.
bool ParseCommand(const Word* words, int count, int& at, NumberReader readNumber, ScriptCommand& command,
                  ScriptRefusal& refusal) {
    const int start = at;
    const Word verb = words[at++];
    // Fields a verb does not set keep these values: button -1 and count 1.
    command = ScriptCommand{CommandKind::Dump, 0, 0, 0, 0, -1, 1, {nullptr, 0}, 0};
    auto refuse = [&](ScriptError error, int word, const char* needs = nullptr) {
        refusal = ScriptRefusal{error, word, needs};
        return false;
    };
    // True when `more` words remain from at onward.
    auto has = [&](int more) { return at + more <= count; };
    if (Same(verb, "at")) {
        command.kind = CommandKind::Position;
        if (!has(2)) return refuse(ScriptError::MissingArgument, start, "a latitude and a longitude in degrees");
        // Both words are taken before either is checked, so a refusal names the bad one: at-2 for
        // the latitude, at-1 for the longitude. "47.6N 122.3W" gives 47.6 and -122.3.
        at += 2;
        if (!ReadDegrees(words[at - 2], 'N', 'S', 90, readNumber, &command.first))
            return refuse(ScriptError::BadLatitude, at - 2);
        if (!ReadDegrees(words[at - 1], 'E', 'W', 360, readNumber, &command.second))
            return refuse(ScriptError::BadLongitude, at - 1);
    } else if (Same(verb, "heading")) {
        command.kind = CommandKind::Heading;
        if (!has(1)) return refuse(ScriptError::MissingArgument, start, "degrees");
        ++at;
        // Range [0, 360); a hemisphere letter is not taken here.
        if (!readNumber(words[at - 1], &command.first) || command.first < 0 || command.first >= 360)
            return refuse(ScriptError::BadHeading, at - 1);
    } else if (Same(verb, "click")) {
        command.kind = CommandKind::Click;
        if (!has(1)) return refuse(ScriptError::MissingArgument, start, "a button name or a pixel x,y");
        const Word target = words[at++];
        command.button = ButtonIndex(target.text, target.length);
        if (command.button < 0 && !ReadPixel(target, &command.x, &command.y))
            return refuse(ScriptError::BadClickTarget, at - 1);
        // The next word is taken as a count only when it starts with a digit, so "click power
        // dump" leaves "dump" for the next command. A digit-led word that is no count is refused:
        // "click power 3,4" fails with BadClickCount.
        if (has(1) && words[at].length > 0 && IsDigit(words[at].text[0])) {
            if (!ReadCount(words[at], &command.count)) return refuse(ScriptError::BadClickCount, at);
            ++at;
        }
    } else if (Same(verb, "refresh")) {
        command.kind = CommandKind::Refresh;
    } else if (Same(verb, "dump")) {
        command.kind = CommandKind::Dump;
    } else if (Same(verb, "snapshot")) {
        command.kind = CommandKind::Snapshot;
        if (!has(1)) return refuse(ScriptError::MissingArgument, start, "a file name");
        // The path points into the caller's text. Stripping needs more than four characters, so
        // only an empty word given directly reaches EmptySnapshotName.
        command.path = words[at++];
        if (EndsWithPng(command.path)) command.path.length -= 4;
        if (command.path.length == 0) return refuse(ScriptError::EmptySnapshotName, at - 1);
    } else {
        return refuse(ScriptError::UnknownCommand, start);
    }
    // This counts the verb, its arguments and an optional count.
    command.words = at - start;
    return true;
}

int SplitScriptLine(const char* line, int length, Word* words, int maxWords, Word* label) {
    *label = Word{line, 0};
    // end is the first '#', or length when there is none: words come only from before it.
    int end = 0;
    while (end < length && line[end] != '#') ++end;
    // The label is looked for only in the comment: "# go @home now" gives "home". The first '@'
    // ends the search, so if no name character follows it the label stays empty and any later '@'
    // is ignored.
    for (int at = end; at < length; ++at) {
        if (line[at] != '@') continue;
        int stop = at + 1;
        while (stop < length && IsNameCharacter(line[stop])) ++stop;
        if (stop > at + 1) *label = Word{line + at + 1, stop - at - 1};
        break;
    }
    int found = 0;
    for (int at = 0; at < end;) {
        while (at < end && IsSpace(line[at])) ++at;
        if (at == end) break;
        const int first = at;
        while (at < end && !IsSpace(line[at])) ++at;
        // Words past maxWords are counted but not stored, so a return value above maxWords shows
        // that the line overflowed.
        if (found < maxWords) words[found] = Word{line + first, at - first};
        ++found;
    }
    return found;
}
