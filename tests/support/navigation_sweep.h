// A seeded sweep of aircraft positions and headings around the waypoints, and the check that the
// module's distance text and bearing match the IEEE reference under every control word a host
// may leave set. Used by the in-process tests and by the tests of the loaded quorin.gau.
// Reads: the position tables, QUORIN_SWEEP_SEED and QUORIN_SWEEP_POINTS. Writes: the x87 control
// word for the length of each call (given back after it).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SweepPoint {
    int32_t row;                         // of the position tables, 0 to 3775
    double latitude, longitude, heading;  // host units: metres north, 2^48 to the turn, degrees
};

// Aircraft anywhere in the simulator's world: near and far, on whole arc-minutes from the waypoint
// (bearings on whole degrees), across the half-turn window of the longitude difference, at the
// poles and the ends of the longitude range, and with headings out of range.
std::vector<SweepPoint> SweepPoints();

struct NavigationReadout {
    std::string distanceText;
    double bearing;
};

// The module's readouts for a point: the host's refresh of DistanceText and BearingSprite.
using ReadNavigation = std::function<NavigationReadout(const SweepPoint&)>;

// Reads every point under each precision and rounding setting of X87Settings and checks the
// readouts against the reference, and that the caller's control word comes back unchanged.
void ExpectIeeeResultsUnderEveryControlWord(const ReadNavigation& read);
