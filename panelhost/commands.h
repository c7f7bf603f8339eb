// The session's steps, parsed from the command line or a script before the gauge is loaded, by
// the grammar of stand_in_host/script_commands.h.
// Reads: words of the command line, or the lines of a script file ('#' starts a comment).
// Writes: a list of Command records; a bad word ends the program with BadArgument.
#pragma once
#include <string>
#include <vector>

#include "stand_in_host/script_commands.h"

struct Command {
    CommandKind kind;
    std::string text;       // as written, for the readout
    double first = 0;       // Position: latitude, degrees north; Heading: degrees
    double second = 0;      // Position: longitude, degrees east
    int x = 0, y = 0;       // Click: face pixel, unless a button is named
    int button = -1;        // Click: the button's place among the gauge's hot spots (button_names.h)
    int count = 1;          // Click: how many clicks
    std::string path;       // Snapshot: file name without ".png"
};

// The panel window, opened after the commands have run ("--window").
struct WindowOptions {
    bool open = false;
    int scale = 4;               // face pixels to a side of a window square
    double groundSpeed = 120;    // knots
};

struct SessionPlan {
    std::string gaugePath;
    unsigned watchdogSeconds = 20;  // a gauge routine running longer ends the session; 0: never
    std::vector<Command> commands;
    WindowOptions window;
    bool flightReadouts = false;  // a line a step in a pilot's units (panelhost/flight_readout.h)
};

// argv[1] is the gauge; then commands, "--script FILE" (may be mixed with commands),
// "--watchdog SECONDS", "--flight-readouts", and "--window" with "--scale N" and "--speed KNOTS". A window plan
// without an "at" starts north of Seattle-Tacoma, heading for it.
SessionPlan ParseCommandLine(int argc, char** argv);

std::string UsageText();
