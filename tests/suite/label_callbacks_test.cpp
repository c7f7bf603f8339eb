// The four label callbacks: their texts and results for the selection, the hidden bit from the
// power switch, and writes that stay inside the host's buffers whatever the selection holds.
// Reads and writes: WaypointIndex, PowerSwitch, and the four label elements' flags and text
// buffers, all restored after each test.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include "controls/selection.h"
#include "database/label_callbacks.h"
#include "database/partition_tables.h"
#include "database/waypoint_database.h"
#include "face/face.h"
#include "tests/support/partition_reference.h"
#include "tests/support/module_state.h"
#include "tests/support/selection_state.h"

namespace {

// These values index both Labels and buffers_, and LabelCount sizes the arrays.
enum Label { Name, Region, Number, StateCountry, LabelCount };

// Pairs a host text element with the callback that fills it, so that one loop can drive all four
// labels.
struct LabelElement {
    const char* what;
    TextElementRecord* element;
    TextCallback callback;
};

const LabelElement Labels[LabelCount] = {
    {"airport name", &AirportNameText, AirportNameCallback},
    {"region", &RegionText, RegionLabelCallback},
    {"waypoint number", &WaypointNumberText, WaypointNumberCallback},
    {"state or country", &StateCountryText, StateCountryLabelCallback},
};

// Each buffer has GuardBytes more than the state-or-country length plus its terminator. The extra
// bytes start out as Unwritten, so any write past the allowed text shows as a changed byte.
constexpr int GuardBytes = 16;
constexpr char Unwritten = '#';
// Both host words passed to each callback carry this value. None of the expected results depends
// on it.
constexpr uint32_t UnreadHostWord = 0xCDCDCDCD;

class LabelCallbacks : public testing::Test {
protected:
    // Fills every buffer with '#' and points each element's textBuffer at it. This makes the
    // callbacks write where the test can inspect the bytes.
    void SetUp() override {
        for (int l = 0; l < LabelCount; ++l) {
            buffers_[l].fill(Unwritten);
            Labels[l].element->textBuffer = buffers_[l].data();
        }
    }

    // Returns the callback's double result, which the tests compare against the selection.
    static double Refresh(Label l) { return Labels[l].callback(UnreadHostWord, UnreadHostWord); }

    // Sets WaypointIndex first, because each callback reads the selection from it, and then
    // refreshes all four labels in Label order.
    void RefreshAll(double selection) {
        WaypointIndex = selection;
        for (int l = 0; l < LabelCount; ++l) Refresh(Label(l));
    }

    // The text up to its terminator, which must lie within the element's maximum length.
    std::string Text(Label l) const {
        const auto& buffer = buffers_[l];
        const int terminatorLimit = Labels[l].element->maxLength;
        // The scan includes index maxLength, so a text of exactly maxLength characters with its
        // terminator at maxLength is accepted. If no terminator is found, the marker string cannot
        // equal any expected text.
        for (int i = 0; i <= terminatorLimit; ++i) {
            if (buffer[i] == '\0') return std::string(buffer.data(), i);
        }
        return "<no terminator within the maximum length>";
    }

    // True when nothing was written past the element's maximum length and its terminator.
    bool StaysInsideTheBuffer(Label l) const {
        // Starts at maxLength + 1, the first byte beyond the longest text and its terminator. Only
        // guard bytes are checked here.
        for (size_t i = Labels[l].element->maxLength + 1; i < buffers_[l].size(); ++i) {
            if (buffers_[l][i] != Unwritten) return false;
        }
        return true;
    }

    // Unlike StaysInsideTheBuffer, this checks every byte from the start. A callback that wrote
    // even one character into another label's buffer fails it.
    bool Untouched(Label l) const {
        for (char c : buffers_[l]) {
            if (c != Unwritten) return false;
        }
        return true;
    }

    std::array<std::array<char, StateCountryLabelLength + 1 + GuardBytes>, LabelCount> buffers_{};

private:
    // Restores the module state the tests change after each test.
    ModuleStateGuard saved_;
};

// nullptr: not checked in that case.
struct TextsCase {
    double selection;
    const char* texts[LabelCount];
};

// The number is "WP " plus selection + 1 right-aligned in four places. For example, selection 9
// gives "10", padded with two spaces to "WP   10". Selections 248 and 249 sit on either side of
// the change from "NORAM NW" to "NORAM NC", and 3741, 3742 and 3761 sit at later region changes.
const TextsCase Texts[] = {
    {0, {"Campbell River", "NORAM NW", "WP    1", "CANADA        "}},
    {1, {"Comox", "NORAM NW", "WP    2", "CANADA        "}},
    {8, {"Jack McNamara ", "NORAM NW", "WP    9", "CALIFORNIA    "}},
    {9, {nullptr, nullptr, "WP   10", nullptr}},
    {99, {nullptr, nullptr, "WP  100", nullptr}},
    {999, {nullptr, nullptr, "WP 1000", nullptr}},
    {248, {nullptr, "NORAM NW", "WP  249", "WASHINGTON    "}},
    {249, {nullptr, "NORAM NC", "WP  250", "ARIZONA       "}},
    {272, {"Fanning Field", "NORAM NC", "WP  273", "IDAHO         "}},
    {273, {"Mercer County", "NORAM NC", "WP  274", "ILLINOIS      "}},
    {3741, {nullptr, "HONGKONG", "WP 3742", "MACAU         "}},
    {3742, {nullptr, "OCEANIA ", "WP 3743", "INDONESIA     "}},
    {3760, {nullptr, "OCEANIA ", "WP 3761", "GUAM (US)     "}},
    {3761, {nullptr, "SOUTH AM", "WP 3762", "ARGENTINA     "}},
    {3774, {"Jorge Chavez I", "SOUTH AM", "WP 3775", "PERU          "}},
};

TEST_F(LabelCallbacks, WriteTheSelectionsTextsAndReturnItWhetherShownOrHidden) {
    // Both power values give the same texts and results. Only the hidden flag bit differs, and
    // another test checks that bit.
    for (uint16_t power : {0, 1}) {
        PowerSwitch = power;
        for (const TextsCase& c : Texts) {
            WaypointIndex = c.selection;
            for (int l = 0; l < LabelCount; ++l) {
                // The number label returns the one-based number; the other three return the
                // selection unchanged.
                const double expectedResult = l == Number ? c.selection + 1 : c.selection;
                EXPECT_EQ(Refresh(Label(l)), expectedResult)
                    << Labels[l].what << ", selection " << c.selection << ", power " << power;
                if (c.texts[l] == nullptr) continue;
                EXPECT_EQ(Text(Label(l)), c.texts[l])
                    << Labels[l].what << ", selection " << c.selection << ", power " << power;
            }
        }
    }
}

// "Comox" after "Campbell River" must end at its own terminator and not keep the longer text's
// tail. "WP    1" after "WP 1000" keeps seven characters, so its spaces must overwrite the old
// digits.
TEST_F(LabelCallbacks, AShorterTextEndsAtItsOwnTerminator) {
    RefreshAll(0);
    RefreshAll(1);
    EXPECT_EQ(Text(Name), "Comox") << "selection 1 after selection 0";
    RefreshAll(999);
    RefreshAll(0);
    EXPECT_EQ(Text(Number), "WP    1") << "selection 0 after selection 999";
}

// The texts by their definition: the name slot, the region and group rows that hold the index
// (tested row by row), and the number right-aligned in four places.
TEST_F(LabelCallbacks, EverySelectionGetsExactlyItsTextsInsideTheBuffers) {
    // Every waypoint is checked. RegionRowHolding and StateCountryRowHolding find the rows whose
    // ranges hold i, independently of the callbacks.
    for (int i = 0; i < WaypointCount; ++i) {
        const std::string region = RegionTable[RegionRowHolding(i)].label;
        const std::string stateCountry = StateCountryTable[StateCountryRowHolding(i)].label;
        const std::string number = std::to_string(i + 1);
        // For i = 41, number is "42", so the expected text is "WP " plus two spaces plus "42",
        // giving "WP   42".
        const std::string expected[LabelCount] = {
            WaypointNameTable[i], region, "WP " + std::string(4 - number.size(), ' ') + number, stateCountry};

        RefreshAll(i);
        for (int l = 0; l < LabelCount; ++l) {
            EXPECT_EQ(Text(Label(l)), expected[l]) << Labels[l].what << ", selection " << i;
            EXPECT_TRUE(StaysInsideTheBuffer(Label(l))) << Labels[l].what << ", selection " << i;
        }
    }
}

// Selections the buttons never make: the name and the two labels keep their last text unless
// the value lies inside a row's range; the number is always written, cut to the element's
// length. Nothing is written past any buffer.
struct UnreachableCase {
    double selection;
    const char* texts[LabelCount];
};

// Cases are matched by comparing this pointer, not the string's content. Any other literal is an
// expected text.
const char* const Kept = "<kept>";

// 0.5 lies inside the first region and state rows, so those labels are written while the name is
// kept. 248.5 falls between the rows that end at 248 and begin at 249, so nothing but the number
// changes. 99999 gives a number cut to seven characters, "WP 1000". The last four cases all give
// "WP -214".
const UnreachableCase Unreachable[] = {
    {-1, {Kept, Kept, "WP    0", Kept}},
    {3775, {Kept, Kept, "WP 3776", Kept}},
    {0.5, {Kept, "NORAM NW", "WP    1", "CANADA        "}},
    {248.5, {Kept, Kept, "WP  249", Kept}},
    {99999, {Kept, Kept, "WP 1000", Kept}},
    {1e12, {Kept, Kept, "WP -214", Kept}},
    {-1e12, {Kept, Kept, "WP -214", Kept}},
    {std::numeric_limits<double>::infinity(), {Kept, Kept, "WP -214", Kept}},
    {std::nan(""), {Kept, Kept, "WP -214", Kept}},
};

TEST_F(LabelCallbacks, AnUnreachableSelectionWritesOnlyWhatARowHoldsAndNeverPastTheBuffer) {
    for (const UnreachableCase& c : Unreachable) {
        // Each case starts from 3774, so the kept texts are known and differ from anything else a
        // stray write could leave.
        RefreshAll(3774);
        const std::string before[LabelCount] = {Text(Name), Text(Region), Text(Number), Text(StateCountry)};
        RefreshAll(c.selection);
        for (int l = 0; l < LabelCount; ++l) {
            const std::string expected = c.texts[l] == Kept ? before[l] : c.texts[l];
            EXPECT_EQ(Text(Label(l)), expected) << Labels[l].what << ", selection " << c.selection;
            EXPECT_TRUE(StaysInsideTheBuffer(Label(l))) << Labels[l].what << ", selection " << c.selection;
        }
    }
}

struct FlagsCase {
    uint16_t power;
    uint32_t before;
    uint32_t after;
};

// Bit 0x40000000 is set when PowerSwitch is 0 and cleared otherwise, and every other bit is kept.
// For example, 0xBFFFFFFF with power 0 becomes 0xFFFFFFFF. The cases with power 2 and 0x8000 show
// that nonzero values other than 1 also clear it.
const FlagsCase Flags[] = {
    {0, 0x00000006, 0x40000006}, {1, 0x40000006, 0x00000006}, {0, 0x40000006, 0x40000006},
    {1, 0x00000006, 0x00000006}, {0, 0xBFFFFFFF, 0xFFFFFFFF}, {1, 0xFFFFFFFF, 0xBFFFFFFF},
    {2, 0x40000000, 0x00000000}, {0x8000, 0xC0000001, 0x80000001},
};

TEST_F(LabelCallbacks, HideWhileThePowerIsOffAndLeaveTheOtherFlagBits) {
    for (const FlagsCase& c : Flags) {
        PowerSwitch = c.power;
        for (int l = 0; l < LabelCount; ++l) {
            Labels[l].element->header.flags = c.before;
            Refresh(Label(l));
            EXPECT_EQ(Labels[l].element->header.flags, c.after)
                << Labels[l].what << ", power " << c.power << ", flags before 0x" << std::hex << c.before;
        }
    }
}

TEST_F(LabelCallbacks, EachTouchesOnlyItsOwnElement) {
    WaypointIndex = 272;
    // Power is 0 so that the called callback sets the hidden bit on its own element. Any change to
    // another element's flags then stands out against 0x6.
    PowerSwitch = 0;
    for (int called = 0; called < LabelCount; ++called) {
        for (int l = 0; l < LabelCount; ++l) {
            Labels[l].element->header.flags = 0x6;
            // Resets all four elements before each call, so a change can only come from the one
            // callback called in this pass.
            buffers_[l].fill(Unwritten);
        }
        Refresh(Label(called));
        for (int l = 0; l < LabelCount; ++l) {
            if (l == called) continue;
            EXPECT_EQ(Labels[l].element->header.flags, 0x6u) << Labels[called].what << " changed " << Labels[l].what;
            EXPECT_TRUE(Untouched(Label(l))) << Labels[called].what << " wrote into " << Labels[l].what;
        }
    }
}

}  // namespace
