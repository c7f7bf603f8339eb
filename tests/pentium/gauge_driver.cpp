// The run of tests/pentium/gauge_driver.h: the loader's own half maps the DLL, a small host serves
// it as the simulator does, and every readout becomes a line. Nothing here needs a C library: the
// bare program links it without one.
#include "tests/pentium/gauge_driver.h"

#include <iterator>

#include "face/element_records.h"
#include "host/position_units.h"
#include "host/system_format.h"
#include "module/gauge_records.h"
#include "panelhost/button_names.h"
#include "panelhost/hit_test.h"
#include "database/waypoint_database.h"
#include "offered_imports.h"
#include "pe_image.h"
#include "tests/host_slots.h"
#include "tests/seeded_random.h"
#include "tests/x87_control.h"

uint32_t LoadedImageBase = 0, LoadedImageSize = 0;

namespace {

int Problems = 0;
char Line[SystemFormatBufferSize];

void Problem(const char* what) {
    ++Problems;
    char line[SystemFormatBufferSize];
    wsprintfA(line, "problem: %s", what);
    EmitLine(line);
}

// ---- The host.

struct Host {
    double aircraft[3];  // variables 0x47, 0x48, 0x56
    HostImageRecord backgroundImage;
    char buffers[5][64];
    MouseRect* mouseMap;
};
Host TheHost;

template <typename First, typename... Rest>
First FirstOf(First first, Rest...) {
    return first;
}

// The host's code runs under the control word it leaves set, so a value it hands the gauge goes
// as two 32-bit words, never through the x87: qemu-user rounds a double loaded by fld to the
// precision in force (a real x87 loads it exactly), and the two programs' lines must agree.
void HandOver(ModuleVar* variable, const double& value) {
    uint32_t words[2];
    __builtin_memcpy(words, &value, sizeof words);
    auto* const place = reinterpret_cast<volatile uint32_t*>(reinterpret_cast<unsigned char*>(variable) +
                                                            offsetof(ModuleVar, value));
    place[0] = words[0];
    place[1] = words[1];
}

template <int Slot, typename... Arguments>
uint32_t __stdcall Serve(Arguments... arguments) {
    [[maybe_unused]] const auto first = FirstOf(arguments...);
    if constexpr (Slot == InstallElementsSlot) {
        reinterpret_cast<BackgroundElementRecord*>(first)->imageRecord = &TheHost.backgroundImage;
        for (int child = 1; child <= 5; ++child)
            reinterpret_cast<TextElementRecord*>(first->childList[child])->textBuffer = TheHost.buffers[child - 1];
    }
    if constexpr (Slot == RegisterMouseMapSlot) TheHost.mouseMap = first;
    if constexpr (Slot == UnregisterMouseMapSlot) TheHost.mouseMap = nullptr;
    if constexpr (Slot == FetchVariableSlot) {
        const int32_t id = first->id;
        if (id == AircraftLatitudeVar) HandOver(first, TheHost.aircraft[0]);
        if (id == AircraftLongitudeVar) HandOver(first, TheHost.aircraft[1]);
        if (id == AircraftHeadingVar) HandOver(first, TheHost.aircraft[2]);
    }
    return 0;
}

HostServiceSlot Services[FetchVariableSlot + 1];

void FillServices() {
    ForEachHostSlot([]<int Slot, typename... Arguments>() {
        Services[Slot] = reinterpret_cast<HostServiceSlot>(&Serve<Slot, Arguments...>);
    });
}

// ---- The gauge, as the host reaches it.

GaugeHeaderRecord* Gauge;
ElementHeader* Root;

// ORDER CHILDREN: face/face_elements.cpp's ChildElementList: the needle, then the five texts.
BearingSpriteRecord& Needle() { return *reinterpret_cast<BearingSpriteRecord*>(Root->childList[0]); }
TextElementRecord& Text(int child) { return *reinterpret_cast<TextElementRecord*>(Root->childList[child]); }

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
// needle first; the line says every readout.
void Refresh(uint16_t word, const char* tag) {
    const double bearing = UnderWord(word, [] { return Needle().slots[2].callback(0); });
    for (int child = 1; child <= 5; ++child) {
        for (ModuleVar& variable : Text(child).sourceVariables) {
            if (variable.id == AircraftLatitudeVar) variable.value = TheHost.aircraft[0];
            if (variable.id == AircraftLongitudeVar) variable.value = TheHost.aircraft[1];
        }
        UnderWord(word, [child] { return Text(child).callback(0, 0); });
    }
    char hidden[7];
    for (int child = 0; child < 6; ++child) hidden[child] = Root->childList[child]->flags & HiddenFlag ? '1' : '0';
    hidden[6] = '\0';
    wsprintfA(Line, "%s: needle %d hidden %s | %s | %s | %s | %s | %s", tag, static_cast<int>(bearing), hidden,
              TheHost.buffers[0], TheHost.buffers[1], TheHost.buffers[2], TheHost.buffers[3], TheHost.buffers[4]);
    EmitLine(Line);
}

void ClickRoutine(uint16_t word, const MouseRect* spot) {
    const MouseRoutine routine = spot->routine;
    UnderWord(word, [routine] { return static_cast<double>(routine(0, 0)); });
}

// A click at a face pixel, as the session's "click x,y N".
void ClickAt(int x, int y, int times) {
    const MouseRect* spot = FindHotSpot(TheHost.mouseMap, x, y, LeftClickEvent);
    wsprintfA(Line, "session click %d,%d x%d: %s", x, y, times, spot == nullptr ? "no hot spot" : "routine called");
    EmitLine(Line);
    for (int i = 0; spot != nullptr && i < times; ++i) ClickRoutine(0x027F, spot);
}

// ---- The three parts of the run.

constexpr double MetresPerDegree = 3600.0 * MetresPerArcSecond;
constexpr double Eastward(double degrees) { return (degrees < 0 ? degrees + 360.0 : degrees) / 360.0 * HostLongitudeTurn; }

// The panel host's end-to-end session (tests/panelhost/session.txt), step for step.
void Session() {
    constexpr double SeattleLatitude = 47.449 * MetresPerDegree, SeattleLongitude = Eastward(-122.309);
    constexpr double SouthLatitude = 46.4489 * MetresPerDegree, SouthLongitude = Eastward(-122.309313);
    TheHost.aircraft[0] = SeattleLatitude;
    TheHost.aircraft[1] = SeattleLongitude;
    TheHost.aircraft[2] = 0;
    Refresh(0x027F, "session switched-off");
    ClickAt(38, 95, 1);   // the letter R between the region brackets
    ClickAt(10, 95, 1);   // power
    Refresh(0x027F, "session waypoint-0");
    ClickAt(103, 95, 1);  // one forward
    Refresh(0x027F, "session waypoint-1");
    ClickAt(115, 95, 21);  // ten forward, to waypoint 211
    ClickAt(103, 97, 3);   // one forward, to 214
    Refresh(0x027F, "session seattle-tacoma");
    TheHost.aircraft[0] = SouthLatitude;
    TheHost.aircraft[1] = SouthLongitude;
    Refresh(0x027F, "session due-north");
    const struct {
        double heading;
        const char* tag;
    } headings[] = {{270.5, "session heading-270"}, {180.5, "session heading-180"}, {90.5, "session heading-90"}};
    for (const auto& step : headings) {
        TheHost.aircraft[2] = step.heading;
        Refresh(0x027F, step.tag);
    }
    ClickAt(45, 95, 1);  // next region
    ClickAt(68, 95, 1);  // next group
    Refresh(0x027F, "session next-region-and-group");
    ClickAt(10, 95, 1);  // power off
    Refresh(0x027F, "session switched-off-again");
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
            Place(SweepPointNear(random, static_cast<int32_t>(Text(1).sourceVariables[0].value)));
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
    TextElementRecord& distance = Text(2);
    wsprintfA(Line, "sweep: %d points, each under %d control words", count, CallerWordCount);
    EmitLine(Line);
    for (int i = 0; i < count; ++i) {
        SweepInput point = i < static_cast<int>(std::size(Diagonals))
                               ? Diagonals[i]
                               : SweepPointNear(random, static_cast<int32_t>(random.Below(PositionRowCount)));
        point.index = i;
        Place(point);
        Text(1).sourceVariables[0].value = point.row;  // the selection, set as the tests set it
        distance.sourceVariables[0].value = point.latitude;
        distance.sourceVariables[1].value = point.longitude;
        char first[16] = {};
        int firstBearing = 0;
        for (const X87Setting& setting : caller.words) {
            UnderWord(setting.word, [&distance] { return distance.callback(0, 0); });
            const int bearing = static_cast<int>(UnderWord(setting.word, [] { return Needle().slots[2].callback(0); }));
            if (setting.word == X87Settings[0].word) {
                for (int c = 0; c < 16; ++c) first[c] = TheHost.buffers[1][c];
                firstBearing = bearing;
                continue;
            }
            bool same = bearing == firstBearing;
            for (int c = 0; c < 9; ++c) same = same && first[c] == TheHost.buffers[1][c];
            if (!same) {
                wsprintfA(Line, "sweep %d: under 0x%04x '%s' %d, under 0x%04x '%s' %d", i, setting.word,
                          TheHost.buffers[1], bearing, X87Settings[0].word, first, firstBearing);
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
    FillServices();
    importTable->panelServices = Services;
    Gauge = linkage->gauges[0];
    Root = Gauge->elementList[0];
    return true;
}

}  // namespace

int RunGaugeDriver(const uint8_t* file, uint32_t size, uint8_t* memory, uint32_t room) {
    TheHost = Host{{0, 0, 0}, {0, 125, 109}, {}, nullptr};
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
