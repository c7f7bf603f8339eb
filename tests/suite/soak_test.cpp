// A long random session at the panel: button clicks through the nine mouse routines, interleaved
// with refreshes of the whole face (the five text callbacks and the needle) under well-behaved and
// wild host values, with every invariant of the selection, the flags and the texts checked after
// every step. A failure names the seed, the step and what was expected.
// Reads: QUORIN_SOAK_STEPS (steps, default 1,000,000) and QUORIN_SOAK_SEED (default below) from
// the environment; the waypoint and partition tables.
// Writes: the selection state, the six callback elements' flags and text buffers (its own guarded
// buffers while it runs), DistanceText's source variable values and the needle's variable records
// (through the fake host); all of it is put back when the test ends.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>

#include "controls/mouse_routines.h"
#include "controls/selection.h"
#include "database/partition_tables.h"
#include "database/waypoint_database.h"
#include "face/face.h"
#include "host/position_units.h"
#include "navigation/bearing_callback.h"
#include "navigation/distance_callback.h"
#include "tests/support/fake_host.h"
#include "tests/support/packed_field.h"
#include "tests/support/partition_reference.h"
#include "tests/support/seeded_random.h"
#include "tests/support/selection_state.h"

namespace {

// Number of clicks when QUORIN_SOAK_STEPS is not set. Each click is followed by zero to three
// refreshes, so the number of refreshes differs from this count.
constexpr uint64_t DefaultSteps = 1000000;

// ---- Host values.

constexpr double MetresPerDegree = 3600 * MetresPerArcSecond;
// Ninety degrees in the units of LatitudeTable, computed as 90 × 3600 arc-seconds ×
// MetresPerArcSecond. Latitudes from minus this value to plus this value count as in range.
constexpr double LatitudeLimit = 90 * MetresPerDegree;    // a pole
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Values no host should deliver for any of the three variables.
const double WildValues[] = {
    NaN, -NaN, Infinity, -Infinity,
    std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::denorm_min(), -0.0, 1e300, -1e300, 1e20, -1e20,
    2147483648.0, -2147483649.0, 4294967296.0, 9.3e18, -9.3e18, HostLongitudeTurn * HostLongitudePerTableUnit,
};

// One set of host variables for a refresh. Refresh reads the two flags to decide which checks
// apply. The distance format is checked only when positionInRange is true. The bearing's -89 to
// 359 range is checked only when both flags are true.
struct Aircraft {
    double latitude, longitude, heading;
    bool positionInRange;  // latitude within the poles, longitude from 0 to a full turn
    bool headingInRange;   // 0 up to 360
};

// Picks one WildValues entry with equal chance for each.
double WildValue(Random& random) { return WildValues[random.Below(std::size(WildValues))]; }

// Returns an in-range latitude for 7 of 10 draws (cases 0 to 6) and sets inRange. The other three
// draws fall through to one of four out-of-range kinds, after inRange is set to false. Cases 0 and
// 1 use the current selection, so distances near zero are tested.
double Latitude(Random& random, int32_t selected, bool& inRange) {
    inRange = true;
    switch (random.Below(10)) {
    case 0: return LatitudeTable[selected];                                        // at the waypoint
    case 1: return LatitudeTable[selected] + random.Between(-2000.0, 2000.0);      // a mile or so off
    case 2: return random.OneIn(2) ? LatitudeLimit : -LatitudeLimit;
    case 3: case 4: case 5: case 6: return random.Between(-LatitudeLimit, LatitudeLimit);
    }
    inRange = false;
    switch (random.Below(4)) {
    case 0: return WildValue(random);
    case 1: return random.Between(-100.0, -1.0001) * LatitudeLimit;               // far south of the pole
    case 2: return random.Between(1.0001, 100.0) * LatitudeLimit;
    default: return random.Between(-1e15, 1e15);
    }
}

// Converts the waypoint's table longitude to host units. A negative (western) value gets a full
// turn added, so own lies in 0 to HostLongitudeTurn. Case 1 clamps the offset into that span. The
// default case gives a value below zero: own itself when it is negative, otherwise -own - 1 (own =
// 5e9 gives -5e9 - 1).
double Longitude(Random& random, int32_t selected, bool& inRange) {
    inRange = true;
    const double own = LongitudeTable[selected] * HostLongitudePerTableUnit;
    const double ownEastward = own < 0 ? own + HostLongitudeTurn : own;
    switch (random.Below(10)) {
    case 0: return ownEastward;
    case 1: return std::fmin(HostLongitudeTurn, std::fmax(0.0, ownEastward + random.Between(-3e9, 3e9)));
    case 2: return random.OneIn(2) ? 0.0 : HostLongitudeTurn;
    case 3: case 4: case 5: case 6: return random.Between(0.0, HostLongitudeTurn);
    }
    inRange = false;
    switch (random.Below(4)) {
    case 0: return WildValue(random);
    case 1: return -random.Between(1.0, HostLongitudeTurn * 1000.0);                       // negative, west
    case 2: return random.Between(1.000001, 1e6) * HostLongitudeTurn;                      // beyond a full turn
    default: return own < 0 ? own : -own - 1.0;                                   // centred on 0
    }
}

// Gives an in-range heading for 5 of 8 draws. These include exactly 0 and the largest double below
// 360, which test both ends of the range. Case 3 out of range stays within one turn below zero.
double Heading(Random& random, bool& inRange) {
    inRange = true;
    switch (random.Below(8)) {
    case 0: return 0.0;
    case 1: return std::nextafter(360.0, 0.0);
    case 2: case 3: case 4: return random.Between(0.0, 360.0);
    }
    inRange = false;
    switch (random.Below(4)) {
    case 0: return WildValue(random);
    case 1: return random.Between(360.0, 1e5) * (random.OneIn(2) ? 1 : -1);
    case 2: return random.Between(-1e12, 1e12);
    default: return -random.Between(1e-9, 360.0);
    }
}

// ---- The face's callback elements and their guarded buffers.

// The text elements by their children's names (tests/support/module_state.h's TextElements).
enum TextIndex {
    // Each value is the child's offset from FirstTextChild. That offset is the text's position in
    // Texts, so one index selects the element, its buffer and its name in TextNames.
    NameText = AirportNameChild - FirstTextChild,
    DistanceTextIndex = DistanceChild - FirstTextChild,
    RegionTextIndex = RegionChild - FirstTextChild,
    NumberText = WaypointNumberChild - FirstTextChild,
    StateText = StateCountryChild - FirstTextChild,
    TextCount = TextChildCount,
};

constexpr auto& Texts = TextElements;  // tests/support/module_state.h
// Keeps TextCount, TextNames and buffers_ the same size as the element table.
static_assert(std::size(TextElements) == TextCount);
// Used only in failure messages, indexed by TextIndex.
const char* const TextNames[TextCount] = {"airport name", "distance", "region", "waypoint number",
                                          "state or country"};

// Flags each element had at load. Every check masks out HiddenFlag first, because power toggles
// that bit.
constexpr uint32_t SpriteLoadFlags = 0x7;
constexpr uint32_t TextLoadFlags = 0x6;
// Each text's maxLength + 1 must fit within these bytes. SetUp's guard fill length is BufferBytes
// - maxLength - 1.
constexpr int BufferBytes = 64;  // maxLength + 1 for the text, the rest guard bytes
// Guard fills the bytes past each text's terminator slot and is checked after every step. Stale
// fills the text area, so a callback that writes no text leaves no terminator and TextOf reports
// it.
constexpr char Guard = '\x5A';
constexpr char Stale = '\x7E';

// ---- Reference answers, from the tables alone.

bool IsGroupStart(int32_t index) {
    // Linear scan of StateCountryTable: true when some row's first waypoint is index.
    for (const StateCountryRow& row : StateCountryTable)
        if (row.first == index) return true;
    return false;
}

// Order must match Routines, which is indexed by these values. RoutineCount bounds the random
// pick.
enum Routine {
    Power, Forward1, Back1, Forward10, Back10, PrevRegion, NxtRegion, PrevGroup, NxtGroup, RoutineCount
};

struct RoutineEntry {
    const char* name;
    MouseRoutine routine;
};

const RoutineEntry Routines[RoutineCount] = {
    {"PowerButton", PowerButton},       {"StepForward1", StepForward1},   {"StepBack1", StepBack1},
    {"StepForward10", StepForward10},   {"StepBack10", StepBack10},       {"PreviousRegion", PreviousRegion},
    {"NextRegion", NextRegion},         {"PreviousGroup", PreviousGroup}, {"NextGroup", NextGroup},
};

// Where the selection goes for a step button, by the wrap rule of each.
double SteppedTo(Routine routine, double from) {
    // With 3,775 waypoints, Forward1 from 3774 gives 0 and Back1 from 0 gives 3774. Forward10 goes
    // to 0 on any overshoot rather than wrapping modularly, so 3765 gives 0, not 5. Back10 from 9
    // gives 3774. Any other routine returns from unchanged.
    switch (routine) {
    case Forward1: return from + 1 == WaypointCount ? 0 : from + 1;
    case Back1: return from - 1 == -1 ? WaypointCount - 1 : from - 1;
    case Forward10: return from + 10 > WaypointCount - 1 ? 0 : from + 10;
    case Back10: return from - 10 < 0 ? WaypointCount - 1 : from - 10;
    default: return from;
    }
}

class SoakSession : public SelectionFixture {
protected:
    // Text areas are filled with Stale and the bytes after them with Guard, then each element is
    // pointed at its buffer. The selection and flags are then forced to their load values, so
    // every seed starts from the same state whatever earlier tests left.
    void SetUp() override {
        SelectionFixture::SetUp();
        for (int t = 0; t < TextCount; ++t) {
            std::memset(buffers_[t], Stale, Texts[t]->maxLength + 1);
            std::memset(buffers_[t] + Texts[t]->maxLength + 1, Guard, BufferBytes - Texts[t]->maxLength - 1);
            Texts[t]->textBuffer = buffers_[t];
        }
        backgroundFlags_ = BackgroundElement.header.flags;
        // Whatever ran before, only the hidden bit may differ from the flags at load.
        EXPECT_EQ(BearingSprite.header.flags & ~HiddenFlag, SpriteLoadFlags) << "needle flags before the session";
        for (int t = 0; t < TextCount; ++t) {
            EXPECT_EQ(Texts[t]->header.flags & ~HiddenFlag, TextLoadFlags) << TextNames[t] << " flags before the session";
        }
        // The session starts as the module does at load: waypoint 0, region 0, group 0, power off,
        // and the load values of the flags.
        SetSelection({0.0, 0, 0, 0});
        for (TextElementRecord* text : Texts) text->header.flags = TextLoadFlags;
        BearingSprite.header.flags = SpriteLoadFlags;
    }

    // Formatted only when a check fails.
    std::string Where() const {
        // Where() builds a 400-character message and snprintf truncates anything beyond that.
        char text[400];
        int used = std::snprintf(text, sizeof text,
                                 "seed %" PRIu64 " (QUORIN_SOAK_SEED), step %" PRIu64 ", after %s; selection "
                                 "{waypoint %.17g, region %d, group %d, power %u}",
                                 seed_, step_, what_, WaypointIndex, RegionCursor, GroupCursor, PowerSwitch);
        // snprintf returns the length it would have written. The host values are appended only
        // when the first part fit, so text + used stays inside the buffer.
        if (refreshing_ && used > 0 && used < static_cast<int>(sizeof text))
            std::snprintf(text + used, sizeof text - used, "; host latitude %.17g, longitude %.17g, heading %.17g",
                          aircraft_.latitude, aircraft_.longitude, aircraft_.heading);
        return text;
    }

    // Clicks the routine, then checks the effect that routine should have on the selection.
    // CheckSelection and CheckFlagsAndGuards then run after every routine.
    void Click(Routine routine) {
        what_ = Routines[routine].name;
        refreshing_ = false;
        const Selection before = CurrentSelection();
        // Clearing the record first means only this click's host calls are counted.
        host_.calls.clear();
        EXPECT_EQ(Routines[routine].routine(UnreadArgument1, UnreadArgument2), 0u) << Where();
        // Asserted before calls[0] is read, so an empty record stops the check instead of indexing
        // past the end.
        ASSERT_EQ(host_.calls.size(), 1u) << "one host call per click; " << Where();
        EXPECT_EQ(host_.calls[0].slot, MouseEventSlot) << Where();
        EXPECT_EQ(host_.calls[0].arguments, (std::vector<uintptr_t>{0x10000, 0})) << Where();

        switch (routine) {
        case Power:
            EXPECT_EQ(PowerSwitch, before.power == 0 ? 1 : 0) << "power toggles; " << Where();
            EXPECT_EQ(WaypointIndex, before.waypoint) << Where();
            EXPECT_EQ(RegionCursor, before.region) << Where();
            EXPECT_EQ(GroupCursor, before.group) << Where();
            break;
        case Forward1: case Back1: case Forward10: case Back10:
            EXPECT_EQ(WaypointIndex, SteppedTo(routine, before.waypoint)) << "from " << before.waypoint << "; " << Where();
            EXPECT_EQ(GroupCursor, before.group) << "a step leaves the group cursor; " << Where();
            EXPECT_EQ(PowerSwitch, before.power) << Where();
            break;
        case PrevRegion: case NxtRegion: {
            // Adding RegionCount - 1 instead of subtracting 1 keeps % from seeing a negative
            // value. With 16 regions, PreviousRegion from 0 gives (0 + 15) % 16 = 15.
            const int expectedRegion = (before.region + (routine == NxtRegion ? 1 : RegionCount - 1)) % RegionCount;
            EXPECT_EQ(RegionCursor, expectedRegion) << Where();
            // The & 15 keeps the row index within 16 even if the cursor is wrong. CheckSelection
            // then catches a wrong cursor.
            EXPECT_EQ(WaypointIndex, RegionTable[RegionCursor & 15].first)
                << "a region jump lands on the region's first waypoint; " << Where();
            EXPECT_EQ(GroupCursor, 0) << "a region jump resets the group; " << Where();
            EXPECT_EQ(PowerSwitch, before.power) << Where();
            break;
        }
        case PrevGroup: case NxtGroup: {
            EXPECT_EQ(RegionCursor, before.region) << "a group jump keeps the region; " << Where();
            const RegionRow& region = RegionTable[RegionCursor & 15];
            EXPECT_TRUE(region.first <= WaypointIndex && WaypointIndex <= region.last)
                << "a group jump stays inside " << region.label << " (" << region.first << " to "
                << region.last << "); " << Where();
            const int32_t index = static_cast<int32_t>(WaypointIndex);
            // PreviousGroup may leave the selection where it was. NextGroup must always land on a
            // group start.
            EXPECT_TRUE(WaypointIndex == before.waypoint || IsGroupStart(index))
                << "a group jump lands on a group's first waypoint or stays; " << Where();
            if (routine == NxtGroup) {
                EXPECT_TRUE(IsGroupStart(index)) << "the next group always jumps; " << Where();
            }
            EXPECT_TRUE(GroupCursor >= 0 && GroupCursor < 29) << Where();
            EXPECT_EQ(PowerSwitch, before.power) << Where();
            break;
        }
        default: break;
        }
        CheckSelection();
        CheckFlagsAndGuards();
    }

    // Every step: a whole waypoint number in the database, and the region that holds it.
    void CheckSelection() {
        // NaN fails every comparison here, and w == floor(w) rejects fractions. The cast to
        // int32_t happens only after these checks hold.
        const double w = WaypointIndex;
        ASSERT_TRUE(w >= 0 && w <= WaypointCount - 1 && w == std::floor(w))
            << "the selection is a whole number 0 to 3774; " << Where();
        const int holding = RegionRowHolding(static_cast<int32_t>(w));
        ASSERT_EQ(RegionCursor, holding) << "the region cursor names the region that holds the selection; " << Where();
        ASSERT_TRUE(PowerSwitch == 0 || PowerSwitch == 1) << Where();
    }

    // ASSERT inside this helper only returns from the helper. Callers therefore test
    // HasFatalFailure or HasFailure before going on.
    void CheckFlagsAndGuards() {
        ASSERT_EQ(BearingSprite.header.flags & ~HiddenFlag, SpriteLoadFlags) << "needle flags; " << Where();
        ASSERT_EQ(BackgroundElement.header.flags, backgroundFlags_) << "background flags; " << Where();
        for (int t = 0; t < TextCount; ++t) {
            ASSERT_EQ(Texts[t]->header.flags & ~HiddenFlag, TextLoadFlags) << TextNames[t] << " flags; " << Where();
            // Each element must still point at this session's buffer after every callback.
            ASSERT_EQ(Copied(Texts[t]->textBuffer), buffers_[t]) << Where();
            for (int b = Texts[t]->maxLength + 1; b < BufferBytes; ++b)
                ASSERT_EQ(buffers_[t][b], Guard)
                    << TextNames[t] << " wrote byte " << b << " past its " << Texts[t]->maxLength
                    << " characters and terminator; " << Where();
        }
    }

    // The text up to its terminator, which must come within the element's maximum length.
    const char* TextOf(int t) {
        // The search is limited to maxLength + 1 bytes. If no terminator is found, "" is returned
        // so that EXPECT_STREQ never reads into the guard bytes.
        const char* buffer = buffers_[t];
        const void* end = std::memchr(buffer, '\0', Texts[t]->maxLength + 1);
        EXPECT_NE(end, nullptr) << TextNames[t] << " has no terminator within " << Texts[t]->maxLength
                                << " characters; " << Where();
        return end == nullptr ? "" : buffer;
    }

    // Sets the same aircraft values in two places: DistanceText's source variables, and the fake
    // host that the needle queries. Refresh then calls the six callbacks and checks the selection
    // is unchanged. It also checks the flags, guards, texts, return values, distance and bearing.
    void Refresh(const Aircraft& aircraft) {
        what_ = "a refresh";
        refreshing_ = true;
        aircraft_ = aircraft;
        const Selection before = CurrentSelection();
        const int32_t i = static_cast<int32_t>(before.waypoint);
        DistanceText.sourceVariables[0].value = aircraft.latitude;
        DistanceText.sourceVariables[1].value = aircraft.longitude;
        host_.variableValues[AircraftLatitudeVar] = aircraft.latitude;
        host_.variableValues[AircraftLongitudeVar] = aircraft.longitude;
        host_.variableValues[AircraftHeadingVar] = aircraft.heading;
        host_.calls.clear();

        // As the host walks the child list: the needle first, then the five texts.
        const double bearing = BearingSprite.slots[2].callback(UnreadArgument1);
        double results[TextCount];
        // Each text callback's return value is kept and compared below with the waypoint (plus one
        // for the number).
        for (int t = 0; t < TextCount; ++t) results[t] = Texts[t]->callback(UnreadArgument1, UnreadArgument2);

        ASSERT_EQ(CurrentSelection(), before) << "a refresh changes no selection; " << Where();
        // Three fetches through slot 40, one for each of the three host variables set above.
        ASSERT_EQ(host_.Slots(), (std::vector<int>{40, 40, 40})) << "the needle fetches three variables; " << Where();
        CheckFlagsAndGuards();
        // Needed because an ASSERT failure in CheckFlagsAndGuards does not leave Refresh on its
        // own.
        if (HasFatalFailure()) return;

        // Power off hides the needle and all five texts. Power on shows them.
        const bool hidden = PowerSwitch == 0;
        EXPECT_EQ((BearingSprite.header.flags & HiddenFlag) != 0, hidden) << "needle hidden bit; " << Where();
        for (int t = 0; t < TextCount; ++t)
            EXPECT_EQ((Texts[t]->header.flags & HiddenFlag) != 0, hidden) << TextNames[t] << " hidden bit; " << Where();

        EXPECT_STREQ(TextOf(NameText), WaypointNameTable[i]) << Where();
        EXPECT_STREQ(TextOf(RegionTextIndex), RegionTable[RegionRowHolding(i)].label) << Where();
        EXPECT_STREQ(TextOf(StateText), StateCountryTable[StateCountryRowHolding(i)].label) << Where();
        char number[16];
        // Texts show 1-based waypoint numbers: i = 0 gives "WP    1" and i = 3774 gives "WP 3775".
        std::snprintf(number, sizeof number, "WP %4d", i + 1);
        EXPECT_STREQ(TextOf(NumberText), number) << Where();
        EXPECT_EQ(results[NameText], before.waypoint) << Where();
        EXPECT_EQ(results[RegionTextIndex], before.waypoint) << Where();
        EXPECT_EQ(results[StateText], before.waypoint) << Where();
        EXPECT_EQ(results[NumberText], before.waypoint + 1) << Where();
        EXPECT_EQ(results[DistanceTextIndex], before.waypoint) << Where();

        CheckDistance(TextOf(DistanceTextIndex), aircraft.positionInRange);
        // For any host value, the bearing must be a whole number in the signed 16-bit range.
        EXPECT_TRUE(bearing == std::trunc(bearing) && bearing >= -32768 && bearing <= 32767)
            << "bearing " << bearing << " is a 16-bit whole number; " << Where();
        if (aircraft.positionInRange && aircraft.headingInRange) {
            EXPECT_TRUE(bearing >= -89 && bearing <= 359) << "bearing " << bearing << " within -89 to 359; " << Where();
        }
    }

    // "%5d NM", or "%5.1f NM" below 9.95, for a position the host may deliver; never longer than 8.
    void CheckDistance(const char* text, bool inRange) {
        const size_t length = std::strlen(text);
        EXPECT_LE(length, 8u) << "distance \"" << text << "\"; " << Where();
        if (!inRange) return;
        // Five characters of number, then " NM" at offset 5, for 8 in total.
        bool wellFormed = length == 8 && std::strcmp(text + 5, " NM") == 0;
        if (wellFormed) {
            const std::string field(text, 5);
            char* end = nullptr;
            // strtod skips the leading spaces. end must reach all 5 characters, so "   84" parses
            // as 84 and "  9.9" as 9.9.
            const double miles = std::strtod(field.c_str(), &end);
            // A '.' at offset 3 marks the one-decimal form, which must be below 10 and end in a
            // digit. Otherwise the value must be a whole number from 0 to 10800, as in "10800".
            const bool oneDecimal = field[3] == '.';
            wellFormed = end == field.c_str() + 5 && field.find('-') == std::string::npos && miles >= 0 &&
                         (oneDecimal ? miles < 10 && field[4] >= '0' && field[4] <= '9'
                                     : miles == std::floor(miles) && miles <= 10800);
        }
        EXPECT_TRUE(wellFormed) << "distance \"" << text << "\" is 8 characters, a distance of 0 to 10800 and \" NM\"; "
                                << Where();
    }

    // seed_ and step_ exist for failure messages. what_ names the last click or refresh.
    // refreshing_ makes Where() add aircraft_'s host values.
    uint64_t seed_ = 0;
    uint64_t step_ = 0;
    const char* what_ = "";
    bool refreshing_ = false;
    Aircraft aircraft_{};
    char buffers_[TextCount][BufferBytes] = {};

private:
    uint32_t backgroundFlags_ = 0;  // as the session found them; no callback may change them
};

// Reads the seed and step count from the environment, prints them, and records the seed as a test
// property. It then runs random clicks, each followed by a random number of refreshes.
TEST_F(SoakSession, RandomClicksAndRefreshesKeepEveryInvariant) {
    seed_ = FromEnvironment("QUORIN_SOAK_SEED", DefaultSeed);
    const uint64_t steps = FromEnvironment("QUORIN_SOAK_STEPS", DefaultSteps);
    std::cout << "[ soak     ] seed " << seed_ << " (QUORIN_SOAK_SEED), " << steps
              << " clicks (QUORIN_SOAK_STEPS)" << std::endl;
    RecordProperty("seed", std::to_string(seed_));
    Random random{seed_};

    Aircraft aircraft{};
    for (step_ = 1; step_ <= steps; ++step_) {
        Click(static_cast<Routine>(random.Below(RoutineCount)));
        // Stops at the first failure, so later steps do not pile up messages caused by the same
        // fault.
        if (HasFailure()) return;
        // The face is refreshed after about every other click, sometimes several times over.
        for (int refresh = random.Below(4) == 0 ? 1 + random.Below(3) : random.Below(2); refresh > 0; --refresh) {
            // Read after the click, so the near-waypoint latitude and longitude cases aim at the
            // current selection.
            const int32_t selected = static_cast<int32_t>(WaypointIndex);
            bool latitudeInRange = false, longitudeInRange = false, headingInRange = false;
            aircraft.latitude = Latitude(random, selected, latitudeInRange);
            aircraft.longitude = Longitude(random, selected, longitudeInRange);
            aircraft.heading = Heading(random, headingInRange);
            aircraft.positionInRange = latitudeInRange && longitudeInRange;
            aircraft.headingInRange = headingInRange;
            Refresh(aircraft);
            if (HasFailure()) return;
        }
    }
}

}  // namespace
