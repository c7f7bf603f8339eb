// The gauge's whole surface as a host reaches it, driven by fuzz input: the gauge installed through
// its exported records, then any sequence of what a host can do (an aircraft variable set to any
// double, a word the host owns written in any record, a button clicked, a callback or gauge
// routine called, under any x87 control word), with the host's invariants checked after every
// action. A broken invariant ends the run naming the action and the invariant.
// Reads: the fuzz input; the module through Linkage and ImportTable. Writes: the module's records
// as a host would, all put back to their load values before each input; its own text buffers,
// fenced by guard zones (poisoned under AddressSanitizer).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <tuple>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORIN_ASAN 1
#endif
#endif
// Under AddressSanitizer the guard zones are poisoned, so a write into them is reported where it
// happens; elsewhere they are checked after every action.
#if defined(__SANITIZE_ADDRESS__) || defined(QUORIN_ASAN)
#include <sanitizer/asan_interface.h>
#define POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
constexpr bool GuardsPoisoned = true;
#else
#define POISON(address, size) ((void)(address), (void)(size))
#define UNPOISON(address, size) ((void)(address), (void)(size))
constexpr bool GuardsPoisoned = false;
#endif

#include "controls/selection.h"
#include "database/waypoint_database.h"
#include "face/face.h"
#include "host/position_units.h"
#include "module/gauge_records.h"
#include "navigation/bearing_callback.h"
#include "navigation/distance_callback.h"
#include "stand_in_host/button_names.h"
#include "stand_in_host/stand_in_host.h"
#include "stand_in_host/text_guards.h"
#include "tests/support/partition_reference.h"
#include "tests/support/x87_control.h"

namespace {

// ---- The module as it was loaded, put back before each input.

// The children by name (face/face_order.h): child c is Elements[1 + c], a text child's record
// Texts[c - AirportNameChild], as the child list hands them to the host.
TextElementRecord* const Texts[5] = {
    reinterpret_cast<TextElementRecord*>(ChildElementList[AirportNameChild]),
    reinterpret_cast<TextElementRecord*>(ChildElementList[DistanceChild]),
    reinterpret_cast<TextElementRecord*>(ChildElementList[RegionChild]),
    reinterpret_cast<TextElementRecord*>(ChildElementList[WaypointNumberChild]),
    reinterpret_cast<TextElementRecord*>(ChildElementList[StateCountryChild]),
};
static_assert(std::size(Texts) == FaceChildCount - AirportNameChild);
const char* const TextNames[5] = {"airport name", "distance", "region", "waypoint number", "state or country"};
ModuleVar* const BearingVariables[3] = {&BearingLatitudeVar, &BearingLongitudeVar, &BearingHeadingVar};
ElementHeader* const Elements[7] = {&BackgroundElement.header,          ChildElementList[NeedleChild],
                                    ChildElementList[AirportNameChild],  ChildElementList[DistanceChild],
                                    ChildElementList[RegionChild],       ChildElementList[WaypointNumberChild],
                                    ChildElementList[StateCountryChild]};
const char* const ElementNames[7] = {"background", "needle", "airport name", "distance", "region",
                                     "waypoint number", "state or country"};

struct ModuleImage {
    ImportTableRecord importTable;
    GaugeHeaderRecord gauge;
    BackgroundElementRecord background;
    BearingSpriteRecord sprite;
    TextElementRecord texts[5];
    MouseRect mouse[MouseRectCount];
    ModuleVar bearingVariables[3];
    int16_t region, group;
    uint16_t power;
};

ModuleImage Capture() {
    ModuleImage image{ImportTable, GaugeHeader, BackgroundElement, BearingSprite, {}, {}, {},
                      RegionCursor, GroupCursor, PowerSwitch};
    for (int t = 0; t < 5; ++t) image.texts[t] = *Texts[t];
    std::memcpy(image.mouse, MouseRectTable, sizeof MouseRectTable);
    for (int v = 0; v < 3; ++v) image.bearingVariables[v] = *BearingVariables[v];
    return image;
}

void Restore(const ModuleImage& image) {
    ImportTable = image.importTable;
    GaugeHeader = image.gauge;
    BackgroundElement = image.background;
    BearingSprite = image.sprite;
    for (int t = 0; t < 5; ++t) *Texts[t] = image.texts[t];  // WaypointIndex with the airport name
    std::memcpy(MouseRectTable, image.mouse, sizeof MouseRectTable);
    for (int v = 0; v < 3; ++v) *BearingVariables[v] = image.bearingVariables[v];
    RegionCursor = image.region;
    GroupCursor = image.group;
    PowerSwitch = image.power;
}

const ModuleImage AtLoad = Capture();

// ---- The host: stand_in_host/stand_in_host.h's services and aircraft, and buffers of its own.

// Each text buffer is maxLength + 1 bytes between two guard zones that nothing may write.
constexpr int GuardBytes = 32;
constexpr unsigned char GuardPattern = 0xA5;
constexpr int BufferRoom = TextBufferRoom;
unsigned char BufferSpace[5][GuardBytes + BufferRoom + GuardBytes];

struct Host {
    uint16_t controlWord = 0x027F;  // the x87 word the host leaves set when it calls the gauge
    std::vector<int> slots;         // the services the gauge called during the action
    bool textWritten[5] = {};       // the text's callback has run since the buffers were lent
};
Host TheHost;

GuardedText Guards(int t) {
    const size_t size = static_cast<size_t>(Texts[t]->maxLength) + 1;
    return {BufferSpace[t], GuardBytes, size, sizeof BufferSpace[t] - GuardBytes - size};
}

// Lends every text element a fresh buffer, filled with the guard pattern, its guards poisoned.
void LendTextBuffers() {
    for (int t = 0; t < 5; ++t) {
        unsigned char* space = BufferSpace[t];
        const int size = Texts[t]->maxLength + 1;
        UNPOISON(space, sizeof BufferSpace[t]);
        std::memset(TextOf(Guards(t)), GuardPattern, size);  // no terminator until a callback writes one
        FillGuards(Guards(t), GuardPattern);
        TheHost.textWritten[t] = false;
        POISON(space, GuardBytes);
        POISON(space + GuardBytes + size, sizeof BufferSpace[t] - GuardBytes - size);
        Texts[t]->textBuffer = reinterpret_cast<char*>(space + GuardBytes);
    }
}

// The fuzzer's part of each service call (stand_in_host/stand_in_host.h does the rest): the call
// recorded, and at slot 25 its own guarded buffers lent in place of the core's.
void AfterService(int slot) {
    TheHost.slots.push_back(slot);
    if (slot == InstallElementsSlot) LendTextBuffers();
}

// ---- The words a host may write: those the records mark as the host's, the values of the
// variables a record names (not id 0, WaypointIndex), and the host's drawing bits of the flags.

struct HostField {
    const char* name;
    unsigned char* place;
    int size;
    bool flags;  // a flags word: the host writes its drawing bits, never the hidden bit
};

std::vector<HostField> HostFields() {
    std::vector<HostField> fields;
    auto add = [&](const char* name, void* record, size_t offset, size_t size, bool flags = false) {
        fields.push_back({name, static_cast<unsigned char*>(record) + offset, static_cast<int>(size), flags});
    };
    auto addVariable = [&](const char* name, ModuleVar* variable) {
        add(name, variable, offsetof(ModuleVar, hostWords), 8);
        add(name, variable, offsetof(ModuleVar, hostBytes), 8);
        if (variable->id != 0) add(name, variable, offsetof(ModuleVar, value), 8);
    };
    for (int e = 0; e < 7; ++e) {
        add(ElementNames[e], Elements[e], offsetof(ElementHeader, hostWords16), 8);
        add(ElementNames[e], Elements[e], offsetof(ElementHeader, hostWord36), 4);
        add(ElementNames[e], Elements[e], offsetof(ElementHeader, hostWord44), 4);
        add(ElementNames[e], Elements[e], offsetof(ElementHeader, hostWords52), 8);
        add(ElementNames[e], Elements[e], offsetof(ElementHeader, flags), 4, true);
    }
    add("background", &BackgroundElement, offsetof(BackgroundElementRecord, hostWords), 16);
    add("needle", &BearingSprite, offsetof(BearingSpriteRecord, hostBytes), 132);
    for (SpriteSlot& slot : BearingSprite.slots) addVariable("needle's slot", &slot.variable);
    for (int t = 0; t < 5; ++t) {
        for (ModuleVar& variable : Texts[t]->sourceVariables) addVariable(TextNames[t], &variable);
        add(TextNames[t], Texts[t], offsetof(TextElementRecord, hostBytes144), 36);
        add(TextNames[t], Texts[t], offsetof(TextElementRecord, hostWord188), 4);
        add(TextNames[t], Texts[t], offsetof(TextElementRecord, hostWords200), 8);
        add(TextNames[t], Texts[t], offsetof(TextElementRecord, hostBytes220), 28);
        add(TextNames[t], Texts[t], offsetof(TextElementRecord, hostBytes296), 16);
    }
    add("gauge header", &GaugeHeader, offsetof(GaugeHeaderRecord, hostWords), sizeof GaugeHeader.hostWords);
    for (MouseRect& record : MouseRectTable) {
        add("mouse map", &record, offsetof(MouseRect, hostWord24), 4);
        add("mouse map", &record, offsetof(MouseRect, hostWord32), 4);
        add("mouse map", &record, offsetof(MouseRect, hostWord40), 4);
    }
    for (ModuleVar* variable : BearingVariables) addVariable("needle's variable", variable);
    return fields;
}

const std::vector<HostField> Fields = HostFields();

// ---- The input, read as a sequence of actions.

struct Input {
    const uint8_t* data;
    size_t size;

    bool Has(size_t bytes) const { return size >= bytes; }
    uint8_t Byte() {
        const uint8_t value = *data;
        ++data, --size;
        return value;
    }
    void Bytes(void* out, size_t count) {
        std::memcpy(out, data, count);
        data += count, size -= count;
    }
};

enum Action : uint8_t {
    SetAircraft,       // which variable, then any double
    MoveNearWaypoint,  // which variable, then a 16-bit offset from the selected waypoint's position
    WriteHostWord,     // which field, where in it, then up to eight bytes
    ClickButton,       // which of the registered hot spots
    CallCallback,      // which of the six (the needle, then the five texts)
    Refresh,           // all six, as the host walks the face
    CallGaugeRoutine,  // query, initialize, update, generate (with a 32-bit argument) or draw
    SetControlWord,    // which of the x87 words a host may leave set
    ActionCount
};

char Doing[160];  // the action under way, for the message of a broken invariant
int ActionNumber = 0;

[[noreturn]] void Broken(const char* invariant) {
    std::fprintf(stderr, "gauge fuzzer: action %d (%s) broke: %s\n", ActionNumber, Doing, invariant);
    std::abort();
}

// Calls into the gauge under the host's control word, as the host does, and checks what the
// gauge hands back: the same word, and no exception left pending that the word unmasks.
template <typename Call>
auto AsTheHostCalls(Call call) {
    TheHost.slots.clear();
    decltype(call()) result{};
    const HandedBack back = CallWithControlWord(TheHost.controlWord, [&] { result = call(); });
    if (back.word != TheHost.controlWord) Broken("the caller's x87 control word handed back");
    if (back.pending != 0) Broken("no exception left pending that the caller's word unmasks");
    return result;
}

// Callback c: 0 the needle, 1 to 5 the texts.
void CallOne(int c) {
    const uint32_t flagsBefore = Elements[1 + c]->flags;
    if (c == NeedleChild) {
        const double bearing = AsTheHostCalls([] { return BearingSprite.slots[2].callback(0xDEADBEEF); });
        if (!(std::isfinite(bearing) && bearing == std::trunc(bearing) && bearing >= -32768 && bearing <= 32767))
            Broken("the needle's angle a finite whole number of degrees in 16 bits");
        if (TheHost.slots != std::vector<int>{40, 40, 40}) Broken("the needle fetches its three variables, nothing else");
    } else {
        TextElementRecord& text = *Texts[c - AirportNameChild];
        BringSourceVariablesUpToDate(text);
        const double result = AsTheHostCalls([&text] { return text.callback(0xDEADBEEF, 0x7FFFFFFF); });
        TheHost.textWritten[c - AirportNameChild] = true;
        if (!std::isfinite(result)) Broken("a text callback's result finite");
        if (!TheHost.slots.empty()) Broken("a text callback calls no host service");
    }
    const uint32_t flags = Elements[1 + c]->flags;
    if (((flags ^ flagsBefore) & ~HiddenFlag) != 0) Broken("a callback changes no flag bit but the hidden one");
    if (((flags & HiddenFlag) != 0) != (PowerSwitch == 0)) Broken("the element hidden exactly while the power is off");
}

void CheckInvariants() {
    for (int t = 0; t < 5; ++t) {
        const unsigned char* space = BufferSpace[t];
        const int size = Texts[t]->maxLength + 1;
        if (TheHost.textWritten[t] && std::memchr(space + GuardBytes, '\0', size) == nullptr)
            Broken("every text written terminated within its element's length");
        const GuardDamage damage = GuardsPoisoned ? GuardDamage{0, 0} : FindGuardDamage(Guards(t), GuardPattern);
        if (damage.before != 0 || damage.after != 0) Broken("nothing written around a text buffer");
    }
    const double w = WaypointIndex;
    if (!(w >= 0 && w <= WaypointCount - 1 && w == std::floor(w))) Broken("the selection a waypoint row, 0 to 3774");
    if (RegionCursor != RegionRowHolding(static_cast<int32_t>(w))) Broken("the region cursor the selection's region");
    if (GroupCursor < 0 || GroupCursor > 28) Broken("the group cursor a place in a region's group list");
    if (PowerSwitch > 1) Broken("the power switch 0 or 1");
}

void Click(int which) {
    const MouseRect* spot = NthHotSpot(TheStandInHost.mouseMap, which);
    if (spot == nullptr) return;
    const MouseRoutine routine = spot->routine;
    if (AsTheHostCalls([routine] { return routine(0xDEADBEEF, 0x7FFFFFFF); }) != 0) Broken("a mouse routine answers 0");
    if (TheHost.slots != std::vector<int>{MouseEventSlot}) Broken("a click calls service 36 once, nothing else");
}

void Act(Input& input) {
    const Action action = static_cast<Action>(input.Byte() % ActionCount);
    switch (action) {
    case SetAircraft: {
        if (!input.Has(9)) return;
        const int which = input.Byte() % 3;
        input.Bytes(&TheStandInHost.aircraft[which], sizeof(double));
        std::snprintf(Doing, sizeof Doing, "aircraft variable %d set to %.17g", which, TheStandInHost.aircraft[which]);
        return;
    }
    case MoveNearWaypoint: {
        if (!input.Has(3)) return;
        const int which = input.Byte() % 3;
        int16_t offset;
        input.Bytes(&offset, sizeof offset);
        const int32_t row = static_cast<int32_t>(WaypointIndex);
        const double own[3] = {static_cast<double>(LatitudeTable[row]),
                               std::fmod(LongitudeTable[row] * HostLongitudePerTableUnit + HostLongitudeTurn,
                                         HostLongitudeTurn),
                               0.0};
        const double step[3] = {10.0, 1e9, 0.01};  // metres; 2^48-turn units; degrees
        TheStandInHost.aircraft[which] = own[which] + offset * step[which];
        std::snprintf(Doing, sizeof Doing, "aircraft variable %d set to %.17g near waypoint %d", which,
                      TheStandInHost.aircraft[which], row);
        return;
    }
    case WriteHostWord: {
        if (!input.Has(10)) return;
        const HostField& field = Fields[input.Byte() % Fields.size()];
        const int width = field.size < 8 ? field.size : 8;
        const int at = input.Byte() % (field.size - width + 1);
        unsigned char bytes[8];
        input.Bytes(bytes, 8);
        if (field.flags) {
            uint32_t flags, value;
            std::memcpy(&flags, field.place, 4);
            std::memcpy(&value, bytes, 4);
            flags = (flags & HiddenFlag) | (value & ~HiddenFlag);
            std::memcpy(field.place, &flags, 4);
        } else {
            std::memcpy(field.place + at, bytes, width);
        }
        std::snprintf(Doing, sizeof Doing, "host word of the %s written at %d", field.name, at);
        return;
    }
    case ClickButton: {
        if (!input.Has(1)) return;
        const int which = input.Byte() % 9;
        std::snprintf(Doing, sizeof Doing, "click on hot spot %d", which);
        Click(which);
        break;
    }
    case CallCallback: {
        if (!input.Has(1)) return;
        const int which = input.Byte() % 6;
        std::snprintf(Doing, sizeof Doing, "callback of the %s", ElementNames[1 + which]);
        CallOne(which);
        break;
    }
    case Refresh:
        std::snprintf(Doing, sizeof Doing, "a refresh of the face");
        for (int c = 0; c < FaceChildCount; ++c) CallOne(c);
        break;
    case CallGaugeRoutine: {
        if (!input.Has(5)) return;
        const int which = input.Byte() % 5;
        uint32_t argument;
        input.Bytes(&argument, sizeof argument);
        std::snprintf(Doing, sizeof Doing, "gauge routine %d (argument %u)", which, argument);
        GaugeHeaderRecord& gauge = *Linkage.gauges[0];
        AsTheHostCalls([&] {
            switch (which) {
            case 0: return gauge.query();
            case 1: return gauge.initialize();
            case 2: return gauge.update();
            case 3: return gauge.generate(argument);
            default: return gauge.draw();
            }
        });
        if (TheHost.slots.size() != 1) Broken("a gauge routine calls one host service");
        break;
    }
    case SetControlWord: {
        if (!input.Has(1)) return;
        static const std::vector<X87Setting> settings = EveryX87Setting();
        TheHost.controlWord = settings[input.Byte() % settings.size()].word;
        std::snprintf(Doing, sizeof Doing, "the host's x87 control word set to 0x%04x", TheHost.controlWord);
        return;
    }
    default: return;
    }
    CheckInvariants();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Restore(AtLoad);
    TheHost = Host{};
    InstallStandInHost(ImportTable, &AfterService);
    ActionNumber = 0;
    std::snprintf(Doing, sizeof Doing, "the install");
    GaugeHeaderRecord& gauge = *Linkage.gauges[0];
    AsTheHostCalls([&gauge] { return gauge.install(0); });
    if (TheStandInHost.mouseMap == nullptr) Broken("the install registers the mouse map");
    CheckInvariants();

    Input input{data, size};
    while (input.Has(1)) {
        ++ActionNumber;
        Act(input);
    }

    std::snprintf(Doing, sizeof Doing, "the kill");
    AsTheHostCalls([&gauge] { return gauge.kill(); });
    if (TheStandInHost.mouseMap != nullptr) Broken("the kill unregisters the mouse map");
    for (auto& space : BufferSpace) UNPOISON(space, sizeof space);
    Restore(AtLoad);
    return 0;
}
