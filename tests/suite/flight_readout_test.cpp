// make demo's readout lines: the aircraft in degrees and hemispheres from the host's variables,
// the face as a pilot reads it, the needle's bearing from 0 to 359.
// Reads and writes: local FlightReadout records only.
#include <gtest/gtest.h>

#include "panelhost/flight_readout.h"
#include "stand_in_host/aircraft_variables.h"

namespace {

// Builds a step-1 readout for a command that moved the aircraft. Latitude and longitude go in as
// host variables built by LatitudeVariable and LongitudeVariable, not as degrees.
FlightReadout At(const char* command, double north, double east, double heading) {
    FlightReadout readout;
    readout.step = 1;
    readout.command = command;
    readout.latitudeVariable = LatitudeVariable(north);
    readout.longitudeVariable = LongitudeVariable(east);
    readout.heading = heading;
    return readout;
}

// Builds a refresh readout with fixed texts that keep their padding, such as 'WASHINGTON    ' and
// 'WP  215'. When switchedOff is set, every element is marked hidden.
FlightReadout Face(int step, double bearing, bool switchedOff = false) {
    FlightReadout readout;
    readout.step = step;
    readout.command = "refresh";
    const char* texts[5] = {"Seattle-Tacoma", "  0.0 NM", "NORAM NW", "WP  215", "WASHINGTON    "};
    for (int i = 0; i < 5; ++i) readout.texts[i] = texts[i];
    for (bool& hidden : readout.hidden) hidden = switchedOff;
    readout.bearing = bearing;
    return readout;
}

// A switched-on face at step 10 under a snapshot command, used to test how the command column
// shows a path.
FlightReadout Snapshot(const char* command) {
    FlightReadout readout = Face(10, 284);
    readout.command = command;
    return readout;
}

TEST(FlightReadout, LinesAsAPilotReadsThem) {
    // The two Face(2, 0) copies become the blank case and the no-face case below.
    FlightReadout needleHidden = Face(7, 10), nameHidden = Face(7, 10), blank = Face(2, 0), notInstalled = Face(2, 0);
    // hidden[0] is the needle, which then shows '-' in the needle column. hidden[1] is the airport
    // name, which shows as '-' padded to the name's width.
    needleHidden.hidden[0] = true;
    nameHidden.hidden[1] = true;
    // Texts made only of spaces count as nothing written yet.
    for (std::string& text : blank.texts) text = "   ";
    notInstalled.faceInstalled = false;
    FlightReadout load = Face(0, 0);
    load.command = "load quorin.gau";
    // The load readout has empty texts, so its line reads as not refreshed yet.
    for (std::string& text : load.texts) text.clear();
    // Each expected line is compared whole, columns and padding included. A bearing of -38 shows
    // as 322, that is -38 + 360. 180.0001 east shows as 179.9999 W. A command longer than its
    // column is followed by two spaces. A snapshot shows only the last part of its path. Only the
    // load line is preceded by the legend. Padding in the texts is dropped, so 'WP  215' shows as
    // 'WP 215'.
    const struct {
        const char* name;
        FlightReadout readout;
        const char* line;
    } cases[] = {
        {"Seattle-Tacoma, north and west", At("at 47.449 -122.309", 47.449, -122.309, 0),
         "[1] at 47.449 -122.309            aircraft 47.4490 N 122.3090 W, heading 0"},
        {"south and east, a fractional heading", At("heading 12.5", -33.9461, 151.1772, 12.5),
         "[1] heading 12.5                  aircraft 33.9461 S 151.1772 E, heading 12.5"},
        {"just west of the antimeridian", At("at 0 179.9999", 0, 179.9999, 359),
         "[1] at 0 179.9999                 aircraft 0.0000 N 179.9999 E, heading 359"},
        {"just east of it, as a longitude above 180", At("at 0 180.0001", 0, 180.0001, 0),
         "[1] at 0 180.0001                 aircraft 0.0000 N 179.9999 W, heading 0"},
        {"a long command keeps two spaces", At("at 47.44900000001 -122.30900000001", 47.449, -122.309, 0),
         "[1] at 47.44900000001 -122.30900000001  aircraft 47.4490 N 122.3090 W, heading 0"},
        {"switched on, the texts without their padding", Face(10, 284),
         "[10] refresh                      Seattle-Tacoma WP 215    0.0 NM    284  NORAM NW, WASHINGTON"},
        {"a negative bearing turned into 0 to 359", Face(13, -38),
         "[13] refresh                      Seattle-Tacoma WP 215    0.0 NM    322  NORAM NW, WASHINGTON"},
        {"switched off", Face(3, -17, true), "[3] refresh                       screen dark (switched off)"},
        {"the needle hidden alone", needleHidden,
         "[7] refresh                       Seattle-Tacoma WP 215    0.0 NM      -  NORAM NW, WASHINGTON"},
        {"a text hidden alone", nameHidden,
         "[7] refresh                       -              WP 215    0.0 NM     10  NORAM NW, WASHINGTON"},
        {"a snapshot by its file's name", Snapshot("snapshot demo-frames/03-seattle-tacoma"),
         "[10] snapshot 03-seattle-tacoma   Seattle-Tacoma WP 215    0.0 NM    284  NORAM NW, WASHINGTON"},
        {"a snapshot in the current folder", Snapshot("snapshot 03-seattle-tacoma"),
         "[10] snapshot 03-seattle-tacoma   Seattle-Tacoma WP 215    0.0 NM    284  NORAM NW, WASHINGTON"},
        {"nothing written yet", blank, "[2] refresh                       screen blank (not refreshed yet)"},
        {"no element list", notInstalled, "[2] refresh                       no face installed"},
        {"the load, after the legend", load,
         "step command                      airport        number  distance needle  region, state or country\n"
         "[0] load quorin.gau               screen blank (not refreshed yet)"},
    };
    for (const auto& c : cases) EXPECT_EQ(FlightLine(c.readout), c.line) << c.name;
}

}  // namespace
