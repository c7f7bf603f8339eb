// The run of tests/pentium/gauge_driver.h: the loader's own half maps the DLL, a small host serves
// it as the simulator does, and every readout becomes a line. Nothing here needs a C library: the
// bare program links it without one.
#include "tests/pentium/gauge_driver.h"

#include <iterator>

#include "database/waypoint_database.h"
#include "host/element_records.h"
#include "host/position_units.h"
#include "host/system_format.h"
#include "module/gauge_records.h"
#include "offered_imports.h"
#include "panelhost/hit_test.h"
#include "pe_image.h"
#include "stand_in_host/button_names.h"
#include "stand_in_host/child_names.h"
#include "stand_in_host/script_commands.h"
#include "stand_in_host/stand_in_host.h"
#include "tests/support/seeded_random.h"
#include "tests/support/x87_control.h"

uint32_t LoadedImageBase = 0, LoadedImageSize = 0;

// tests/panelhost/session.txt, and a terminator (tests/pentium/session_script.S).
extern "C" const char SessionScript[];

namespace {

int Problems = 0;
char Line[SystemFormatBufferSize];

void Problem(const char* what) {
    ++Problems;
    char line[SystemFormatBufferSize];
    wsprintfA(line, "problem: %s", what);
    EmitLine(line);
}

// ---- The gauge, as the host (stand_in_host/stand_in_host.h) reaches it.

StandInHost& TheHost = TheStandInHost;
GaugeHeaderRecord* Gauge;

BearingSpriteRecord& Needle() { return *TheHost.face.needle; }
TextElementRecord& Text(int child) { return *TheHost.face.texts[child - AirportNameChild]; }

// A call into the gauge under the control word the host leaves set; the gauge must hand the same
// word back, with no exception pending that it unmasks.
template <typename Call>
double UnderWord(uint16_t word, Call call) {
    double result = 0;
    const HandedBack back = CallWithControlWord(word, [&] { result = call(); });
    if (back.word != word || back.pending != 0) {
        wsprintfA(Line, "control word 0x%04x handed back as 0x%04x, pending 0x%02x", word, back.word, back.pending);
        Problem(Line);
    }
    return result;
}

// The host brings the text elements' source variables up to date, then calls each callback, the
// needle first; the line says every readout, each child by its name.
void Refresh(uint16_t word, const char* tag) {
    const double bearing = UnderWord(word, [] { return Needle().slots[2].callback(0); });
    for (int child = AirportNameChild; child < FaceChildCount; ++child) {
        BringSourceVariablesUpToDate(Text(child));
        UnderWord(word, [child] { return Text(child).callback(0, 0); });
    }
    char hidden[FaceChildCount + 1];
    HiddenFlags(TheHost.face, hidden);
    int at = wsprintfA(Line, "%s: needle %d hidden", tag, static_cast<int>(bearing));
    for (int child = 0; child < FaceChildCount; ++child) {
        const char flag[2] = {hidden[child], '\0'};
        at += wsprintfA(Line + at, " %s=%s", ChildNames[child], flag);
    }
    for (int child = AirportNameChild; child < FaceChildCount; ++child)
        at += wsprintfA(Line + at, " | %s=%s", ChildNames[child], TheHost.texts[child - AirportNameChild]);
    EmitLine(Line);
}

void ClickRoutine(uint16_t word, const MouseRect* spot) {
    const MouseRoutine routine = spot->routine;
    UnderWord(word, [routine] { return static_cast<double>(routine(0, 0)); });
}

// The session's click: at a face pixel, or at the middle of a named button's hot spot, as the
// panel host clicks; the line says what it found there.
void SessionClick(const ScriptCommand& command, const char* tag) {
    const MouseRect* const map = TheHost.mouseMap;
    int x = command.x, y = command.y;
    if (command.button >= 0) {
        const MouseRect* button = map == nullptr ? nullptr : NthHotSpot(map, command.button);
        const FacePixel middle = button == nullptr ? FacePixel{-1, -1} : MiddleOf(*button);
        x = middle.x, y = middle.y;
    }
    const MouseRect* spot = map == nullptr ? nullptr : FindHotSpot(map, x, y, LeftClickEvent);
    for (int i = 0; spot != nullptr && i < command.count; ++i) ClickRoutine(0x027F, spot);
    if (spot == nullptr) wsprintfA(Line, "%s: click %d,%d: no hot spot", tag, x, y);
    else wsprintfA(Line, "%s: click %d,%d: routine called %d time%s", tag, x, y, command.count, command.count == 1 ? "" : "s");
    EmitLine(Line);
}

// ---- The three parts of the run.

// The panel host's end-to-end session, read from tests/panelhost/session.txt (embedded at build
// time, tests/pentium/session_script.S) by the panel host's own grammar: a readout line at each
// refresh and a line at each click, tagged "session NAME" by the step's @name, or "session step N".
void Session() {
    int step = 0;
    for (const char* line = SessionScript; *line != '\0';) {
        int length = 0;
        while (line[length] != '\0' && line[length] != '\n') ++length;
        Word words[8], label;
        const int count = SplitScriptLine(line, length, words, 8, &label);
        if (count > 8) Problem("a session line of more than eight words");
        for (int at = 0; at < count && at < 8;) {
            ScriptCommand command;
            ScriptRefusal refusal;
            if (!ParseCommand(words, count, at, &ReadPlainDecimal, command, refusal)) {
                wsprintfA(Line, "session step %d: a command this program cannot read", step + 1);
                Problem(Line);
                return;
            }
            char tag[48];
            ++step;
            if (label.length > 0 && label.length < 32 && at == count) {
                char name[32];
                for (int c = 0; c < label.length; ++c) name[c] = label.text[c];
                name[label.length] = '\0';
                wsprintfA(tag, "session %s", name);
            } else {
                wsprintfA(tag, "session step %d", step);
            }
            if (command.kind == CommandKind::Click) SessionClick(command, tag);
            if (command.kind == CommandKind::Refresh) Refresh(0x027F, tag);
            MoveAircraft(command.kind, command.first, command.second);  // "at", "heading"
        }
        line += length;
        if (*line == '\n') ++line;
    }
}

constexpr int64_t Turn = int64_t{1} << 48;

int64_t Wrapped(int64_t longitude) {
    while (longitude < 0) longitude += Turn;
    while (longitude >= Turn) longitude -= Turn;
    return longitude;
}

// The waypoint's position in host units, as whole numbers.
int64_t HostLongitudeOf(int32_t row) { return Wrapped(int64_t{LongitudeTable[row]} * 65536); }

int32_t Signed(Random& random, uint32_t magnitude) {
    return static_cast<int32_t>(random.Below(2 * magnitude + 1)) - static_cast<int32_t>(magnitude);
}

// An aircraft anywhere in the simulator's world, near the row or far, in whole metres and whole
// host longitude units; a heading in eighths of a degree, now and then out of range.
SweepInput SweepPointNear(Random& random, int32_t row) {
    const int32_t latitude = LatitudeTable[row];
    const int64_t longitude = HostLongitudeOf(row);
    constexpr int64_t ArcMinute = 13031248922;  // of longitude, host units
    int64_t lat = 0, lon = 0;
    switch (random.Below(5)) {
    case 0:  // whole arc-minutes away
        lat = latitude + int64_t{Signed(random, 120)} * 1852;
        lon = longitude + int64_t{Signed(random, 120)} * ArcMinute;
        break;
    case 1:  // within a few degrees
        lat = latitude + Signed(random, 555000);
        lon = longitude + int64_t{Signed(random, 1u << 30)} * 4096;
        break;
    case 2:  // anywhere
        lat = Signed(random, 10001750);
        lon = int64_t{random.Below(1u << 31)} * 131072 + random.Below(131072);
        break;
    case 3:  // about half a turn apart
        lat = Signed(random, 10001750);
        lon = longitude + Turn / 2 + int64_t{Signed(random, 1u << 30)} * 32;
        break;
    default:  // within an arc-minute of a pole, at either end of the longitudes
        lat = (random.Below(2) ? 1 : -1) * (10001750 - int64_t{random.Below(1852)});
        lon = random.Below(2) ? int64_t{random.Below(1u << 30)} * 12 : Turn - 1 - int64_t{random.Below(1u << 30)} * 12;
        break;
    }
    double heading;
    switch (random.Below(4)) {
    case 0: heading = random.Below(360); break;
    case 1: heading = Signed(random, 8640) / 8.0; break;
    default: heading = random.Below(2880) / 8.0; break;
    }
    return {0, row, static_cast<double>(lat), static_cast<double>(Wrapped(lon)), heading};
}

void Place(const SweepInput& point) {
    TheHost.aircraft[0] = point.latitude;
    TheHost.aircraft[1] = point.longitude;
    TheHost.aircraft[2] = point.heading;
}

// The control words a host may leave set: every precision and rounding mode with every exception
// masked, and those that unmask every exception (a pending one faults on this processor).
constexpr int CallerWordCount = static_cast<int>(std::size(X87Settings) + std::size(UnmaskedX87Settings));
struct CallerWords {
    X87Setting words[CallerWordCount];
    CallerWords() {
        int next = 0;
        for (const X87Setting& setting : X87Settings) words[next++] = setting;
        for (const X87Setting& setting : UnmaskedX87Settings) words[next++] = setting;
    }
};

// Clicks and refreshes at random, each under one of the caller's words.
void Clicks(int count) {
    Random random{DefaultSeed};
    const CallerWords caller;
    const X87Setting* const words = caller.words;
    wsprintfA(Line, "clicks: %d, each under one of %d control words", count, CallerWordCount);
    EmitLine(Line);
    for (int i = 0; i < count; ++i) {
        const uint16_t word = words[random.Below(CallerWordCount)].word;
        if (random.Below(3) == 0) {
            Place(SweepPointNear(random, static_cast<int32_t>(Text(AirportNameChild).sourceVariables[0].value)));
            char tag[40];
            wsprintfA(tag, "clicks %d refresh 0x%04x", i, word);
            Refresh(word, tag);
        } else {
            ClickRoutine(word, NthHotSpot(TheHost.mouseMap, static_cast<int>(random.Below(9))));
        }
    }
}

// The aircraft half an arc-minute each way from the equator at the prime meridian (row 3775),
// where both cosines round to 1 and the two offsets are exactly as long: the waypoint north-west,
// south-west, north-east and south-east of it.
constexpr int32_t OriginRow = PositionRowCount - 1;
constexpr double HalfMinuteNorth = 0.5 * 60.0 * MetresPerArcSecond;
constexpr double HalfMinuteEast = 0.5 / 21600.0 * HostLongitudeTurn;
constexpr SweepInput Diagonals[] = {
    {0, OriginRow, -HalfMinuteNorth, HalfMinuteEast, 0.0}, {0, OriginRow, HalfMinuteNorth, HalfMinuteEast, 0.0},
    {0, OriginRow, -HalfMinuteNorth, HostLongitudeTurn - HalfMinuteEast, 0.0},
    {0, OriginRow, HalfMinuteNorth, HostLongitudeTurn - HalfMinuteEast, 0.0},
};

// Seeded aircraft around random rows, after the four diagonals, each point read under every one
// of the caller's words: the same text and needle under all of them.
void Sweep(int count) {
    Random random{DefaultSeed + 1};
    const CallerWords caller;
    TextElementRecord& distance = Text(DistanceChild);
    wsprintfA(Line, "sweep: %d points, each under %d control words", count, CallerWordCount);
    EmitLine(Line);
    for (int i = 0; i < count; ++i) {
        SweepInput point = i < static_cast<int>(std::size(Diagonals))
                               ? Diagonals[i]
                               : SweepPointNear(random, static_cast<int32_t>(random.Below(PositionRowCount)));
        point.index = i;
        Place(point);
        Text(AirportNameChild).sourceVariables[0].value = point.row;  // the selection, set as the tests set it
        distance.sourceVariables[0].value = point.latitude;
        distance.sourceVariables[1].value = point.longitude;
        char first[16] = {};
        int firstBearing = 0;
        for (const X87Setting& setting : caller.words) {
            UnderWord(setting.word, [&distance] { return distance.callback(0, 0); });
            const int bearing = static_cast<int>(UnderWord(setting.word, [] { return Needle().slots[2].callback(0); }));
            if (setting.word == X87Settings[0].word) {
                for (int c = 0; c < 16; ++c) first[c] = TheHost.texts[DistanceChild - AirportNameChild][c];
                firstBearing = bearing;
                continue;
            }
            bool same = bearing == firstBearing;
            for (int c = 0; c < 9; ++c) same = same && first[c] == TheHost.texts[DistanceChild - AirportNameChild][c];
            if (!same) {
                wsprintfA(Line, "sweep %d: under 0x%04x '%s' %d, under 0x%04x '%s' %d", i, setting.word,
                          TheHost.texts[DistanceChild - AirportNameChild], bearing, X87Settings[0].word, first, firstBearing);
                Problem(Line);
            }
        }
        CheckSweepReadout(point, first, firstBearing);
        wsprintfA(Line, "sweep %d row %d: '%s' %d", i, point.row, first, firstBearing);
        EmitLine(Line);
    }
}

bool Load(const uint8_t* file, uint32_t size, uint8_t* memory, uint32_t room) {
    Refusal refusal;
    if (!CheckImageFile(file, size, refusal) || NtHeaders(file).OptionalHeader.SizeOfImage > room) {
        Problem(refusal.length > 0 ? refusal.text : "the image does not fit the memory given");
        return false;
    }
    for (uint32_t i = 0; i < NtHeaders(file).OptionalHeader.SizeOfImage; ++i) memory[i] = 0;
    MapImageFile(file, memory);
    const uint32_t base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(memory));
    if (!RelocateImage(memory, base - NtHeaders(file).OptionalHeader.ImageBase, refusal) ||
        !BindImports(memory, &OfferedImport, refusal)) {
        Problem(refusal.text);
        return false;
    }
    LoadedImageBase = base;
    LoadedImageSize = NtHeaders(memory).OptionalHeader.SizeOfImage;
    if (LibraryEntryRoutine entry = EntryPoint(memory); entry != nullptr && entry(memory, DLL_PROCESS_ATTACH, nullptr) == 0) {
        Problem("the entry routine refused the attach");
        return false;
    }
    auto* linkage = static_cast<LinkageRecord*>(FindExport(memory, "Linkage"));
    auto* importTable = static_cast<ImportTableRecord*>(FindExport(memory, "ImportTable"));
    if (linkage == nullptr || importTable == nullptr) {
        Problem("Linkage or ImportTable not exported");
        return false;
    }
    InstallStandInHost(*importTable);
    Gauge = linkage->gauges[0];
    return true;
}

}  // namespace

int RunGaugeDriver(const uint8_t* file, uint32_t size, uint8_t* memory, uint32_t room) {
    if (!Load(file, size, memory, room)) return Problems;
    EmitLine("load: quorin.gau mapped, relocated and bound");
    UnderWord(0x027F, [] { return static_cast<double>(Gauge->install(0)); });
    if (TheHost.mouseMap == nullptr) Problem("the install registered no mouse map");
    if (Problems != 0) return Problems;

    Session();
    Clicks(2000);
    Sweep(3000);

    UnderWord(0x027F, [] { return static_cast<double>(Gauge->kill()); });
    if (TheHost.mouseMap != nullptr) Problem("the kill left the mouse map registered");
    EntryPoint(memory)(memory, DLL_PROCESS_DETACH, nullptr);
    wsprintfA(Line, "end: %d problems", Problems);
    EmitLine(Line);
    return Problems;
}
