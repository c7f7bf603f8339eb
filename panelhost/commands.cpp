// Turns the words of the command line and of script files into the session's steps, checking
// every word before the gauge is loaded.
#include "panelhost/commands.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "panelhost/button_names.h"
#include "panelhost/failure.h"

namespace {

// "x.png" or "X.PNG", not ".png" alone.
bool EndsWithPng(const std::string& path) {
    if (path.size() <= 4) return false;
    std::string ending = path.substr(path.size() - 4);
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".png";
}

[[noreturn]] void Bad(const std::string& where, const std::string& what) {
    Fail(BadArgument, where + ": " + what + "\n" + UsageText());
}

bool ParseNumber(const std::string& word, double* value) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    *value = std::strtod(word.c_str(), &end);
    // An underflow (1e-400) is a number, as near zero as a double holds; an overflow is not.
    const bool inRange = errno == 0 || (errno == ERANGE && std::fabs(*value) <= 1.0);
    return inRange && end == word.c_str() + word.size() && std::isfinite(*value);
}

// Degrees, signed ("-122.309") or with a hemisphere letter ("122.309W").
bool ParseDegrees(std::string word, char positive, char negative, double limit, double* value) {
    double sign = 1;
    if (!word.empty()) {
        char last = static_cast<char>(std::toupper(static_cast<unsigned char>(word.back())));
        if (last == positive || last == negative) {
            word.pop_back();
            if (last == negative) sign = -1;
            if (!word.empty() && (word[0] == '-' || word[0] == '+')) return false;
        }
    }
    if (!ParseNumber(word, value)) return false;
    *value *= sign;
    return std::fabs(*value) <= limit;
}

bool ParseCount(const std::string& word, int* count) {
    if (word.empty() || word.size() > 5 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    *count = std::atoi(word.c_str());
    return *count >= 1;
}

bool ParsePixel(const std::string& word, int* x, int* y) {
    size_t comma = word.find(',');
    if (comma == std::string::npos) return false;
    std::string left = word.substr(0, comma), right = word.substr(comma + 1);
    for (const std::string* part : {&left, &right})
        if (part->empty() || part->size() > 5 || part->find_first_not_of("0123456789") != std::string::npos)
            return false;
    *x = std::atoi(left.c_str());
    *y = std::atoi(right.c_str());
    return true;
}

// Reads one command from words[at...], advancing at; where names the place for messages.
Command ParseOne(const std::vector<std::string>& words, size_t& at, const std::string& where) {
    const std::string& verb = words[at++];
    auto next = [&](const char* what) -> const std::string& {
        if (at >= words.size()) Bad(where, "'" + verb + "' needs " + what);
        return words[at++];
    };
    Command command{};
    command.text = verb;
    if (verb == "at") {
        command.kind = CommandKind::Position;
        const std::string& latitude = next("a latitude and a longitude in degrees");
        const std::string& longitude = next("a latitude and a longitude in degrees");
        if (!ParseDegrees(latitude, 'N', 'S', 90, &command.first))
            Bad(where, "bad latitude '" + latitude + "' (degrees north, -90 to 90, or 47.449N)");
        if (!ParseDegrees(longitude, 'E', 'W', 360, &command.second))
            Bad(where, "bad longitude '" + longitude + "' (degrees east, or 122.309W)");
        command.text += " " + latitude + " " + longitude;
    } else if (verb == "heading") {
        command.kind = CommandKind::Heading;
        const std::string& heading = next("degrees");
        if (!ParseNumber(heading, &command.first) || command.first < 0 || command.first >= 360)
            Bad(where, "bad heading '" + heading + "' (degrees, 0 up to 360)");
        command.text += " " + heading;
    } else if (verb == "click") {
        command.kind = CommandKind::Click;
        const std::string& target = next("a button name or a pixel x,y");
        command.button = ButtonIndex(target);
        if (command.button < 0 && !ParsePixel(target, &command.x, &command.y))
            Bad(where, "bad click target '" + target + "' (a pixel x,y or one of " + ButtonList() + ")");
        command.text += " " + target;
        if (at < words.size() && !words[at].empty() && std::isdigit(static_cast<unsigned char>(words[at][0]))) {
            if (!ParseCount(words[at], &command.count)) Bad(where, "bad click count '" + words[at] + "'");
            command.text += " " + words[at++];
        }
    } else if (verb == "refresh") {
        command.kind = CommandKind::Refresh;
    } else if (verb == "dump") {
        command.kind = CommandKind::Dump;
    } else if (verb == "snapshot") {
        command.kind = CommandKind::Snapshot;
        command.path = next("a file name");
        if (EndsWithPng(command.path)) command.path.resize(command.path.size() - 4);
        if (command.path.empty()) Bad(where, "empty snapshot file name");
        command.text += " " + command.path;
    } else {
        Bad(where, "unknown command '" + verb + "'");
    }
    return command;
}

void ParseWords(const std::vector<std::string>& words, const std::string& where, std::vector<Command>& commands) {
    for (size_t at = 0; at < words.size();) commands.push_back(ParseOne(words, at, where));
}

void ParseScript(const std::string& path, std::vector<Command>& commands) {
    std::ifstream file(path);
    if (!file) Fail(BadArgument, "cannot read the script '" + path + "'");
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);  // a UTF-8 byte-order mark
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
           "  dump                print the readouts again\n"
           "The readouts (texts, bearing, hidden flags) are printed after every step; with\n"
           "--flight-readouts, a line a step as a pilot reads it (position and heading in degrees, or\n"
           "what the face shows, the needle's bearing from 0 to 359). A gauge routine\n"
           "that runs longer than the watchdog's time (20 seconds unless set; 0: never) ends the session.\n"
           "--window opens the panel window after the commands (--scale N, 1 to 8, default 4; --speed\n"
           "KNOTS, 0 to 999, default 120); without an 'at' the aircraft starts north of Seattle-Tacoma.\n"
           "In the window: click the buttons; Left/Right turn 5 degrees, Up/Down change the ground\n"
           "speed by 10 knots, J jumps onto the selected airport, Esc closes the window.";
}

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
            ParseWords(words, "command line", plan.commands);
            words.clear();
            ParseScript(argv[++i], plan.commands);
        } else {
            words.push_back(word);
        }
    }
    ParseWords(words, "command line", plan.commands);
    const bool placed = std::any_of(plan.commands.begin(), plan.commands.end(),
                                    [](const Command& command) { return command.kind == CommandKind::Position; });
    if (plan.window.open && !placed) {
        // About 9 NM north of Seattle-Tacoma, flying south towards it.
        std::vector<std::string> start = {"at", "47.6", "-122.309", "heading", "180"};
        std::vector<Command> commands;
        ParseWords(start, "the window's start", commands);
        plan.commands.insert(plan.commands.begin(), commands.begin(), commands.end());
    }
    return plan;
}
