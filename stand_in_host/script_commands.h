// The commands of a panel session (tests/panelhost/session.txt and any script or command line
// the panel host and the loaded demo take), read without a heap or a C library, so that the bare
// program of the emulated processors reads the same session with the same parser. Words are
// pieces of text the caller holds; nothing is copied.
// Reads: words, or one line of a script. Writes: a ScriptCommand, or a ScriptRefusal naming the
// word refused.
#pragma once

enum class CommandKind { Position, Heading, Click, Refresh, Snapshot, Dump };

struct Word {
    const char* text;
    int length;
};

struct ScriptCommand {
    CommandKind kind;
    double first;   // Position: latitude, degrees north; Heading: degrees
    double second;  // Position: longitude, degrees east
    int x, y;       // Click: face pixel, unless a button is named
    int button;     // Click: the button's place among the gauge's hot spots (stand_in_host/button_names.h), or -1
    int count;      // Click: how many clicks
    Word path;      // Snapshot: file name without ".png"
    int words;      // how many words the command took, the verb included
};

enum class ScriptError {
    MissingArgument,  // the verb at `word` needs `needs`
    BadLatitude,
    BadLongitude,
    BadHeading,
    BadClickTarget,
    BadClickCount,
    EmptySnapshotName,
    UnknownCommand,
};

struct ScriptRefusal {
    ScriptError error;
    int word;           // the word refused (for MissingArgument, the verb)
    const char* needs;  // MissingArgument: what the verb needs, in words
};

// A number as the program reads it; false for a word it cannot read.
using NumberReader = bool (*)(Word word, double* value);

// The number reader of a program without a C library: plain decimals whose digits, the point
// left out, make a whole number below 2^53 with at most 22 digits after the point, which one
// correctly rounded division gives exactly as strtod does.
bool ReadPlainDecimal(Word word, double* value);

// Reads one command from words[at...], advancing at past the words it takes; false with the
// refusal when a word is bad or missing.
bool ParseCommand(const Word* words, int count, int& at, NumberReader readNumber, ScriptCommand& command,
                  ScriptRefusal& refusal);

// One line of a script: the words before a '#' (at most maxWords; the count found is returned,
// more than maxWords when the line held more), and the name written "@name" in its comment, or
// an empty word.
int SplitScriptLine(const char* line, int length, Word* words, int maxWords, Word* label);
