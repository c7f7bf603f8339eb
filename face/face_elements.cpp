// The face's element tree: the background bitmap at the root, the bearing sprite and the five
// text elements hanging from it, each record laid out as the host reads it.
// Reads: nothing. Writes: nothing; the host fills its own words, the callbacks the hidden bits.
#include "face/face.h"
#include "resources/resource_ids.h"

namespace {

constexpr int32_t NoBitmap = -1;
constexpr uint32_t SpriteDrawOptions = 0x7;
constexpr uint32_t TextDrawOptions = 0x6;
constexpr uint32_t Green = 0x0000FF00;      // colours are 0x00BBGGRR
constexpr uint32_t Black = 0x00000000;
constexpr uint32_t Highlight = 0x005C5C5C;
constexpr int32_t NormalWeight = 400;
constexpr int32_t DefaultCharacterSet = 1;
constexpr uint32_t SingleLineCentred = 0x25;  // centred horizontally and vertically, one line
constexpr int32_t TextBoxHeight = 16;

constexpr ModuleVar Variable(int32_t id) { return ModuleVar{id, {}, 0.0, {}}; }

constexpr ElementHeader Header(ElementType type, int32_t bitmap, int32_t x, int32_t y, int32_t offsetX,
                               int32_t offsetY, ElementHeader* const* childList, uint32_t flags) {
    return ElementHeader{type, bitmap, x, y, {}, offsetX, offsetY, &GaugeHeader, 0, childList, 0, flags, {}};
}

constexpr TextElementRecord Text(int32_t x, int32_t y, int32_t boxWidth, int32_t maxLength,
                                 int32_t variable1, int32_t variable2, TextCallback callback) {
    return TextElementRecord{
        Header(TextElement, NoBitmap, x, y, 0, 0, nullptr, TextDrawOptions),
        {Variable(variable1), Variable(variable2), Variable(UnreadVar)},
        {}, callback, nullptr, 0, boxWidth, TextBoxHeight, {},
        Green, Black, Highlight, {}, "Courier New Bold", NormalWeight, DefaultCharacterSet,
        SingleLineCentred, maxLength, {},
    };
}

// Each child by its name (face/face_order.h).
constexpr ElementHeader* Child(FaceChild child) {
    switch (child) {
    case NeedleChild: return &BearingSprite.header;
    case AirportNameChild: return &AirportNameText.header;
    case DistanceChild: return &DistanceText.header;
    case RegionChild: return &RegionText.header;
    case WaypointNumberChild: return &WaypointNumberText.header;
    case StateCountryChild: return &StateCountryText.header;
    case FaceChildCount: break;
    }
    return nullptr;
}

}  // namespace

// Drawn over the background; their boxes do not overlap, so the order does not change the picture.
static_assert(FaceChildCount == 6, "a child a line below");
constinit ElementHeader* ChildElementList[FaceChildCount + 1] = {
    Child(FaceChild{0}), Child(FaceChild{1}), Child(FaceChild{2}), Child(FaceChild{3}),
    Child(FaceChild{4}), Child(FaceChild{5}), nullptr,
};

constinit BackgroundElementRecord BackgroundElement = {
    Header(StaticBitmapElement, BACKGROUND_BITMAP_ID, 0, 0, 0, 0, ChildElementList, 0), nullptr, {},
};

constinit ElementHeader* ElementListHead[2] = {&BackgroundElement.header, nullptr};

// The host turns the texture by the third slot's callback value times its scale, -1.0: a bearing
// of 0 points the needle at the dial's top mark, 90 to the right.
constinit BearingSpriteRecord BearingSprite = {
    Header(SpriteElement, NEEDLE_BITMAP_ID, 6, 10, 28, 32, nullptr, SpriteDrawOptions),
    {
        {Variable(0), nullptr, 0.0},
        {Variable(0), nullptr, 0.0},
        {Variable(UnreadVar), BearingCallback, -1.0},
    },
    4.0f, 4.0f, {},
};

// The first source variable of the airport name holds WaypointIndex (controls/selection.h).
constinit TextElementRecord AirportNameText =
    Text(5, 73, 112, AirportNameTextLength, 0, 0, AirportNameCallback);
constinit TextElementRecord DistanceText =
    Text(53, 22, 64, DistanceTextLength, AircraftLatitudeVar, AircraftLongitudeVar, DistanceCallback);
constinit TextElementRecord RegionText =
    Text(53, 39, 64, RegionTextLength, 0, 0, RegionLabelCallback);
constinit TextElementRecord WaypointNumberText =
    Text(61, 5, 56, WaypointNumberTextLength, 0, 0, WaypointNumberCallback);
constinit TextElementRecord StateCountryText =
    Text(5, 56, 112, StateCountryTextLength, 0, 0, StateCountryLabelCallback);
