// The face's child elements and its buttons by name, in the order the host is handed them:
// ChildElementList (face/face_elements.cpp) holds child c at index c, and the hot spots of
// MouseRectTable (face/mouse_map.cpp) follow each other in Button order. The module, the tests
// and the stand-in hosts name a child or a button by these, never by a number of their own.
// Reads: nothing. Writes: nothing.
#pragma once

enum FaceChild : int {
    NeedleChild,          // BearingSprite
    AirportNameChild,     // AirportNameText
    DistanceChild,        // DistanceText
    RegionChild,          // RegionText
    WaypointNumberChild,  // WaypointNumberText
    StateCountryChild,    // StateCountryText
    FaceChildCount,
};

// The nine hot spots over the seven buttons, each named after the mouse routine it calls.
enum Button : int {
    PowerButtonSpot,
    PreviousRegionSpot,
    NextRegionSpot,
    PreviousGroupSpot,
    NextGroupSpot,
    StepBack1Spot,
    StepForward1Spot,
    StepForward10Spot,
    StepBack10Spot,
    ButtonCount,
};

// MouseRectTable's records before the first hot spot: the gauge's group and the face's.
inline constexpr int FirstHotSpotRecord = 2;
