#!/usr/bin/env python3
"""Checks the pilot's airport list and database, as the release package carries them, against the
shipped gauge itself: builds the zip (make_dist.py) and unpacks it, loads quorin.gau through the
tests' own loader (loaded_demo, a 32-bit program; loaded_gauge.py) and reads every waypoint off its
face, stepping one forward from WP 1 to WP 3775, then walks the regions and states or countries
with R> and S> as the list's headings tell a pilot to. Every airport line of the files AIRPORTS.TXT
names must show what the face shows (WP number, name, and the region and state or country of its
heading) and what AIRPORTS.CSV says of it (identifier, city); every heading must name the
waypoints and the S> and <S presses that reach its state or country. Every row of AIRPORTS.CSV
must show what the face shows (WP number, region, state or country, name), and its positions must
be the ones quorin.gau holds: its longitude units the module's longitude table, byte for byte,
and its latitude and longitude units, worked out as the module works them out
(tools/generate_waypoint_rows.py), the module's table of rows. A table changed without
regenerating the database fails here, by waypoint.
The loaded demo runs under --emulator's EMULATOR (the i386 tree's CMAKE_CROSSCOMPILING_EMULATOR, as
CTest passes it; empty where the kernel runs 32-bit programs), or without the option under the one
its tree was configured with (CMakeCache.txt beside it).
Reads: loaded_demo and quorin.gau, as given; what make_dist.py reads under ROOT; the tree's
CMakeCache.txt without --emulator. Writes: a zip and a script in temporary folders.
Usage: check_airport_list.py LOADED_DEMO QUORIN_GAU ROOT [--emulator=EMULATOR]"""
import csv
import io
import os
import re
import struct
import sys

from loaded_gauge import command_line, run_script
from unpacked import unpacked

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from generate_waypoint_rows import row as waypoint_row  # noqa: E402

WHO = "check_airport_list"
WAYPOINT_COUNT = 3775
REGION_COUNT = 16
GROUP_COUNT = 172
LATITUDE_UNITS_PER_DEGREE = 30.8695987654321 * 3600
LONGITUDE_UNITS_PER_DEGREE = 2**32 / 360

INDEX_FILE = re.compile(r"^  (AIRPORTS\\\S+)\s+(.{1,8}?)\s+(\d+) to (\d+)$")
REGION_TITLE = re.compile(r"^(.{1,8}): region (\d+) of (\d+), WP (\d+) to (\d+)$")
GROUP_TITLE = re.compile(r"^(.{1,8}) / (.{1,14}): WP (\d+)(?: to (\d+))?; (?:no S>|S> (\d+) or <S (\d+) times?) after R>$")
AIRPORT = re.compile(r"^WP ([ \d]{4})  (.{14})  (.{8}) +\+(\d+)(?:  (.*))?$")
READOUT = re.compile(r'^\[\d+\] dump  "([^"]*)" "[^"]*" "([^"]*)" "([^"]*)" "([^"]*)"$')

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)
    return condition


def text(files, name):
    return files.get(name, b"").decode("ascii", "replace").replace("\r\n", "\n")


def read_index(files):
    """The region files AIRPORTS.TXT names, in its order, each that the zip lacks noted."""
    names = [m[1].replace("\\", "/") for m in map(INDEX_FILE.match, text(files, "AIRPORTS.TXT").splitlines()) if m]
    for name in names:
        expect(name in files, f"AIRPORTS.TXT names {name}, which the zip does not hold")
    return [name for name in names if name in files]


def read_list(files, names):
    """The list's region headings and groups, each group with its heading's claims and its airport lines."""
    regions, groups = [], []
    for name in names:
        where = name.replace("/", "\\")
        for number, line in enumerate(text(files, name).splitlines(), 1):
            if m := REGION_TITLE.match(line):
                regions.append({"line": f"{where} line {number}", "label": m[1], "number": int(m[2]),
                                "of": int(m[3]), "first": int(m[4]), "last": int(m[5])})
            elif m := GROUP_TITLE.match(line):
                groups.append({"line": f"{where} line {number}", "region": m[1], "label": m[2],
                               "first": int(m[3]), "last": int(m[4] or m[3]), "presses": int(m[5] or 0),
                               "back": int(m[6] or 0), "airports": []})
                expect(regions and regions[-1]["label"] == m[1], f"{where} line {number}: a heading of "
                       f"{m[1]} in the file of {regions[-1]['label'] if regions else 'no region'}")
            elif m := AIRPORT.match(line):
                if expect(groups, f"{where} line {number}: an airport before any heading"):
                    groups[-1]["airports"].append({"line": f"{where} line {number}", "wp": int(m[1]),
                                                   "name": m[2], "ident": m[3].rstrip(), "offset": int(m[4]),
                                                   "city": m[5] or ""})
            elif re.match(r"^WP +\d", line):
                expect(False, f"{where} line {number}: not an airport line: {line!r}")
    return regions, groups


def read_database(files):
    rows = list(csv.DictReader(io.StringIO(text(files, "AIRPORTS.CSV"))))
    expect([r.get("WP") for r in rows] == [str(n) for n in range(1, WAYPOINT_COUNT + 1)],
           f"AIRPORTS.CSV: its rows are not WP 1 to {WAYPOINT_COUNT} in order, once each")
    return rows


def check_positions(rows, gauge):
    """The database's positions against the tables quorin.gau holds, by waypoint."""
    module = open(gauge, "rb").read()
    try:
        units = [(int(r["LATITUDE_UNITS"]), int(r["LONGITUDE_UNITS"])) for r in rows]
    except (KeyError, ValueError) as error:
        return expect(False, f"AIRPORTS.CSV: a position in units is not a number: {error}")
    for r, (latitude, longitude) in zip(rows, units):
        shown = (r["LATITUDE"], r["LONGITUDE"])
        exact = (f"{latitude / LATITUDE_UNITS_PER_DEGREE:.6f}", f"{longitude / LONGITUDE_UNITS_PER_DEGREE:.6f}")
        expect(shown == exact, f"AIRPORTS.CSV WP {r['WP']}: degrees {shown}, its units make {exact}")
    units.append((0, 0))  # the tables' last row, the equator at the prime meridian
    tables = {"longitude table": [struct.pack("<i", lon) for _, lon in units],
              "table of rows": [struct.pack("<3f", *waypoint_row(lat, lon)) for lat, lon in units]}
    for table, packed in tables.items():
        size = len(packed[0])
        # The table found by its first rows or, those being wrong, by its last ones.
        head, tail = module.find(b"".join(packed[:8])), module.find(b"".join(packed[-8:]))
        start = head if head >= 0 else tail - size * (len(packed) - 8) if tail >= 0 else -1
        if not expect(start >= 0, f"AIRPORTS.CSV: quorin.gau holds no {table} with its first or last positions"):
            continue
        held = [module[start + size * n: start + size * (n + 1)] for n in range(len(packed))]
        wrong = [n + 1 for n in range(len(units) - 1) if held[n] != packed[n]]
        expect(not wrong, f"AIRPORTS.CSV: the positions of WP {wrong[:10]} are not those of quorin.gau's {table}")


def walk_faces(emulator, loaded_demo, gauge, groups):
    """The faces, each its texts (name, region, number, state or country): every waypoint, stepping
    one forward from power-on at WP 1; then one more step wraps to WP 1 in the first region, and
    each region's states or countries are walked with S> after an R> (the gauge's start counts as
    being at the first region). Then each state or country but a region's first is reached with <S
    the heading's number of times, after an R> and an <R that land on its region's first.
    Returns (faces, the S> walk as (group, presses), the groups of the <S walk)."""
    commands = ["click power", "refresh"] + ["click fwd1", "refresh"] * (WAYPOINT_COUNT - 1) + ["click fwd1"]
    walk = []
    for number, g in enumerate(groups):
        new_region = number == 0 or g["region"] != groups[number - 1]["region"]
        presses = 0 if new_region else walk[-1][1] + 1
        if number > 0:
            commands.append("click region+" if new_region else "click group+")
        commands.append("refresh")
        walk.append((g, presses))
    back_walk = []  # the S> walk ends in the last region; R> leads on to the first
    for g, presses in walk:
        if presses == 0:
            commands.append("click region+")
        else:
            commands += ["click region+", "click region-", f"click group- {g['back']}", "refresh"]
            back_walk.append(g)
    script = [line for c in commands for line in ([c, "dump"] if c == "refresh" else [c])]
    faces = [{"name": m[1], "region": m[2], "wp": m[3], "label": m[4]}
             for m in map(READOUT.match, run_script(emulator, loaded_demo, gauge, script, WHO)) if m]
    return faces, walk, back_walk


def main():
    emulator, loaded_demo, gauge, root = command_line(sys.argv[1:], __doc__.splitlines()[-1], WHO)
    files = unpacked(gauge, root)
    names = read_index(files)
    expect(len(names) == REGION_COUNT, f"AIRPORTS.TXT names {len(names)} region files, expected {REGION_COUNT}")
    regions, groups = read_list(files, names)
    airports = [a for g in groups for a in g["airports"]]
    rows = read_database(files)
    expect(len(regions) == REGION_COUNT, f"{len(regions)} region headings, expected {REGION_COUNT}")
    expect(len(groups) == GROUP_COUNT, f"{len(groups)} state or country headings, expected {GROUP_COUNT}")
    expect([a["wp"] for a in airports] == list(range(1, WAYPOINT_COUNT + 1)),
           f"the airport lines are not WP 1 to {WAYPOINT_COUNT} in order, once each")
    check_positions(rows, gauge)

    faces, walk, back_walk = walk_faces(emulator, loaded_demo, gauge, groups)
    expected = WAYPOINT_COUNT + len(groups) + len(back_walk)
    if not expect(len(faces) == expected, f"{len(faces)} faces read from the gauge, expected {expected}"):
        return report()

    by_wp = {r["WP"]: r for r in rows}
    for r, face in zip(rows, faces):
        shown = (face["wp"], face["region"].rstrip(), face["label"].rstrip(), face["name"])
        listed = (f"WP {int(r['WP']):4d}", r["REGION"], r["STATE_OR_COUNTRY"], r["NAME"])
        expect(shown == listed, f"AIRPORTS.CSV: lists {listed}, the gauge shows {shown}")
    for g in groups:
        for a in g["airports"]:
            face = faces[a["wp"] - 1] if 1 <= a["wp"] <= WAYPOINT_COUNT else {}
            shown = (face.get("wp"), face.get("region"), face.get("label"), face.get("name", "").ljust(14))
            listed = (f"WP {a['wp']:4d}", g["region"].ljust(8), g["label"].ljust(14), a["name"])
            expect(shown == listed, f"{a['line']}: lists {listed}, the gauge shows {shown}")
            row = by_wp.get(str(a["wp"]), {})
            expect((a["ident"], a["city"]) == (row.get("IDENT"), row.get("CITY")),
                   f"{a['line']}: lists {a['ident']!r} in {a['city']!r}, AIRPORTS.CSV says "
                   f"{row.get('IDENT')!r} in {row.get('CITY')!r}")

    for (g, presses), face in zip(walk, faces[WAYPOINT_COUNT:]):
        where = f"{g['line']}: {g['region']} / {g['label']}"
        expect(g["presses"] == presses, f"{where}: says S> {g['presses']} times, it takes {presses}")
        shown = (face["wp"], face["region"].rstrip(), face["label"].rstrip())
        expect(shown == (f"WP {g['first']:4d}", g["region"], g["label"]),
               f"{where}: R> and S> {presses} times show {shown}, not WP {g['first']} there")
        wps = [a["wp"] for a in g["airports"]]
        expect(wps == list(range(g["first"], g["last"] + 1)), f"{where}: heading WP {g['first']} to "
               f"{g['last']}, lines WP {wps[:1]} to {wps[-1:]}")
        expect(all(a["offset"] == a["wp"] - g["first"] for a in g["airports"]), f"{where}: a +N is not its place")

    for g, face in zip(back_walk, faces[WAYPOINT_COUNT + len(groups):]):
        shown = (face["wp"], face["region"].rstrip(), face["label"].rstrip())
        expect(shown == (f"WP {g['first']:4d}", g["region"], g["label"]),
               f"{g['line']}: {g['region']} / {g['label']}: R> and <S {g['back']} times show {shown}, "
               f"not WP {g['first']} there")

    for r in regions:
        inside = [g for g in groups if g["region"] == r["label"]]
        expect(r["of"] == REGION_COUNT and inside and r["first"] == inside[0]["first"] and
               r["last"] == inside[-1]["last"], f"{r['line']}: region {r['label']} heading disagrees with its groups")
    return report()


def report():
    for failure in failures[:40]:
        print(f"{WHO}: {failure}")
    if failures:
        print(f"{WHO}: {len(failures)} disagreements between the package's airport list or database and the "
              "gauge; re-run tools/airports/generate.py after changing the tables")
        return 1
    print(f"{WHO}: AIRPORTS.CSV and the list AIRPORTS.TXT names show what the gauge shows for all "
          f"{WAYPOINT_COUNT} waypoints, the positions are the gauge's, and the list's {GROUP_COUNT} headings' "
          "R>, S> and <S presses reach their states and countries")
    return 0


if __name__ == "__main__":
    sys.exit(main())
