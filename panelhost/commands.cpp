// Turns the words of the command line and of script files into the session's steps, checking
// every word before the gauge is loaded.
#include "panelhost/commands.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "panelhost/failure.h"
#include "stand_in_host/button_names.h"
#include "stand_in_host/script_commands.h"

namespace {

// Every parsing error ends here and never returns. The message names the place (a script file and
// line, or "command line") and is followed by the whole usage text.
[[noreturn]] void Bad(const std::string& where, const std::string& what) {
    Fail(BadArgument, where + ": " + what + "\n" + UsageText());
}

// Accepts a word only if strtod consumes all of it and the result is finite. For example, "12abc"
// stops at 'a' and is refused, and "inf" is read whole but refused by isfinite. An empty word is
// refused before strtod runs.
bool ParseNumber(const std::string& word, double* value) {
    if (word.empty()) return false;
    // errno is cleared first so that an ERANGE left by some earlier call is not taken for this
    // one.
    errno = 0;
    char* end = nullptr;
    *value = std::strtod(word.c_str(), &end);
    // An underflow (1e-400) is a number, as near zero as a double holds; an overflow is not.
    const bool inRange = errno == 0 || (errno == ERANGE && std::fabs(*value) <= 1.0);
    return inRange && end == word.c_str() + word.size() && std::isfinite(*value);
}

// A Word is a pointer and a length, not a terminated string, so exactly length bytes are copied.
std::string Text(Word word) { return std::string(word.text, word.length); }

// This is the number reader handed to ParseCommand, so script numbers follow the same rules as the
// command-line options.
bool ReadNumber(Word word, double* value) { return ParseNumber(Text(word), value); }

// Reads one command from words[at...], advancing at; where names the place for messages. The
// grammar is stand_in_host/script_commands.h's, which the bare program reads the session with too.
Command ParseOne(const std::vector<std::string>& words, const std::vector<Word>& pieces, size_t& at,
                 const std::string& where) {
    // ParseCommand advances its own int copy. The caller's at still marks the command's first word
    // when the text is rebuilt below, and moves only after success.
    int next = static_cast<int>(at);
    ScriptCommand parsed;
    ScriptRefusal refusal;
    if (!ParseCommand(pieces.data(), static_cast<int>(pieces.size()), next, &ReadNumber, parsed, refusal)) {
        // pieces was built word for word from words, so refusal.word indexes both and the refused
        // word can be quoted as written.
        const std::string word = words[refusal.word];
        // Each case ends in Bad, which does not return, so no case falls into the next.
        switch (refusal.error) {
        case ScriptError::MissingArgument: Bad(where, "'" + word + "' needs " + refusal.needs);
        case ScriptError::BadLatitude: Bad(where, "bad latitude '" + word + "' (degrees north, -90 to 90, or 47.449N)");
        case ScriptError::BadLongitude: Bad(where, "bad longitude '" + word + "' (degrees east, or 122.309W)");
        case ScriptError::BadHeading: Bad(where, "bad heading '" + word + "' (degrees, 0 up to 360)");
        case ScriptError::BadClickTarget:
            Bad(where, "bad click target '" + word + "' (a pixel x,y or one of " + ButtonList() + ")");
        case ScriptError::BadClickCount: Bad(where, "bad click count '" + word + "'");
        case ScriptError::EmptySnapshotName: Bad(where, "empty snapshot file name");
        case ScriptError::UnknownCommand: Bad(where, "unknown command '" + word + "'");
        }
        // This is reached only for an error value the switch does not list.
        Bad(where, "unreadable command '" + word + "'");
    }
    Command command{};
    command.kind = parsed.kind;
    command.first = parsed.first;
    command.second = parsed.second;
    command.x = parsed.x;
    command.y = parsed.y;
    command.button = parsed.button;
    command.count = parsed.count;
    // parsed.path points into the storage of words, so it is copied into an owned string before
    // words can be cleared or go away.
    command.path = Text(parsed.path);
    // As written, for the readout; a snapshot names its file without ".png".
    command.text = words[at];
    // With parsed.words = 3, the loop appends words[at+1] and words[at+2]. For a snapshot, each
    // following word is replaced by command.path as the parser returned it.
    for (size_t word = at + 1; word < at + static_cast<size_t>(parsed.words); ++word)
        command.text += " " + (parsed.kind == CommandKind::Snapshot ? command.path : words[word]);
    at += static_cast<size_t>(parsed.words);
    return command;
}

// The pieces are views into the strings of words, so words must stay unchanged until every command
// is parsed. An empty list adds no command.
void ParseWords(const std::vector<std::string>& words, const std::string& where, std::vector<Command>& commands) {
    std::vector<Word> pieces;
    for (const std::string& word : words) pieces.push_back(Word{word.data(), static_cast<int>(word.size())});
    for (size_t at = 0; at < words.size();) commands.push_back(ParseOne(words, pieces, at, where));
}

// Each line is parsed on its own, so a command cannot continue onto the next line, and errors name
// path:line.
void ParseScript(const std::string& path, std::vector<Command>& commands) {
    std::ifstream file(path);
    if (!file) Fail(BadArgument, "cannot read the script '" + path + "'");
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // Only the first line can start with a byte-order mark. Left in place, those bytes would
        // join the first word and make it unknown.
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);  // a UTF-8 byte-order mark
        // Everything from the first '#' on is dropped, even inside a word. A line holding only a
        // comment gives no words and no command.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream stream(line);
        std::vector<std::string> words;
        for (std::string word; stream >> word;) words.push_back(word);
        ParseWords(words, path + ":" + std::to_string(number), commands);
    }
}

}  // namespace

std::string UsageText() {
    return "usage: panelhost GAUGE.gau [--script FILE] [--watchdog SECONDS] [--flight-readouts]\n"
           "                 [--window [--scale N] [--speed KNOTS]] [COMMAND...]\n"
           "commands:\n"
           "  at LAT LON          aircraft position in degrees (47.449 -122.309, or 47.449N 122.309W)\n"
           "  heading DEG         aircraft heading in degrees\n"
           "  click TARGET [N]    left click N times (default 1) on a button (" + ButtonList() + ")\n"
           "                      or on a face pixel x,y\n"
           "  refresh             one panel cycle: update (callbacks), generate, draw\n"
           "  snapshot NAME       draw and write NAME.png (1x) and NAME-4x.png\n"
           "  dump                print the buttons' hot spots, and the readouts again\n"
           "The readouts (texts, bearing, hidden flags) are printed after every step; with\n"
           "--flight-readouts, a line a step as a pilot reads it (position and heading in degrees, or\n"
           "what the face shows, the needle's bearing from 0 to 359). A gauge routine\n"
           "that runs longer than the watchdog's time (20 seconds unless set; 0: never) ends the session.\n"
           "--window opens the panel window after the commands (--scale N, 1 to 8, default 4; --speed\n"
           "KNOTS, 0 to 999, default 120); without an 'at' the aircraft starts north of Seattle-Tacoma.\n"
           "In the window: click the buttons; Left/Right turn 5 degrees, Up/Down change the ground\n"
           "speed by 10 knots, J jumps onto the selected airport, Esc closes the window.";
}

// argv[1] is always the gauge path, and only there are --help and -h recognised. Later words that
// are not options are collected and parsed as commands.
SessionPlan ParseCommandLine(int argc, char** argv) {
    if (argc < 2) Fail(BadArgument, "no gauge given\n" + UsageText());
    SessionPlan plan;
    plan.gaugePath = argv[1];
    if (plan.gaugePath == "--help" || plan.gaugePath == "-h") {
        std::printf("%s\n", UsageText().c_str());
        std::exit(0);
    }
    std::vector<std::string> words;
    for (int i = 2; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--watchdog") {
            double seconds = 0;
            // For example, 2.5 is refused by the floor test and 90000 by the range. The cast below
            // is therefore exact.
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], &seconds) || seconds < 0 || seconds > 86400 ||
                seconds != std::floor(seconds))
                Fail(BadArgument, "--watchdog needs whole seconds, 0 (never) to 86400\n" + UsageText());
            plan.watchdogSeconds = static_cast<unsigned>(seconds);
            ++i;
        } else if (word == "--window") {
            plan.window.open = true;
        } else if (word == "--flight-readouts") {
            plan.flightReadouts = true;
        } else if (word == "--scale" || word == "--speed") {
            // Both options share one check. --scale must be whole, from 1 to 8 (so 2.5 is
            // refused), while --speed may be any finite value from 0 to 999 (so 150.5 is taken).
            const bool scale = word == "--scale";
            double value = 0;
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], &value) || value < (scale ? 1 : 0) || value > (scale ? 8 : 999) ||
                (scale && value != std::floor(value)))
                Fail(BadArgument, scale ? "--scale needs a whole number, 1 to 8\n" + UsageText()
                                        : "--speed needs knots, 0 to 999\n" + UsageText());
            if (scale) plan.window.scale = static_cast<int>(value);
            else plan.window.groundSpeed = value;
            ++i;
        } else if (word == "--script") {
            if (i + 1 >= argc) Fail(BadArgument, "--script needs a file name\n" + UsageText());
            // Commands written before --script are parsed first and words is emptied, which keeps
            // the steps in the order given. For example, "refresh --script s.txt snapshot a" gives
            // refresh, then the script's steps, then snapshot a.
            ParseWords(words, "command line", plan.commands);
            words.clear();
            ParseScript(argv[++i], plan.commands);
        } else {
            words.push_back(word);
        }
    }
    // This parses the commands left after the last --script, or all of them if there was none.
    ParseWords(words, "command line", plan.commands);
    const bool placed = std::any_of(plan.commands.begin(), plan.commands.end(),
                                    [](const Command& command) { return command.kind == CommandKind::Position; });
    // The start commands go through the same grammar and are put in front, so any later command,
    // such as a heading, still overrides them.
    if (plan.window.open && !placed) {
        // About 9 NM north of Seattle-Tacoma, flying south towards it.
        std::vector<std::string> start = {"at", "47.6", "-122.309", "heading", "180"};
        std::vector<Command> commands;
        ParseWords(start, "the window's start", commands);
        plan.commands.insert(plan.commands.begin(), commands.begin(), commands.end());
    }
    return plan;
}
