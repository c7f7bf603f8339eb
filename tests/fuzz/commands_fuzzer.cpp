// The panel host's command line and script parser driven by fuzz input: any words, and any script
// text behind --script. The parser either refuses the input (its Fail, here an exception) or
// returns a plan whose every step holds what the session relies on; anything else ends the run
// naming the step and what it broke.
// Reads: the fuzz input (command-line words up to the first NUL byte, the script's text after
// it). Writes: the script text to a file in memory alone (memfd_create), named to the parser as
// /proc/self/fd/N and closed after each input, so no file is left in any folder, even by a crash.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "panelhost/commands.h"
#include "panelhost/failure.h"
#include "stand_in_host/button_names.h"

namespace {

struct Refused {};

[[noreturn]] void Broken(const Command& command, const char* invariant) {
    std::fprintf(stderr, "commands fuzzer: step '%s' broke: %s\n", command.text.c_str(), invariant);
    std::abort();
}

void CheckStep(const Command& command) {
    switch (command.kind) {
    case CommandKind::Position:
        if (!(std::fabs(command.first) <= 90)) Broken(command, "a latitude from -90 to 90 degrees");
        if (!(std::fabs(command.second) <= 360)) Broken(command, "a longitude within a turn either way");
        break;
    case CommandKind::Heading:
        if (!(command.first >= 0 && command.first < 360)) Broken(command, "a heading from 0 up to 360");
        break;
    case CommandKind::Click:
        if (command.button < -1 || command.button >= static_cast<int>(std::size(ButtonNames)))
            Broken(command, "a button of the face, or a pixel");
        if (command.button < 0 && (command.x < 0 || command.x > 99999 || command.y < 0 || command.y > 99999))
            Broken(command, "a pixel of at most five digits each way");
        if (command.count < 1 || command.count > 99999) Broken(command, "a click count from 1 to 99999");
        break;
    case CommandKind::Snapshot:
        if (command.path.empty()) Broken(command, "a snapshot file name");
        break;
    case CommandKind::Refresh:
    case CommandKind::Dump:
        break;
    default: Broken(command, "a kind of step the session knows");
    }
}

}  // namespace

[[noreturn]] void Fail(ExitCode, const std::string&) { throw Refused{}; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t end = input.find('\0');
    std::istringstream line(input.substr(0, end));
    const int script = memfd_create("quorin-commands-fuzzer-script", MFD_CLOEXEC);
    if (script < 0) {
        std::perror("commands fuzzer: memfd_create");
        std::abort();
    }
    const std::string scriptPath = "/proc/self/fd/" + std::to_string(script);
    const std::string scriptText = end == std::string::npos ? "" : input.substr(end + 1);
    if (write(script, scriptText.data(), scriptText.size()) != static_cast<ssize_t>(scriptText.size())) {
        std::perror("commands fuzzer: writing the script");
        std::abort();
    }
    std::vector<std::string> words = {"panelhost", "quorin.gau"};
    for (std::string word; line >> word;) words.push_back(word);
    for (size_t i = 2; i + 1 < words.size(); ++i)
        if (words[i] == "--script") words[i + 1] = scriptPath;

    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    try {
        const SessionPlan plan = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        for (const Command& command : plan.commands) CheckStep(command);
        if (plan.watchdogSeconds > 86400) Broken(plan.commands.empty() ? Command{} : plan.commands[0], "a watchdog of at most a day");
        if (plan.window.scale < 1 || plan.window.scale > 8 || !(plan.window.groundSpeed >= 0 && plan.window.groundSpeed <= 999))
            Broken(plan.commands.empty() ? Command{} : plan.commands[0], "a window scale 1 to 8 and a speed 0 to 999 knots");
    } catch (const Refused&) {
    }
    close(script);
    return 0;
}
