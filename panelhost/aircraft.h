// The window's simple aircraft: a position flown along its heading over a flat earth at its
// ground speed, enough for the distance to count down and the needle to swing as in flight.
// Reads and writes: only the Aircraft record it is given.
#pragma once

struct Aircraft {
    double latitude;      // degrees north, kept within +-89.9 (the flat step has no pole)
    double longitude;     // degrees east, -180 up to 180
    double heading;       // degrees true, 0 up to 360
    double groundSpeed;   // knots
};

// Flies the aircraft for that many seconds: one nautical mile is one minute of latitude, and of
// longitude one minute times the cosine of the latitude.
void Fly(Aircraft& aircraft, double seconds);

// Turns by that many degrees (right positive); the heading stays within 0 up to 360.
void Turn(Aircraft& aircraft, double degrees);

// Changes the ground speed by that many knots, kept within 0 to 999.
void ChangeSpeed(Aircraft& aircraft, double knots);
