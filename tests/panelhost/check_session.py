#!/usr/bin/env python3
"""Checks one panelhost session run with session.txt.
Reads: session.txt beside this script (each checked step is named there by an @name beside its
command), what each named step must show (session_readouts.py), and the folder holding
session.out (the printed readouts) and the PNG snapshots. The face's children and its buttons,
by name and in their order, come from what the panel host's dump prints (the @dump step): the
children from its readout, the buttons, in the mouse map's order, with their hot spots.
Writes: one line per failed check, showing what was seen; exit status 1 if any failed."""
import re
import struct
import sys
import zlib
from pathlib import Path

import session_readouts
from readouts import read_steps

folder = Path(sys.argv[1])
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


# ---- the step number of each @name in session.txt: one command a line, numbered from 1
def step_names(script):
    names, number = {}, 0
    for line in script.splitlines():
        command, _, comment = line.partition("#")
        if not command.strip():
            continue
        number += 1
        label = re.search(r"@([\w-]+)", comment)
        if label:
            names[label.group(1)] = number
    return names


steps = read_steps((folder / "session.out").read_text(errors="replace"))
step = step_names((Path(__file__).parent / "session.txt").read_text())


def expect_step(number, command, name=None):
    """The step's command, and (for a named step) what session_readouts.READOUTS says it shows."""
    step = steps.get(number)
    if not check(step is not None, f"step {number} ({command}) missing from the readouts"):
        return
    check(step["command"].startswith(command), f"step {number}: expected command '{command}', saw '{step['command']}'")
    for difference in session_readouts.differences(name, step, elements) if name else []:
        check(False, f"step {number} ({command}), {difference}")


# ---- the face as the host's dump shows it: "dump: buttons power 4,89 22x19, ..." and its readout
dump = steps.get(step["dump"], {})
expect_step(step["dump"], "dump")
elements = list(dump.get("hidden", {}))
texts = list(dump.get("texts", {}))
buttons = {name: tuple(int(v) for v in box) for name, *box in
           re.findall(r"([\w+-]+) (\d+),(\d+) (\d+)x(\d+)", dump.get("command", ""))}
check(elements and texts and buttons, f"step {step['dump']} (dump): no children or buttons named: {dump}")

expect_step(0, "load")
for name in texts:
    seen = steps.get(0, {}).get("texts", {}).get(name)
    check(seen == "", f"step 0 (load): {name} expected '', saw {seen!r}")
for name in session_readouts.READOUTS:
    expect_step(step[name], "refresh", name)
for name, calls in session_readouts.CLICKS.items():
    said = session_readouts.click_words(calls)
    check(said in steps.get(step[name], {}).get("command", ""), f"click {name}: {steps.get(step[name])}")
for name, button in session_readouts.PIXEL_CLICKS.items():
    pixel = re.match(r"click (\d+),(\d+)", steps.get(step[name], {}).get("command", ""))
    if not check(pixel, f"click {name}: not a click at a face pixel: {steps.get(step[name])}"):
        continue
    x, y = int(pixel.group(1)), int(pixel.group(2))
    under = [b for b, (left, top, width, height) in buttons.items()
             if left <= x < left + width and top <= y < top + height]
    check(under == ([button] if button else []),
          f"click {name}: {x},{y} lies in the hot spot of {under or 'no button'}, expected {button or 'none'}")
check("unload" in (folder / "session.out").read_text(errors="replace").splitlines()[-1],
      "the session did not end with the unload line")


# ---- snapshots: PNG decoded with zlib (colour types 2 and 6, 8 bits, no interlace)
def read_png(path):
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path.name} is not a PNG"
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, f"{path.name}: unexpected PNG format"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    step = 3 if colour == 2 else 4
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def snapshot(name):
    path = folder / f"{name}.png"
    if not check(path.exists(), f"snapshot {path.name} was not written"):
        return None
    width, height, rows = read_png(path)
    check((width, height) == (125, 109), f"{path.name}: size {width}x{height}, expected 125x109")
    big = folder / f"{name}-4x.png"
    if check(big.exists(), f"snapshot {big.name} was not written"):
        bw, bh, big_rows = read_png(big)
        check((bw, bh) == (500, 436), f"{big.name}: size {bw}x{bh}, expected 500x436")
        if (bw, bh) == (500, 436):
            check(big_rows[4 * 100 + 2][4 * 14 + 3] == rows[100][14], f"{big.name}: not the 1x picture enlarged")
    return rows


def count(rows, x0, x1, y0, y1, test):
    return sum(1 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if test(rows[y][x]))


def green(p):
    return p == (0, 255, 0)


def grey(p):
    return p[0] == p[1] == p[2] and p[0] >= 150


def not_black(p):
    return p != (0, 0, 0)


for name in ["off", "off-again"]:
    rows = snapshot(name)
    if rows:
        lit = count(rows, 5, 119, 5, 88, not_black)
        check(lit == 0, f"{name}.png: {lit} lit pixels on the screen (4,4 to 120,89) while switched off")
        check(rows[100][2] != (0, 0, 0), f"{name}.png: no frame drawn, pixel 2,100 is {rows[100][2]}")

BOXES = {"name": (5, 73, 112), "state": (5, 56, 112), "region": (53, 39, 64), "distance": (53, 22, 64),
         "number": (61, 5, 56)}
rows = snapshot("campbell")
if rows:
    for box, (x, y, w) in BOXES.items():
        seen = count(rows, x, x + w - 1, y, y + 15, green)
        check(seen >= 20, f"campbell.png: {seen} green pixels in the {box} box at {x},{y}")
    outside = count(rows, 5, 119, 5, 88, lambda p: not_black(p) and not green(p) and not grey(p)) - \
        count(rows, 6, 48, 10, 52, lambda p: not_black(p) and not green(p) and not grey(p))
    check(outside == 0, f"campbell.png: {outside} pixels on the screen outside the dial neither black, green nor grey")

# The needle about the dial's centre (27.5, 31.5): grey pixels 3 to 13 pixels out on each side.
ARMS = {"up": (24, 31, 18, 28), "right": (31, 41, 28, 35), "down": (24, 31, 35, 45), "left": (14, 24, 28, 35)}
for name, direction in [("bearing000", "up"), ("bearing090", "right"), ("bearing180", "down"), ("bearing270", "left")]:
    rows = snapshot(name)
    if not rows:
        continue
    seen = {arm: count(rows, *box, grey) for arm, box in ARMS.items()}
    check(seen[direction] >= 15, f"{name}.png: needle not pointing {direction}: grey pixels per side {seen}")
    for arm, number in seen.items():
        if arm != direction:
            check(number <= 2, f"{name}.png: needle pixels on the {arm} side too: grey pixels per side {seen}")

for failure in failures:
    print("FAILED:", failure)
print(f"{'FAILED' if failures else 'passed'}: panelhost session ({len(failures)} failed checks)")
sys.exit(1 if failures else 0)
