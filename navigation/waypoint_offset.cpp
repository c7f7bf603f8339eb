// The flat-earth offset from the aircraft to a waypoint, in arc-minutes (one counts as a nautical mile).
// Reads: one row of WaypointRowTable, or of LatitudeTable and LongitudeTable, and the aircraft
// position handed in.
// Writes: nothing; returns the north and east offsets and the two longitudes in single precision,
// or what the offset needs of a waypoint's row alone (WaypointRowFrom).
// Every named quantity below is a float, rounded once when it is formed; the arithmetic that forms
// it runs in double from the floats and the constants, one division at a time, so the results are
// the same to the last bit on every machine that rounds as IEEE says. On the x87 that takes the
// module's control word, which the callbacks set (host/fpu_control.h), and Single's store.
#include "navigation/waypoint_offset.h"
#include "database/waypoint_database.h"
#include "host/position_units.h"
#include "navigation/ieee_arithmetic.h"

namespace {

// The precision each constant is stored in matters where it is not exact in single precision
// (the degree-to-radian factor is 0.01745329238474369 as a float); the others are kept in the
// precision they are stored in so that each step reads as it is defined.
constexpr float WaypointArcSecondsPerMinute = 60.0f;
constexpr double AircraftArcSecondsPerMinute = 60.0;
constexpr double ArcSecondsPerHundredth = 0.6;                   // of an arc-minute
constexpr double BinaryUnitsPerArcSecond = 3314.01797530864;     // 2^32 / 1,296,000
constexpr float ZeroLongitude = 0.0f;
constexpr float FullTurnHundredths = 2160000.0f;
constexpr float HundredthsPerArcMinute = 100.0f;
constexpr float HalfTurnArcMinutes = 10800.0f;
constexpr float FullTurnArcMinutes = 21600.0f;
constexpr float CosineCount = 2.0f;
constexpr float CosineArgumentMinutesPerDegree = 60.0f;
constexpr float RadiansPerDegree = 0.0174532925f;

}  // namespace

WaypointRow WaypointRowFrom(int32_t waypointLatitude, int32_t waypointLongitude) {
    // Table values: metres, and 2^32 to the turn (a table longitude can need rounding to 24 bits).
    float wLatitude = Single(waypointLatitude);
    float wLongitude = Single(waypointLongitude);

    // Latitude to arc-minutes north: by 60 first, then by the metres per arc-second.
    wLatitude = Single(static_cast<double>(wLatitude) / WaypointArcSecondsPerMinute / MetresPerArcSecond);

    // Longitude to hundredths of an arc-minute.
    wLongitude = Single(static_cast<double>(wLongitude) / ArcSecondsPerHundredth / BinaryUnitsPerArcSecond);

    // Cosine of the latitude: arc-minutes to degrees, to radians.
    const float wCosine = Single(
        Cosine(static_cast<double>(wLatitude) / CosineArgumentMinutesPerDegree * RadiansPerDegree));

    // The longitude from 0 up to a full turn, in arc-minutes.
    if (wLongitude < ZeroLongitude) wLongitude = Single(static_cast<double>(wLongitude) + FullTurnHundredths);
    wLongitude = Single(static_cast<double>(wLongitude) / HundredthsPerArcMinute);

    return WaypointRow{wLatitude, wLongitude, wCosine};
}

WaypointOffsetResult WaypointOffsetFromRow(const WaypointRow& waypoint, double aircraftLatitude,
                                           double aircraftLongitude) {
    const float wLatitude = waypoint.latitude;
    const float wLongitude = waypoint.longitude;
    const float wCosine = waypoint.cosine;

    // The aircraft's latitude to arc-minutes north, its longitude to hundredths of an arc-minute;
    // the host's longitude unit is 65536 times finer than the table's.
    const float aLatitude = Single(aircraftLatitude / AircraftArcSecondsPerMinute / MetresPerArcSecond);
    float aLongitude = Single(aircraftLongitude / HostLongitudePerTableUnit / ArcSecondsPerHundredth /
                              BinaryUnitsPerArcSecond);

    const float aCosine = Single(
        Cosine(static_cast<double>(aLatitude) / CosineArgumentMinutesPerDegree * RadiansPerDegree));
    // The aircraft longitude stays in whatever range the host delivers it.
    aLongitude = Single(static_cast<double>(aLongitude) / HundredthsPerArcMinute);

    const float north = Single(static_cast<double>(wLatitude) - aLatitude);

    // The short way round. The first test looks at the difference before it is rounded to single
    // (a difference a hair below -10,800 that rounds to -10,800 still gets the full turn added);
    // the second replacement turns the sign round, which the bearing sets right afterwards. The
    // module's word rounds the difference to double as it is made: no store is needed for that.
    const double exactDifference = static_cast<double>(wLongitude) - aLongitude;
    float difference = Single(exactDifference);
    if (exactDifference < -HalfTurnArcMinutes)
        difference = Single(static_cast<double>(difference) + FullTurnArcMinutes);
    if (difference > HalfTurnArcMinutes)
        difference = Single(static_cast<double>(FullTurnArcMinutes) - difference);

    // The mean of the two cosines, not the cosine of the mean latitude.
    const float east =
        Single((static_cast<double>(wCosine) + aCosine) / CosineCount * static_cast<double>(difference));

    return WaypointOffsetResult{north, east, wLongitude, aLongitude};
}

WaypointOffsetResult WaypointOffsetFrom(int32_t waypointLatitude, int32_t waypointLongitude,
                                        double aircraftLatitude, double aircraftLongitude) {
    return WaypointOffsetFromRow(WaypointRowFrom(waypointLatitude, waypointLongitude), aircraftLatitude,
                                 aircraftLongitude);
}
