#!/usr/bin/env python3
"""Checks README.TXT's long-leg example, as the release package carries it, against the shipped
gauge: builds and unpacks the zip (make_dist.py), places the aircraft at the example's first
airport (its position in the package's AIRPORTS.CSV, which check_airport_list.py holds to the
gauge's tables) with the heading it names, selects the second with the waypoint buttons through
the tests' own loader (loaded_demo; loaded_gauge.py), and reads the needle and the distance off the
face. They must be the example's "gauge shows" figures; its great-circle course and distance must
be those of a sphere on which a minute of arc is a nautical mile, between the same two positions,
rounded to whole degrees and miles; and its differences must be those of the figures.
The loaded demo runs under --emulator's EMULATOR, or without the option under the one its tree
was configured with (CMakeCache.txt beside it), as check_airport_list.py's does.
Reads: loaded_demo and quorin.gau, as given; what make_dist.py reads under ROOT. Writes: a zip and
a script in temporary folders.
Usage: check_long_leg.py LOADED_DEMO QUORIN_GAU ROOT [--emulator=EMULATOR]"""
import csv
import io
import math
import re
import sys

from loaded_gauge import command_line, run_script
from unpacked import unpacked

WHO = "check_long_leg"
LATITUDE_UNITS_PER_DEGREE = 30.8695987654321 * 3600
LONGITUDE_UNITS_PER_DEGREE = 2**32 / 360

# The example as README.TXT words it, its lines joined.
SETTING = re.compile(r"\bat (?P<from>[^()]{1,30}?) \(WP (?P<from_wp>\d+)\) with the nose due north \(heading 0\) "
                     r"and (?P<to>[^()]{1,30}?) \(WP (?P<to_wp>\d+)\) selected")
SHOWN = re.compile(r"the gauge shows, flat earth: needle (\d+) degrees (\d+) NM")
GREAT_CIRCLE = re.compile(r"the great circle: course (\d+) degrees (\d+) NM")
DIFFERENCE = re.compile(r"The needle points (\d+) degrees (left|right) of the great-circle course, and the "
                        r"distance reads (\d+) NM (more|less) than the great circle's")
READOUT = re.compile(r"^\[\d+\] refresh +.*\bWP +(\d+) +(\d+) NM +(\d+)  ")

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)
    return condition


def great_circle(start, end):
    """(initial course in degrees, distance in arc-minutes) from start to end, (latitude, longitude)
    in degrees, on a sphere."""
    (φ1, λ1), (φ2, λ2) = [(math.radians(a), math.radians(b)) for a, b in (start, end)]
    Δλ = λ2 - λ1
    angle = 2 * math.asin(math.sqrt(math.sin((φ2 - φ1) / 2) ** 2 + math.cos(φ1) * math.cos(φ2) * math.sin(Δλ / 2) ** 2))
    course = math.atan2(math.sin(Δλ) * math.cos(φ2), math.cos(φ1) * math.sin(φ2) - math.sin(φ1) * math.cos(φ2) * math.cos(Δλ))
    return math.degrees(course) % 360, math.degrees(angle) * 60


def main():
    emulator, loaded_demo, gauge, root = command_line(sys.argv[1:], __doc__.splitlines()[-1], WHO)
    files = unpacked(gauge, root)
    readme = " ".join(files["README.TXT"].decode("ascii").split())
    setting, shown, circle, difference = (p.search(readme) for p in (SETTING, SHOWN, GREAT_CIRCLE, DIFFERENCE))
    if not expect(setting and shown and circle and difference,
                  "README.TXT: no long-leg example in the words this check reads"):
        return report()
    rows = {r["WP"]: r for r in csv.DictReader(io.StringIO(files["AIRPORTS.CSV"].decode("ascii")))}
    start, end = rows.get(setting["from_wp"]), rows.get(setting["to_wp"])
    if not expect(start and end, f"README.TXT: WP {setting['from_wp']} or {setting['to_wp']} is no waypoint"):
        return report()
    for said, row in ((setting["from"], start), (setting["to"], end)):
        expect(said == row["NAME"], f"README.TXT: WP {row['WP']} is {row['NAME']!r}, not {said!r}")

    at = [(int(r["LATITUDE_UNITS"]) / LATITUDE_UNITS_PER_DEGREE, int(r["LONGITUDE_UNITS"]) / LONGITUDE_UNITS_PER_DEGREE)
          for r in (start, end)]
    steps = int(end["WP"]) - 1   # from WP 1, where the gauge starts
    lines = run_script(emulator, loaded_demo, gauge, [f"at {at[0][0]!r} {at[0][1]!r}", "heading 0", "click power",
                                                      f"click fwd10 {steps // 10}", f"click fwd1 {steps % 10}",
                                                      "refresh"], WHO)
    readouts = [m for m in map(READOUT.match, lines) if m]
    if not expect(readouts, f"the gauge showed no waypoint and distance: {lines[-3:]}"):
        return report()
    wp, distance, needle = (int(v) for v in readouts[-1].groups())
    expect(wp == int(end["WP"]), f"the gauge shows WP {wp}, not WP {end['WP']}")
    said_needle, said_distance = int(shown[1]), int(shown[2])
    expect((said_needle, said_distance) == (needle, distance),
           f"README.TXT: the gauge shows needle {said_needle} degrees and {said_distance} NM, "
           f"the loaded gauge shows {needle} degrees and {distance} NM")

    course, miles = great_circle(*at)
    said_course, said_miles = int(circle[1]), int(circle[2])
    expect((said_course, said_miles) == (round(course), round(miles)),
           f"README.TXT: the great circle {said_course} degrees and {said_miles} NM, "
           f"it is {round(course)} degrees and {round(miles)} NM")
    turn = (said_needle - said_course + 180) % 360 - 180   # the needle from the course, right positive
    off = (int(difference[1]) * (1 if difference[2] == "right" else -1),
           int(difference[3]) * (1 if difference[4] == "more" else -1))
    expect(off == (turn, said_distance - said_miles), f"README.TXT: the differences {off} are not those of its "
           f"figures, {(turn, said_distance - said_miles)}")
    return report(f"README.TXT's long leg, WP {start['WP']} to WP {end['WP']}, is the gauge's: needle "
                  f"{needle} degrees and {distance} NM against the great circle's {round(course)} degrees "
                  f"and {round(miles)} NM")


def report(success=""):
    for failure in failures:
        print(f"{WHO}: {failure}")
    if failures:
        return 1
    print(f"{WHO}: {success}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
