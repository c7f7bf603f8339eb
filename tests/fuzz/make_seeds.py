#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs: small hand-made sessions that start a campaign where the
gauge and the parser do their work, instead of from nothing.

The gauge fuzzer reads actions, each a byte (its kind, modulo 8) and its operands:
  0 set an aircraft variable: which (0 latitude, 1 longitude, 2 heading), a little-endian double
  1 move it near the selected waypoint: which, a little-endian 16-bit step count
  2 write a host word: which field, where in it, eight bytes
  3 click a hot spot: which (0 power, 1 region-, 2 region+, 3 group-, 4 group+, 5 back1, 6 fwd1,
    7 fwd10, 8 back10)
  4 call one callback: which (0 the needle, 1 to 5 the texts)
  5 refresh the face
  6 call a gauge routine: which (0 query, 1 initialize, 2 update, 3 generate, 4 draw), a 32-bit argument
  7 set the host's x87 control word: which of fourteen
The commands fuzzer reads command-line words up to a NUL byte and a script's text after it.

Reads: nothing. Writes: tests/fuzz/seeds/gauge/*, tests/fuzz/seeds/commands/*.
Usage: tests/fuzz/make_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
METRES_PER_DEGREE = 3600 * 30.8695987654321
TURN = 2.0 ** 48


def aircraft(which, value):
    return bytes([0, which]) + struct.pack("<d", value)


def near(which, steps):
    return bytes([1, which]) + struct.pack("<h", steps)


def click(which, times=1):
    return bytes([3, which]) * times


REFRESH = bytes([5])

GAUGE = {
    # Power on at Seattle-Tacoma, heading 163, step through waypoints and regions.
    "session": aircraft(0, 47.449 * METRES_PER_DEGREE) + aircraft(1, (360 - 122.309) / 360 * TURN)
    + aircraft(2, 163.0) + click(0) + REFRESH + click(6, 3) + REFRESH + click(7) + click(2) + click(4)
    + REFRESH + click(8, 2) + click(5) + click(1) + click(3) + REFRESH,
    # At the selected waypoint, then a little off it: the one-decimal distances.
    "near": click(0) + near(0, 0) + near(1, 0) + REFRESH + near(0, 9) + REFRESH + near(0, 100)
    + near(1, 300) + REFRESH,
    # Wild host values and a host that leaves 24-bit precision or unmasked exceptions set.
    "wild": click(0) + aircraft(0, float("nan")) + REFRESH + aircraft(1, float("inf")) + aircraft(2, -1e300)
    + bytes([7, 0]) + REFRESH + bytes([7, 12]) + REFRESH + bytes([7, 13]) + click(6) + REFRESH,
    # The host's words written everywhere, the gauge routines called between refreshes.
    "host words": b"".join(bytes([2, field, 0]) + bytes(range(field, field + 8)) for field in range(0, 160, 7))
    + bytes([6, 3, 7, 0, 0, 0]) + bytes([6, 4, 0, 0, 0, 0]) + REFRESH,
    # The last waypoint and the wraps at both ends.
    "wraps": click(5) + REFRESH + click(6) + click(8) + click(7, 380) + REFRESH + click(3) + click(4, 30),
}

COMMANDS = {
    "session": b"at 47.449 -122.309 heading 163 click power refresh click fwd1 3 dump snapshot face.png",
    "hemispheres": b"at 47.449N 122.309W at 45.0224S 168.7428E heading 359.999 click 10,95 click region+ 2",
    "script": b"--watchdog 5 --script x\0\xef\xbb\xbfat 51.47 -0.46 # a comment\nheading 90\nclick back10 4\nrefresh\n",
    "window": b"--window --scale 8 --speed 999 click group- click group+ refresh",
    "refused": b"at 91 0 heading 360 click 1,2,3 snapshot .png unknown",
}


def write(folder, seeds):
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name.replace(" ", "-")), "wb") as out:
            out.write(data)


write(os.path.join(HERE, "seeds", "gauge"), GAUGE)
write(os.path.join(HERE, "seeds", "commands"), COMMANDS)
