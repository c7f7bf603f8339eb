// The face as the host reads it: the element tree hanging from ElementListHead, the text
// elements' fields, the mouse map's hot spots, and the bitmap files the module embeds.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controls/mouse_routines.h"
#include "database/label_callbacks.h"
#include "face/face.h"
#include "module/gauge_records.h"
#include "navigation/bearing_callback.h"
#include "navigation/distance_callback.h"
#include "panelhost/hit_test.h"
#include "resources/resource_ids.h"
#include "stand_in_host/button_names.h"
#include "tests/support/face_bitmap_checks.h"
#include "tests/support/packed_field.h"

namespace {

// The root list holds exactly one element, the background bitmap, followed by a null entry. The
// background's child list holds the needle and the five texts at the indices the face constants
// name, with a null after the last.
TEST(FaceTree, RootAndChildrenInDrawingOrder) {
    ASSERT_EQ(GaugeHeader.elementList, ElementListHead);
    ASSERT_EQ(ElementListHead[0], &BackgroundElement.header);
    EXPECT_EQ(ElementListHead[1], nullptr);
    const ElementHeader& root = *ElementListHead[0];
    EXPECT_EQ(root.elementType, StaticBitmapElement);
    EXPECT_EQ(root.bitmapResourceId, BACKGROUND_BITMAP_ID);
    EXPECT_EQ(root.flags, 0u);
    ASSERT_EQ(Copied(root.childList), ChildElementList);
    // Every slot left unassigned below also stays null. A child constant that is missing or
    // duplicated therefore shows up as a null or shifted entry in the comparison loop.
    const ElementHeader* expected[FaceChildCount + 1] = {};  // the last stays 0: the list's end
    expected[NeedleChild] = &BearingSprite.header;
    expected[AirportNameChild] = &AirportNameText.header;
    expected[DistanceChild] = &DistanceText.header;
    expected[RegionChild] = &RegionText.header;
    expected[WaypointNumberChild] = &WaypointNumberText.header;
    expected[StateCountryChild] = &StateCountryText.header;
    // The loop runs to FaceChildCount inclusive, so the list's terminating null is compared as
    // well as the six children.
    for (int i = 0; i <= FaceChildCount; ++i) EXPECT_EQ(ChildElementList[i], expected[i]) << "child " << i;
    // Null entries are skipped: the terminator, and any index the assignments left unset. Each
    // real child must point back to GaugeHeader and have no children of its own, which keeps the
    // tree two levels deep.
    for (const ElementHeader* element : expected) {
        if (element == nullptr) continue;
        EXPECT_EQ(element->gauge, &GaugeHeader);
        EXPECT_EQ(Copied(element->childList), nullptr);
    }
}

// The needle's bitmap sits at 6,10 with offset 28,32.
TEST(FaceTree, BearingSprite) {
    const ElementHeader& header = BearingSprite.header;
    EXPECT_EQ(header.elementType, SpriteElement);
    EXPECT_EQ(header.bitmapResourceId, NEEDLE_BITMAP_ID);
    EXPECT_EQ(header.x, 6);
    EXPECT_EQ(header.y, 10);
    EXPECT_EQ(header.offsetX, 28);
    EXPECT_EQ(header.offsetY, 32);
    // The hidden flag is masked out so that the check holds whether or not the element happens to
    // be hidden when the test runs.
    EXPECT_EQ(header.flags & ~HiddenFlag, 0x7u);
    // Only the third slot is driven, with variable id 1, scale -1 and BearingCallback. The first
    // two slots carry id 0, scale 0 and no callback.
    const double scales[] = {0.0, 0.0, -1.0};
    const int32_t ids[] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(BearingSprite.slots[i].variable.id, ids[i]) << "slot " << i + 1;
        EXPECT_EQ(Copied(BearingSprite.slots[i].scale), scales[i]) << "slot " << i + 1;
    }
    EXPECT_EQ(BearingSprite.slots[0].callback, nullptr);
    EXPECT_EQ(Copied(BearingSprite.slots[1].callback), nullptr);
    EXPECT_EQ(BearingSprite.slots[2].callback, BearingCallback);
    EXPECT_EQ(BearingSprite.textureScaleX, 4.0f);
    EXPECT_EQ(BearingSprite.textureScaleY, 4.0f);
}

// Each row holds one text element's expected position, box width and length limit, the ids of its
// first two source variables, and the callback that fills its text.
struct TextCase {
    const char* name;
    const TextElementRecord* element;
    int x, y, boxWidth, maxLength;
    int32_t variable1, variable2;
    TextCallback callback;
};

TEST(FaceTree, TextElements) {
    // Only the distance text reads two real source variables. The other four texts have ids 0 and
    // 0 and get their text from their callback alone.
    const TextCase cases[] = {
        {"airport name", &AirportNameText, 5, 73, 112, 14, 0, 0, AirportNameCallback},
        {"distance", &DistanceText, 53, 22, 64, 8, 0x47, 0x48, DistanceCallback},
        {"region", &RegionText, 53, 39, 64, 8, 0, 0, RegionLabelCallback},
        {"waypoint number", &WaypointNumberText, 61, 5, 56, 7, 0, 0, WaypointNumberCallback},
        {"state or country", &StateCountryText, 5, 56, 112, 14, 0, 0, StateCountryLabelCallback},
    };
    for (const TextCase& c : cases) {
        const TextElementRecord& e = *c.element;
        EXPECT_EQ(e.header.elementType, TextElement) << c.name;
        EXPECT_EQ(e.header.bitmapResourceId, -1) << c.name;
        EXPECT_EQ(e.header.x, c.x) << c.name;
        EXPECT_EQ(e.header.y, c.y) << c.name;
        EXPECT_EQ(e.header.offsetX, 0) << c.name;
        EXPECT_EQ(e.header.offsetY, 0) << c.name;
        // As with the needle, the hidden flag is masked so that the remaining flag bits can be
        // compared exactly.
        EXPECT_EQ(e.header.flags & ~HiddenFlag, 0x6u) << c.name;
        EXPECT_EQ(e.sourceVariables[0].id, c.variable1) << c.name;
        EXPECT_EQ(e.sourceVariables[1].id, c.variable2) << c.name;
        // The third source variable is id 1 for every text, the same id the needle's driven slot
        // uses.
        EXPECT_EQ(e.sourceVariables[2].id, 1) << c.name;
        EXPECT_EQ(Copied(e.callback), c.callback) << c.name;
        EXPECT_EQ(e.boxWidth, c.boxWidth) << c.name;
        EXPECT_EQ(e.boxHeight, 16) << c.name;
        // Colours and the placement value are compared as raw 32-bit numbers, exactly as stored in
        // the record.
        EXPECT_EQ(e.textColour, 0x0000FF00u) << c.name;
        EXPECT_EQ(e.backgroundColour, 0u) << c.name;
        EXPECT_EQ(e.highlightColour, 0x005C5C5Cu) << c.name;
        EXPECT_STREQ(e.fontFace, "Courier New Bold") << c.name;
        // Every byte after the font name's terminator, up to the end of the array, must be zero,
        // not just the first one. This means no leftover characters remain in the record.
        for (size_t i = std::strlen("Courier New Bold"); i < sizeof e.fontFace; ++i)
            EXPECT_EQ(e.fontFace[i], '\0') << c.name << ": font face padding at " << i;
        EXPECT_EQ(e.fontWeight, 400) << c.name;
        EXPECT_EQ(e.characterSet, 1) << c.name;
        EXPECT_EQ(e.textPlacement, 0x25u) << c.name;
        EXPECT_EQ(e.maxLength, c.maxLength) << c.name;
        // Every box lies inside the black screen, 4,4 to 120,89.
        EXPECT_GE(c.x, 4) << c.name;
        EXPECT_GE(c.y, 4) << c.name;
        // Right and bottom edges are inclusive, hence the -1. For example, the airport name box at
        // x 5 with width 112 ends at 116, the distance box at 53 with width 64 also ends at 116,
        // and the airport name at y 73 with height 16 ends at 88.
        EXPECT_LE(c.x + c.boxWidth - 1, 120) << c.name;
        EXPECT_LE(c.y + 16 - 1, 89) << c.name;
    }
}

TEST(MouseMap, RecordsInOrder) {
    // The record kinds in table order are two of kind 1, nine of kind 2, two of kind 3 and a final
    // 0. Inserting or moving a record shifts every index after it.
    const int32_t kinds[MouseRectCount] = {1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 0};
    for (int i = 0; i < MouseRectCount; ++i) {
        const MouseRect& r = MouseRectTable[i];
        EXPECT_EQ(r.kind, kinds[i]) << "record " << i + 1;
        // Records that are not hot spots must carry cursor -1, an empty event mask and no routine,
        // so a hit on them has nothing to call.
        if (r.kind != MouseHotSpot) {
            EXPECT_EQ(r.cursor, -1) << "record " << i + 1;
            EXPECT_EQ(r.eventMask, 0u) << "record " << i + 1;
            EXPECT_EQ(Copied(r.routine), nullptr) << "record " << i + 1;
        }
    }
    // The second record spans the whole face, 125 by 109. That is the same size the fake host
    // reports for the background image.
    EXPECT_EQ(MouseRectTable[1].width, 125);
    EXPECT_EQ(MouseRectTable[1].height, 109);
    EXPECT_EQ(MouseRectTable[0].width, 0);
}

struct Click {
    int x, y;
    uint32_t event;
    // The cursor column is only checked when a routine is expected.
    MouseRoutine expected;  // nullptr: nothing answers
    int cursor;
    const char* what;
};

TEST(MouseMap, HitTestingFindsTheButtonsRoutine) {
    // These probes sit on the hot spots' edges. The power spot spans 4,89 to 25,107 inclusive, so
    // x 26 and y 108 miss it. One back ends at x 95, and one forward ends at 106,102. Repeat
    // events reach the step buttons but not the region brackets or power.
    const Click clicks[] = {
        {30, 95, LeftClickEvent, PreviousRegion, 2, "left bracket of <R>"},
        {38, 95, LeftClickEvent, nullptr, 0, "the letter R"},
        {45, 95, LeftClickEvent, NextRegion, 1, "right bracket of <R>"},
        {52, 95, LeftClickEvent, PreviousGroup, 2, "left bracket of <S>"},
        {61, 95, LeftClickEvent, nullptr, 0, "the letter S"},
        {68, 95, LeftClickEvent, NextGroup, 1, "right bracket of <S>"},
        {10, 90, LeftClickEvent, PowerButton, 5, "above the PWR picture"},
        {10, 107, LeftClickEvent, PowerButton, 5, "below the PWR picture"},
        {4, 89, LeftClickEvent, PowerButton, 5, "top left corner of the power hot spot"},
        {25, 107, LeftClickEvent, PowerButton, 5, "bottom right corner of the power hot spot"},
        {26, 95, LeftClickEvent, nullptr, 0, "just right of the power hot spot"},
        {10, 108, LeftClickEvent, nullptr, 0, "just below the power hot spot"},
        {96, 95, LeftClickEvent, nullptr, 0, "just right of one back"},
        {95, 95, LeftClickEvent, StepBack1, 2, "one back"},
        {101, 92, LeftClickEvent, StepForward1, 1, "one forward, top left edge"},
        {106, 102, LeftClickEvent, StepForward1, 1, "one forward, bottom right"},
        {106, 103, LeftClickEvent, nullptr, 0, "below one forward"},
        {80, 95, LeftClickEvent, StepBack10, 2, "ten back"},
        {115, 95, LeftClickEvent, StepForward10, 1, "ten forward"},
        {95, 95, RepeatEvent, StepBack1, 2, "one back, repeat event"},
        {115, 95, RepeatEvent, StepForward10, 1, "ten forward, repeat event"},
        {30, 95, RepeatEvent, nullptr, 0, "region bracket ignores the repeat event"},
        {10, 95, RepeatEvent, nullptr, 0, "power ignores the repeat event"},
        {10, 88, LeftClickEvent, nullptr, 0, "screen, just above the power hot spot"},
        {60, 50, LeftClickEvent, nullptr, 0, "middle of the screen"},
    };
    for (const Click& c : clicks) {
        // FindHotSpot is given the event, so a spot is found only when its event mask includes
        // that event, not merely when the point lies inside it.
        const MouseRect* spot = FindHotSpot(MouseRectTable, c.x, c.y, c.event);
        // A null expectation means no record may answer at that point.
        if (c.expected == nullptr) {
            EXPECT_EQ(spot, nullptr) << c.what << " at " << c.x << "," << c.y;
            continue;
        }
        // ASSERT stops before spot is dereferenced below.
        ASSERT_NE(spot, nullptr) << c.what << " at " << c.x << "," << c.y;
        EXPECT_EQ(Copied(spot->routine), c.expected) << c.what;
        EXPECT_EQ(spot->cursor, c.cursor) << c.what;
    }
    // Nothing on the screen answers, anywhere.
    for (int y = 4; y <= 88; ++y)
        for (int x = 4; x <= 120; ++x)
            ASSERT_EQ(FindHotSpot(MouseRectTable, x, y, LeftClickEvent | RepeatEvent), nullptr) << x << "," << y;
}

// The stand-in hosts' button names click the middle of the hot spot of their Button; each must land
// on that hot spot and call the routine the name promises.
TEST(MouseMap, EveryNamedButtonLandsOnItsHotSpot) {
    const struct {
        const char* name;
        MouseRoutine routine;
    } expected[] = {{"power", PowerButton},   {"region-", PreviousRegion}, {"region+", NextRegion},
                    {"group-", PreviousGroup}, {"group+", NextGroup},       {"back1", StepBack1},
                    {"fwd1", StepForward1},    {"fwd10", StepForward10},    {"back10", StepBack10}};
    // The static_assert keeps this table and ButtonCount in step at compile time.
    static_assert(std::size(expected) == ButtonCount);
    for (const auto& named : expected) {
        // ButtonIndex is given the name with its length. A negative result means the name matched
        // no button.
        const int index = ButtonIndex(named.name, static_cast<int>(std::strlen(named.name)));
        ASSERT_GE(index, 0) << named.name << " names no button";
        const MouseRect* button = NthHotSpot(MouseRectTable, index);
        ASSERT_NE(button, nullptr) << named.name;
        // Clicking the middle rather than an edge means the test checks that the name reaches the
        // right spot, independent of the edge probes above.
        const FacePixel middle = MiddleOf(*button);
        EXPECT_EQ(FindHotSpot(MouseRectTable, middle.x, middle.y, LeftClickEvent), button)
            << named.name << " at " << middle.x << "," << middle.y;
        EXPECT_EQ(Copied(button->routine), named.routine) << named.name;
    }
    // Asking for the hot spot one past the last button must find nothing, so no hot spot is left
    // without a name.
    EXPECT_EQ(NthHotSpot(MouseRectTable, ButtonCount), nullptr) << "a hot spot without a name";
}

// For every pixel of the 125 by 109 face, this counts the hot spots whose half-open rectangle
// holds it. For example, a spot at x 4 with width 22 covers x 4 to 25. More than one hit would
// make FindHotSpot's answer depend on table order.
TEST(MouseMap, NoTwoHotSpotsOverlap) {
    for (int y = 0; y < 109; ++y)
        for (int x = 0; x < 125; ++x) {
            int hits = 0;
            for (const MouseRect& r : MouseRectTable)
                hits += r.kind == MouseHotSpot && x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
            ASSERT_LE(hits, 1) << x << "," << y;
        }
}

// Reads a file under the source tree's resources folder. A missing file gives an empty vector,
// which the size check reports by name.
std::vector<uint8_t> ReadBitmapFile(const char* name) {
    std::ifstream file(std::string(QUORIN_SOURCE_DIR "/resources/") + name, std::ios::binary);
    std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
    // 54 bytes is the 14-byte file header plus the 40-byte info header of the BMP format, so a
    // file no larger than that holds no pixels.
    EXPECT_GT(bytes.size(), 54u) << name;
    return bytes;
}

TEST(FaceBitmaps, FilesMatchTheFace) {
    // A bitmap file is a 14-byte file header, then the bitmap as the module embeds it.
    const auto background = ReadBitmapFile("background.bmp");
    const auto needle = ReadBitmapFile("needle.bmp");
    const auto dial = ReadBitmapFile("dial.bmp");
    // This ASSERT stops the test before offsets are taken into short or empty data.
    ASSERT_TRUE(background.size() > 54 && needle.size() > 54 && dial.size() > 54);
    // Each Dib starts 14 bytes in, past the file header, at the bitmap as the module embeds it.
    ExpectFaceBitmaps(Dib{background.data() + 14}, Dib{needle.data() + 14}, Dib{dial.data() + 14});
}

}  // namespace
