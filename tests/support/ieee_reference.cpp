// The reference arithmetic of tests/support/ieee_reference.h, step by step as the distance readout
// and the bearing needle define it.
#include "tests/support/ieee_reference.h"

#include <cmath>
#include <cstdio>

#include "host/position_units.h"
#include "host/truncate.h"

ReferenceOffset ReferenceWaypointOffset(int32_t waypointLatitude, int32_t waypointLongitude,
                                        double aircraftLatitude, double aircraftLongitude) {
    float wLatitude = static_cast<float>(waypointLatitude);
    float wLongitude = static_cast<float>(waypointLongitude);
    // Each step is worked in double, with the float operands and float literals widened to it, and
    // rounded back to float on assignment, so the reference rounds to float after every step as
    // the defined arithmetic does.
    wLatitude = static_cast<float>(double{wLatitude} / 60.0f / MetresPerArcSecond);
    const float aLatitude = static_cast<float>(aircraftLatitude / 60.0 / MetresPerArcSecond);
    wLongitude = static_cast<float>(double{wLongitude} / 0.6 / 3314.01797530864);
    // The aircraft's longitude is first brought from host units to table units, then goes through
    // the same two divisions as the waypoint's.
    float aLongitude = static_cast<float>(aircraftLongitude / HostLongitudePerTableUnit / 0.6 / 3314.01797530864);
    const float wCosine = static_cast<float>(std::cos(double{wLatitude} / 60.0f * 0.0174532925f));
    // A west (negative) waypoint longitude is moved up by a full turn in these units, 21600
    // arc-minutes times 100, so that it runs from 0 up to a turn as the aircraft's does; the
    // division by 100 then leaves arc-minutes.
    if (wLongitude < 0.0f) wLongitude = static_cast<float>(double{wLongitude} + 2160000.0f);
    wLongitude = static_cast<float>(double{wLongitude} / 100.0f);
    const float aCosine = static_cast<float>(std::cos(double{aLatitude} / 60.0f * 0.0174532925f));
    aLongitude = static_cast<float>(double{aLongitude} / 100.0f);
    const float north = static_cast<float>(double{wLatitude} - aLatitude);
    const double unrounded = double{wLongitude} - aLongitude;
    float difference = static_cast<float>(unrounded);
    // The first test reads the difference before it is rounded to float. Past half a turn either
    // way the difference is folded: -12000 becomes 21600 - 12000 = 9600, and 12000 becomes 21600 -
    // 12000 = 9600.
    if (unrounded < -10800.0f) difference = static_cast<float>(21600.0f + double{difference});
    if (difference > 10800.0f) difference = static_cast<float>(21600.0f - double{difference});
    // East is the longitude difference scaled by the mean of the two latitudes' cosines.
    const float east = static_cast<float>((double{wCosine} + aCosine) / 2.0f * difference);
    return {north, east, wLongitude, aLongitude};
}

ReferenceRow ReferenceWaypointRow(int32_t waypointLatitude, int32_t waypointLongitude) {
    float wLatitude = static_cast<float>(waypointLatitude);
    float wLongitude = static_cast<float>(waypointLongitude);
    wLatitude = static_cast<float>(double{wLatitude} / 60.0f / MetresPerArcSecond);
    wLongitude = static_cast<float>(double{wLongitude} / 0.6 / 3314.01797530864);
    const float wCosine = static_cast<float>(std::cos(double{wLatitude} / 60.0f * 0.0174532925f));
    if (wLongitude < 0.0f) wLongitude = static_cast<float>(double{wLongitude} + 2160000.0f);
    wLongitude = static_cast<float>(double{wLongitude} / 100.0f);
    return {wLatitude, wLongitude, wCosine};
}

float ReferenceDistance(const ReferenceOffset& offset) {
    return static_cast<float>(std::sqrt(double{offset.north} * offset.north + double{offset.east} * offset.east));
}

std::string ReferenceDistanceText(float distance) {
    char text[64];
    // The test is made in double against 9.95. Below it, 3.25 gives floor(32.5 + 0.5) = 33 tenths
    // and "  3.3 NM". Both %3d and %5d make an 8-character text, and substr cuts any longer one.
    if (distance < 9.95) {
        // distance * 10 is exact in double, so the floor of it plus a half rounds the float's own
        // value to tenths, a tie upward.
        const int tenths = static_cast<int>(std::floor(double{distance} * 10.0 + 0.5));
        std::snprintf(text, sizeof text, "%3d.%d NM", tenths / 10, tenths % 10);
    } else {
        std::snprintf(text, sizeof text, "%5d NM", TruncateToInt32(distance));
    }
    return std::string(text).substr(0, 8);
}

int16_t ReferenceBearing(int32_t waypointLongitude, const ReferenceOffset& offset, double heading) {
    float east = offset.east;
    if (waypointLongitude < 0) {
        const int64_t apart = TruncateToInt32(double{offset.waypointLongitude} - offset.aircraftLongitude);
        // For a west waypoint whose longitude lies more than half a turn from the aircraft's,
        // counted in whole arc-minutes after truncation, the east component changes sign.
        if (std::llabs(apart) > 10800) east = -east;
    }
    const double y = offset.north, x = east;
    const double angle = std::atan2(y, x);
    // atan2 measures counter-clockwise from east, so 90 minus it in degrees is the bearing
    // clockwise from north: north 1, east 0 gives 0 minus the heading.
    const double bearing = 90.0 - angle * 57.2957795130823 - heading;
    int16_t degrees = static_cast<int16_t>(TruncateToInt32(bearing));
    // Only one 360 is added, so a truncated bearing below -360 stays negative.
    if (degrees < 0) degrees = static_cast<int16_t>(degrees + 360);
    return degrees;
}
