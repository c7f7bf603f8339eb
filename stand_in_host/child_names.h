// The quorin face's children by the names the stand-in hosts print them with: ChildNames[child]
// for each FaceChild (face/face_order.h). The panel host's readout and the emulated machines'
// driver name the needle and the texts so, and the checks of their output read the names back.
// Reads: nothing. Writes: nothing.
#pragma once
#include "face/face_order.h"
#include "stand_in_host/named_order.h"

inline constexpr MemberName<FaceChild> ChildNameTable[] = {
    {NeedleChild, "needle"},
    {AirportNameChild, "name"},
    {DistanceChild, "distance"},
    {RegionChild, "region"},
    {WaypointNumberChild, "number"},
    {StateCountryChild, "state"},
};
inline constexpr std::array<const char*, FaceChildCount> ChildNames = NamesByMember<FaceChildCount>(ChildNameTable);
