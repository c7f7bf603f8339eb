// The layouts of the face's element records and of the mouse map, as the host reads them.
// Reads: nothing. Writes: nothing; face/face_elements.cpp and face/mouse_map.cpp hold the data.
#pragma once
#include <cstddef>
#include <cstdint>
#include "host/module_var.h"

struct GaugeHeaderRecord;

using TextCallback = double(__stdcall*)(uint32_t hostArgument1, uint32_t hostArgument2);
using SpriteCallback = double(__stdcall*)(uint32_t hostArgument);
using MouseRoutine = uint32_t(__stdcall*)(uint32_t hostArgument1, uint32_t hostArgument2);

inline constexpr uint32_t HiddenFlag = 0x40000000;  // set: the host does not show the element

enum ElementType : int32_t { StaticBitmapElement = 0, TextElement = 2, SpriteElement = 6 };

#pragma pack(push, 4)

// The first 60 bytes of every element record.
struct ElementHeader {
    int32_t elementType;
    int32_t bitmapResourceId;         // -1: none
    int32_t x;                        // position of the left, top edge on the face, pixels
    int32_t y;
    uint32_t hostWords16[2];
    int32_t offsetX;
    int32_t offsetY;
    GaugeHeaderRecord* gauge;
    uint32_t hostWord36;
    ElementHeader* const* childList;  // 0-terminated, or 0 for none
    uint32_t hostWord44;
    uint32_t flags;                   // HiddenFlag and the host's drawing options 0x1, 0x2, 0x4
    uint32_t hostWords52[2];
};

// The host's image record of a bitmap, as far as the module reads it.
struct HostImageRecord {
    uint32_t hostWord0;
    int32_t width;                    // pixels
    int32_t height;
};

struct BackgroundElementRecord {
    ElementHeader header;
    HostImageRecord* imageRecord;     // written by the host when it installs the element list
    uint32_t hostWords[4];
};

struct SpriteSlot {
    ModuleVar variable;
    SpriteCallback callback;          // 0 for none
    double scale;
};

struct BearingSpriteRecord {
    ElementHeader header;
    SpriteSlot slots[3];              // only the third, which turns the texture, is used
    float textureScaleX;
    float textureScaleY;
    uint8_t hostBytes[132];
};

struct TextElementRecord {
    ElementHeader header;
    ModuleVar sourceVariables[3];     // the host brings each named variable up to date before the callback
    uint8_t hostBytes144[36];
    TextCallback callback;
    char* textBuffer;                 // maxLength characters and a terminator; written by the host
    uint32_t hostWord188;
    int32_t boxWidth;                 // pixels
    int32_t boxHeight;
    uint32_t hostWords200[2];
    uint32_t textColour;              // 0x00BBGGRR
    uint32_t backgroundColour;
    uint32_t highlightColour;
    uint8_t hostBytes220[28];
    char fontFace[32];                // zero-padded
    int32_t fontWeight;
    int32_t characterSet;
    uint32_t textPlacement;           // DrawText flags
    int32_t maxLength;                // characters, not counting the terminator
    uint8_t hostBytes296[16];
};

enum MouseRecordKind : int32_t { MouseListEnd = 0, MouseGroupOpen = 1, MouseHotSpot = 2, MouseGroupClose = 3 };

// The host's mouse events, as a hot spot's event mask names them.
inline constexpr uint32_t LeftClickEvent = 0x20000000;
inline constexpr uint32_t RepeatEvent = 0x00200000;  // the host's repeat while the button is held

struct MouseRect {
    int32_t kind;
    int32_t x;                        // left, top edge (inclusive), face pixels
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t cursor;                   // -1: none of its own
    uint32_t hostWord24;
    uint32_t eventMask;
    uint32_t hostWord32;
    MouseRoutine routine;             // 0 except on hot spots
    uint32_t hostWord40;
};

#pragma pack(pop)

#if INTPTR_MAX == INT32_MAX  // the host's layout, with 32-bit addresses
static_assert(offsetof(ElementHeader, bitmapResourceId) == 4);
static_assert(offsetof(ElementHeader, x) == 8);
static_assert(offsetof(ElementHeader, y) == 12);
static_assert(offsetof(ElementHeader, hostWords16) == 16);
static_assert(offsetof(ElementHeader, offsetX) == 24);
static_assert(offsetof(ElementHeader, offsetY) == 28);
static_assert(offsetof(ElementHeader, gauge) == 32);
static_assert(offsetof(ElementHeader, hostWord36) == 36);
static_assert(offsetof(ElementHeader, childList) == 40);
static_assert(offsetof(ElementHeader, hostWord44) == 44);
static_assert(offsetof(ElementHeader, flags) == 48);
static_assert(offsetof(ElementHeader, hostWords52) == 52);
static_assert(sizeof(ElementHeader) == 60);

static_assert(offsetof(HostImageRecord, width) == 4);
static_assert(offsetof(HostImageRecord, height) == 8);

static_assert(offsetof(BackgroundElementRecord, imageRecord) == 60);
static_assert(offsetof(BackgroundElementRecord, hostWords) == 64);
static_assert(sizeof(BackgroundElementRecord) == 80);

static_assert(offsetof(SpriteSlot, callback) == 28);
static_assert(offsetof(SpriteSlot, scale) == 32);
static_assert(sizeof(SpriteSlot) == 40);

static_assert(offsetof(BearingSpriteRecord, slots) == 60);
static_assert(offsetof(BearingSpriteRecord, slots[1]) == 100);
static_assert(offsetof(BearingSpriteRecord, slots[2]) == 140);
static_assert(offsetof(BearingSpriteRecord, textureScaleX) == 180);
static_assert(offsetof(BearingSpriteRecord, textureScaleY) == 184);
static_assert(offsetof(BearingSpriteRecord, hostBytes) == 188);
static_assert(sizeof(BearingSpriteRecord) == 320);

static_assert(offsetof(TextElementRecord, sourceVariables) == 60);
static_assert(offsetof(TextElementRecord, sourceVariables[0].value) == 72);
static_assert(offsetof(TextElementRecord, sourceVariables[1]) == 88);
static_assert(offsetof(TextElementRecord, sourceVariables[2]) == 116);
static_assert(offsetof(TextElementRecord, hostBytes144) == 144);
static_assert(offsetof(TextElementRecord, callback) == 180);
static_assert(offsetof(TextElementRecord, textBuffer) == 184);
static_assert(offsetof(TextElementRecord, hostWord188) == 188);
static_assert(offsetof(TextElementRecord, boxWidth) == 192);
static_assert(offsetof(TextElementRecord, boxHeight) == 196);
static_assert(offsetof(TextElementRecord, hostWords200) == 200);
static_assert(offsetof(TextElementRecord, textColour) == 208);
static_assert(offsetof(TextElementRecord, backgroundColour) == 212);
static_assert(offsetof(TextElementRecord, highlightColour) == 216);
static_assert(offsetof(TextElementRecord, hostBytes220) == 220);
static_assert(offsetof(TextElementRecord, fontFace) == 248);
static_assert(offsetof(TextElementRecord, fontWeight) == 280);
static_assert(offsetof(TextElementRecord, characterSet) == 284);
static_assert(offsetof(TextElementRecord, textPlacement) == 288);
static_assert(offsetof(TextElementRecord, maxLength) == 292);
static_assert(offsetof(TextElementRecord, hostBytes296) == 296);
static_assert(sizeof(TextElementRecord) == 312);

static_assert(offsetof(MouseRect, x) == 4);
static_assert(offsetof(MouseRect, y) == 8);
static_assert(offsetof(MouseRect, width) == 12);
static_assert(offsetof(MouseRect, height) == 16);
static_assert(offsetof(MouseRect, cursor) == 20);
static_assert(offsetof(MouseRect, hostWord24) == 24);
static_assert(offsetof(MouseRect, eventMask) == 28);
static_assert(offsetof(MouseRect, hostWord32) == 32);
static_assert(offsetof(MouseRect, routine) == 36);
static_assert(offsetof(MouseRect, hostWord40) == 40);
static_assert(sizeof(MouseRect) == 44);
#endif
