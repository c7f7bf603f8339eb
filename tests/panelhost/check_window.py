#!/usr/bin/env python3
"""Checks one run of the panel window test.
Reads: the folder holding window.out (the host's readouts), opened.txt (its opening line) and
screen.xwd (the X display's screenshot). Writes: window.png, the window's client area cut from
the screenshot; one line per failed check; exit status 1 if any failed."""
import math
import re
import struct
import sys
import zlib
from pathlib import Path

from readouts import read_steps

folder = Path(sys.argv[1])
failures = []
FACE = (125, 109)
STATUS_HEIGHT = 36  # two status lines below the face


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def read_xwd(path):
    """A ZPixmap XWD file of 24 or 32 bits a pixel as rows of (r, g, b)."""
    data = path.read_bytes()
    fields = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, _, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, colours = fields[14:17], fields[19]
    assert pixmap_format == 2 and bits_per_pixel in (24, 32), f"unexpected XWD format {pixmap_format}/{bits_per_pixel}"
    start, size = header_size + 12 * colours, bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * size]
        pixels = (int.from_bytes(line[x:x + size], order) for x in range(0, len(line), size))
        rows.append([tuple((p & m) >> s for m, s in zip(masks, shifts)) for p in pixels])
    return rows


def write_png(path, rows):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                     chunk(b"IEND", b""))


# ---- the readouts: off at the start, on after the power click, one waypoint on after the step
steps = list(read_steps((folder / "window.out").read_text()).values())
opened = (folder / "opened.txt").read_text()
where = re.search(r"client area at screen (-?\d+),(-?\d+), scale (\d+)", opened)
buttons = dict((name, (int(x), int(y))) for name, x, y in re.findall(r"[ ,]([\w+-]+) (\d+),(\d+)", opened))
clicks = [s for s in steps if s["command"].startswith("window click")]
if check(where is not None, f"no client area in the opening line: {opened!r}") and \
        check(len(clicks) == 2, f"expected two window clicks in the readouts, saw {len(clicks)}"):
    power, step = clicks
    opening = next(s for s in steps if s["command"].startswith("window: opened"))
    check(opening.get("hidden", {}).get("name") == "1",
          f"the name is not hidden before the power click: {opening.get('hidden')}")
    check(power["command"].startswith("window click %d,%d" % buttons["power"]), f"first click: {power['command']}")
    check("routine called 1 time" in power["command"], f"the power click called no routine: {power['command']}")
    check(power.get("hidden", {}).get("name") == "0" and power["texts"].get("name", "").strip() != "",
          f"no airport name shown after the power click: {power['texts']}, hidden {power.get('hidden')}")
    check(step["command"].startswith("window click %d,%d" % buttons["fwd1"]), f"second click: {step['command']}")
    before, after = power["texts"].get("number"), step["texts"].get("number")
    check(before and after and before != after and re.fullmatch(r"WP *\d+", after or ""),
          f"the waypoint number did not change with the step: {before!r} then {after!r}")
# ---- the keys: J puts the aircraft on the selected airport, Right turns 5 degrees, Up adds 10 knots
keys = {s["command"].split(":")[0].split()[-1]: s for s in steps if s["command"].startswith("window key")}
if check(set(keys) >= {"J", "Right", "Up"}, f"expected readouts of the keys J, Right and Up, saw {sorted(keys)}"):
    flight = re.compile(r"heading (\d+)\s+(\d+) knots")
    jump, right, up = (flight.search(keys[k]["command"]) for k in ("J", "Right", "Up"))
    check("jumped onto waypoint 2" in keys["J"]["command"], f"J: {keys['J']['command']}")
    check(keys["J"]["texts"].get("distance", "").strip() == "0.0 NM",
          f"the distance after the jump is {keys['J']['texts'].get('distance')!r}, not 0.0 NM")
    if check(jump and right and up, "no heading and speed in the keys' readouts"):
        check(int(right.group(1)) == (int(jump.group(1)) + 5) % 360, f"Right: heading {jump.group(1)} to {right.group(1)}")
        check(int(up.group(2)) == int(right.group(2)) + 10, f"Up: {right.group(2)} to {up.group(2)} knots")
check(any(line.startswith("[") and "unload" in line for line in (folder / "window.out").read_text().splitlines()),
      "the window closed without the gauge being killed and unloaded")

# ---- the defaults as `make window` meets them (panelhost.exe --window and nothing else), each held
# to what panelhost/README.md says: about 9 NM north of Seattle-Tacoma (at the README's own
# 47.449 -122.309), heading 180 at 120 knots, drawn at 4x. (what, the README's value, allowance)
DEFAULTS = [
    ("start, NM north of Seattle-Tacoma", 9, 0.5),
    ("start, NM east of Seattle-Tacoma", 0, 0.5),
    ("heading", 180, 0),
    ("heading flown until a key turns it", 180, 0),
    ("ground speed, knots", 120, 0),
    ("scale", 4, 0),
]
seen = {}
before_window = [s["command"].split(":")[0] for s in
                 steps[:next((i for i, s in enumerate(steps) if s["command"].startswith("window")), 0)]]
for command in before_window:
    if place := re.fullmatch(r"at (-?[\d.]+) (-?[\d.]+)", command):
        north, east = float(place[1]) - 47.449, float(place[2]) + 122.309
        seen["start, NM north of Seattle-Tacoma"] = north * 60
        seen["start, NM east of Seattle-Tacoma"] = east * 60 * math.cos(math.radians(float(place[1])))
    elif turn := re.fullmatch(r"heading ([\d.]+)", command):
        seen["heading"] = float(turn[1])
if "J" in keys and (flown := re.search(r"heading (\d+)\s+(\d+) knots", keys["J"]["command"])):
    seen["heading flown until a key turns it"], seen["ground speed, knots"] = float(flown[1]), float(flown[2])
if where:
    seen["scale"] = int(where.group(3))
for name, value, allowance in DEFAULTS:
    check(name in seen and abs(seen[name] - value) <= allowance,
          f"default {name}: {round(seen[name], 2)}, panelhost/README.md says {value}" if name in seen else
          f"default {name}: not shown, panelhost/README.md says {value} (the steps before the window: {before_window})")

# ---- the screenshot: the client area cut out, the face lit with green text, a status line below
if where:
    left, top, scale = (int(v) for v in where.groups())
    screen = read_xwd(folder / "screen.xwd")
    width, height = FACE[0] * scale, FACE[1] * scale + STATUS_HEIGHT
    if check(top + height <= len(screen) and left + width <= len(screen[0]) and left >= 0 and top >= 0,
             f"the client area {left},{top} {width}x{height} is not on the {len(screen[0])}x{len(screen)} screen"):
        client = [row[left:left + width] for row in screen[top:top + height]]
        write_png(folder / "window.png", client)
        green = sum(1 for y in range(5 * scale, 89 * scale) for x in range(5 * scale, 120 * scale)
                    if client[y][x] == (0, 255, 0))
        check(green >= 400, f"window.png: {green} green text pixels on the face's screen after the power click")
        check(client[100 * scale][2 * scale] != (0, 0, 0), "window.png: no face frame drawn at face pixel 2,100")
        status = sum(1 for y in range(FACE[1] * scale, height) for x in range(width) if sum(client[y][x]) > 450)
        check(status >= 100, f"window.png: {status} light pixels in the status lines")

for message in failures:
    print("window check:", message)
sys.exit(1 if failures else 0)
