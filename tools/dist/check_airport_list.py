#!/usr/bin/env python3
"""Checks the pilot's AIRPORTS.TXT against the shipped gauge itself: loads quorin.gau through the
tests' own loader (loaded_demo, a 32-bit program) and reads every waypoint off its face,
stepping one forward from WP 1 to WP 3775, then walks the regions and states or countries with
R> and S> as the list's headings tell a pilot to. Every line must show what the face shows (WP
number, region, state or country, name), and every heading must name the waypoints and the S>
and <S presses that reach its state or country. A table changed without regenerating the list fails
here, by waypoint.
The loaded demo runs under --emulator's EMULATOR (the i386 tree's CMAKE_CROSSCOMPILING_EMULATOR, as
CTest passes it; empty where the kernel runs 32-bit programs), or without the option under the one
its tree was configured with (CMakeCache.txt beside it).
Reads: loaded_demo, quorin.gau and AIRPORTS.TXT, as given; the tree's CMakeCache.txt without
--emulator. Writes: a temporary script file.
Usage: check_airport_list.py LOADED_DEMO QUORIN_GAU AIRPORTS_TXT [--emulator=EMULATOR]"""
import os
import re
import subprocess
import sys
import tempfile

WAYPOINT_COUNT = 3775
REGION_COUNT = 16
GROUP_COUNT = 172

REGION_TITLE = re.compile(r"^(.{1,8}): region (\d+) of (\d+), WP (\d+) to (\d+)$")
GROUP_TITLE = re.compile(r"^(.{1,8}) / (.{1,14}): WP (\d+)(?: to (\d+))?; (?:no S>|S> (\d+) or <S (\d+) times?) after R>$")
AIRPORT = re.compile(r"^  WP ([ \d]{4})  (.{8})  (.{14})  (.{14})  (\S+) *  \+(\d+)$")
READOUT = re.compile(r'^\[\d+\] dump  "([^"]*)" "[^"]*" "([^"]*)" "([^"]*)" "([^"]*)"$')

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)
    return condition


def read_list(path):
    """The list's groups, each with its heading's claims and its airport lines."""
    regions, groups = [], []
    for number, line in enumerate(open(path, encoding="ascii").read().splitlines(), 1):
        if m := REGION_TITLE.match(line):
            regions.append({"line": number, "label": m[1], "number": int(m[2]), "of": int(m[3]),
                            "first": int(m[4]), "last": int(m[5])})
        elif m := GROUP_TITLE.match(line):
            groups.append({"line": number, "region": m[1], "label": m[2], "first": int(m[3]),
                           "last": int(m[4] or m[3]), "presses": int(m[5] or 0), "back": int(m[6] or 0),
                           "airports": []})
        elif m := AIRPORT.match(line):
            if expect(groups, f"line {number}: an airport before any heading"):
                groups[-1]["airports"].append({"line": number, "wp": int(m[1]), "region": m[2],
                                               "label": m[3], "name": m[4], "offset": int(m[6])})
        elif re.match(r"^  WP +\d", line):
            expect(False, f"line {number}: not an airport line: {line!r}")
    return regions, groups


def tree_emulator(loaded_demo):
    """The emulator the loaded demo's tree was configured with ('' where the kernel runs it)."""
    cache = os.path.join(os.path.dirname(os.path.abspath(loaded_demo)), "CMakeCache.txt")
    try:
        with open(cache) as file:
            for line in file:
                if m := re.match(r"CMAKE_CROSSCOMPILING_EMULATOR:\w+=(.*)$", line):
                    return m[1]
    except OSError:
        pass
    sys.exit(f"check_airport_list: {cache} names no CMAKE_CROSSCOMPILING_EMULATOR; give --emulator=")


def run_gauge(emulator, loaded_demo, gauge, commands):
    """The face's texts (name, region, number, state or country) after each refresh, in order."""
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "walk.txt")
        with open(script, "w") as file:
            file.write("".join(c + ("\ndump\n" if c == "refresh" else "\n") for c in commands))
        try:
            run = subprocess.run(([emulator] if emulator else []) + [loaded_demo, gauge, "--script", script],
                                 capture_output=True, text=True)
        except OSError as error:
            sys.exit(f"check_airport_list: loaded_demo did not start: {error}")
    if run.returncode != 0:
        sys.exit(f"check_airport_list: loaded_demo failed ({run.returncode}): {run.stderr.strip()}")
    return [{"name": m[1], "region": m[2], "wp": m[3], "label": m[4]}
            for m in map(READOUT.match, run.stdout.splitlines()) if m]


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith("--emulator=")]
    emulators = [a.removeprefix("--emulator=") for a in sys.argv[1:] if a.startswith("--emulator=")]
    if len(arguments) != 3 or len(emulators) > 1:
        sys.exit(__doc__.splitlines()[-1])
    loaded_demo, gauge, listing = arguments
    emulator = emulators[0] if emulators else tree_emulator(loaded_demo)
    regions, groups = read_list(listing)
    airports = [a for g in groups for a in g["airports"]]
    expect(len(regions) == REGION_COUNT, f"{len(regions)} region headings, expected {REGION_COUNT}")
    expect(len(groups) == GROUP_COUNT, f"{len(groups)} state or country headings, expected {GROUP_COUNT}")
    expect([a["wp"] for a in airports] == list(range(1, WAYPOINT_COUNT + 1)),
           f"the airport lines are not WP 1 to {WAYPOINT_COUNT} in order, once each")

    # Every waypoint, stepping one forward from power-on at WP 1; then one more step wraps to
    # WP 1 in the first region, and each region's states or countries are walked with S> after
    # an R> (the gauge's start counts as being at the first region). Then each state or country
    # but a region's first is reached with <S the heading's number of times, after an R> and an
    # <R that land on its region's first.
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
    faces = run_gauge(emulator, loaded_demo, gauge, commands)
    expected = WAYPOINT_COUNT + len(groups) + len(back_walk)
    if not expect(len(faces) == expected, f"{len(faces)} faces read from the gauge, expected {expected}"):
        return report()

    for a, face in zip(airports, faces):
        shown = (face["wp"], face["region"], face["label"], face["name"].ljust(14))
        listed = (f"WP {a['wp']:4d}", a["region"], a["label"], a["name"])
        expect(shown == listed, f"line {a['line']}: lists {listed}, the gauge shows {shown}")

    for (g, presses), face in zip(walk, faces[WAYPOINT_COUNT:]):
        where = f"line {g['line']}: {g['region']} / {g['label']}"
        expect(g["presses"] == presses, f"{where}: says S> {g['presses']} times, it takes {presses}")
        shown = (face["wp"], face["region"].rstrip(), face["label"].rstrip())
        expect(shown == (f"WP {g['first']:4d}", g["region"], g["label"]),
               f"{where}: R> and S> {presses} times show {shown}, not WP {g['first']} there")
        wps = [a["wp"] for a in g["airports"]]
        expect(wps == list(range(g["first"], g["last"] + 1)), f"{where}: heading WP {g['first']} to "
               f"{g['last']}, lines WP {wps[:1]} to {wps[-1:]}")
        expect(all(a["offset"] == a["wp"] - g["first"] for a in g["airports"]), f"{where}: a +N is not its place")
        expect(all(a["region"].rstrip() == g["region"] and a["label"].rstrip() == g["label"] for a in g["airports"]),
               f"{where}: a line of another state or country")

    for g, face in zip(back_walk, faces[WAYPOINT_COUNT + len(groups):]):
        shown = (face["wp"], face["region"].rstrip(), face["label"].rstrip())
        expect(shown == (f"WP {g['first']:4d}", g["region"], g["label"]),
               f"line {g['line']}: {g['region']} / {g['label']}: R> and <S {g['back']} times show {shown}, "
               f"not WP {g['first']} there")

    for r in regions:
        inside = [g for g in groups if g["region"] == r["label"]]
        expect(r["of"] == REGION_COUNT and inside and r["first"] == inside[0]["first"] and
               r["last"] == inside[-1]["last"], f"line {r['line']}: region {r['label']} heading disagrees with its groups")
    return report()


def report():
    for failure in failures[:40]:
        print(f"check_airport_list: {failure}")
    if failures:
        print(f"check_airport_list: {len(failures)} disagreements between AIRPORTS.TXT and the gauge; "
              "re-run tools/airports/generate.py after changing the tables")
        return 1
    print(f"check_airport_list: AIRPORTS.TXT shows what the gauge shows for all {WAYPOINT_COUNT} waypoints, "
          f"and its {GROUP_COUNT} headings' R>, S> and <S presses reach their states and countries")
    return 0


if __name__ == "__main__":
    sys.exit(main())
