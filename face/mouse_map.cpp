// The mouse map: nine hot spots over the seven buttons of the face, inside two groups.
// Reads: nothing. Writes: nothing; the host keeps its words. Rectangles are face pixels and
// include their left and top edges.
#include "controls/mouse_routines.h"
#include "face/face.h"

namespace {

constexpr int32_t NoCursor = -1;
constexpr int32_t ArrowUp = 1;      // forward hot spots
constexpr int32_t ArrowDown = 2;    // backward hot spots
constexpr int32_t Hand = 5;         // the power button
constexpr uint32_t LeftClick = LeftClickEvent;
constexpr uint32_t LeftClickOrRepeat = LeftClickEvent | RepeatEvent;  // the step buttons also answer the repeat

constexpr MouseRect Record(MouseRecordKind kind, int32_t x = 0, int32_t y = 0, int32_t width = 0,
                           int32_t height = 0) {
    return MouseRect{kind, x, y, width, height, NoCursor, 0, 0, 0, nullptr, 0};
}

constexpr MouseRect HotSpot(int32_t x, int32_t y, int32_t width, int32_t height, int32_t cursor,
                            uint32_t events, MouseRoutine routine) {
    return MouseRect{MouseHotSpot, x, y, width, height, cursor, 0, events, 0, routine, 0};
}

// Each button's hot spot by its name (face/face_order.h). tools/make_bitmaps.py draws each
// button's label inside these rectangles (BUTTONS).
constexpr MouseRect ButtonHotSpot(Button button) {
    switch (button) {
    case PowerButtonSpot:    return HotSpot(  4, 89, 22, 19, Hand,      LeftClick,         PowerButton);     // PWR, with a margin above and below
    case PreviousRegionSpot: return HotSpot( 28, 92,  7, 11, ArrowDown, LeftClick,         PreviousRegion);  // < of <R>
    case NextRegionSpot:     return HotSpot( 42, 92,  7, 11, ArrowUp,   LeftClick,         NextRegion);      // > of <R>
    case PreviousGroupSpot:  return HotSpot( 51, 92,  7, 11, ArrowDown, LeftClick,         PreviousGroup);   // < of <S>
    case NextGroupSpot:      return HotSpot( 65, 92,  7, 11, ArrowUp,   LeftClick,         NextGroup);       // > of <S>
    case StepBack1Spot:      return HotSpot( 90, 92,  6, 11, ArrowDown, LeftClickOrRepeat, StepBack1);       // <
    case StepForward1Spot:   return HotSpot(101, 92,  6, 11, ArrowUp,   LeftClickOrRepeat, StepForward1);    // >
    case StepForward10Spot:  return HotSpot(111, 92,  9, 11, ArrowUp,   LeftClickOrRepeat, StepForward10);   // >>
    case StepBack10Spot:     return HotSpot( 77, 92,  9, 11, ArrowDown, LeftClickOrRepeat, StepBack10);      // <<
    case ButtonCount: break;
    }
    return Record(MouseListEnd);
}

}  // namespace

static_assert(ButtonCount == 9 && FirstHotSpotRecord == 2, "a record of the table a line below");
constinit MouseRect MouseRectTable[MouseRectCount] = {
    Record(MouseGroupOpen),                  // the gauge
    Record(MouseGroupOpen, 0, 0, 125, 109),  // the whole face
    ButtonHotSpot(Button{0}), ButtonHotSpot(Button{1}), ButtonHotSpot(Button{2}), ButtonHotSpot(Button{3}),
    ButtonHotSpot(Button{4}), ButtonHotSpot(Button{5}), ButtonHotSpot(Button{6}), ButtonHotSpot(Button{7}),
    ButtonHotSpot(Button{8}),
    Record(MouseGroupClose),                 // closes the face
    Record(MouseGroupClose),                 // closes the gauge
    Record(MouseListEnd),
};
