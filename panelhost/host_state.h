// What the host keeps between service calls: the aircraft's variables, the installed face (its
// tree as installed, bitmaps, image records), the registered mouse map and the last drawn frame.
// Reads: nothing. Writes: nothing; the services, the session and the drawing fill it in.
#pragma once
#include <windows.h>

#include <deque>
#include <map>
#include <vector>

#include "host/element_records.h"
#include "panelhost/image.h"

// One element as slot 25 installed it: what the gauge may not change while it stays installed.
struct InstalledElement {
    ElementHeader* element;
    ElementHeader* const* childList;
    size_t children;  // entries of childList before its null
    int32_t elementType;
    int32_t bitmapResourceId;
    double spriteValue = 0;  // a sprite's: the last value of its turning callback
};

struct InstalledFace {
    ElementHeader* root = nullptr;
    std::vector<InstalledElement> installed;  // the tree from the root, parents before children
    std::deque<HostImageRecord> imageRecords;
    std::map<int32_t, Image> bitmaps;       // by resource id
};

struct HostState {
    HMODULE library = nullptr;
    std::map<int32_t, double> variables;    // simulation variables by id
    InstalledFace face;
    bool faceInstalled = false;
    const MouseRect* mouseMap = nullptr;    // installed by slot 32
    const int32_t* mouseMapSize = nullptr;  // the background's width and height, as slot 32 got them
    bool mouseMapRegistered = false;        // slot 33 on, slot 34 off
    int mouseEvents = 0;                    // slot 36 calls
    Image frame;                            // the face as last drawn
};

HostState& Host();
