#!/usr/bin/env python3
"""Draws the gauge's three bitmaps and writes them as 8-bit Windows DIBs: background.bmp (0x1000,
the face), needle.bmp (0x3000, the sprite texture) and dial.bmp (0x3003, the sprite window).
Reads nothing; writes into the folder given as argument 1, by default resources/ next to tools/.
The output depends on nothing but this file: re-running it reproduces the files byte for byte.
"""
import struct
import sys
from pathlib import Path

# ---------------------------------------------------------------------------------------------
# Palette. One table for the face and the needle; the dial's differs in a single entry.
# Index 0 is pure black, which the host treats as transparent in the sprite's two bitmaps.

BLACK = 0          # (0, 0, 0): screen; transparent in the sprite bitmaps
SHADOW = 1         # (8, 8, 8): button shadow and label ink
OUTLINE = 2        # (40, 40, 40): outer outline of the frame
OUTLINE_WARM = 3   # (41, 41, 33): the outline's corner pixels
EDGE = 4           # (65, 65, 65): button edge, top and left
FRAME = 5          # (89, 89, 89): frame
FACE = 6           # (162, 162, 162): button face
NEEDLE = 7         # (203, 203, 203): needle and dial rim
DIAL_INSIDE = FRAME  # in the dial's palette this entry is (1, 1, 1), see DIAL_PALETTE

PALETTE = [(0, 0, 0), (8, 8, 8), (40, 40, 40), (41, 41, 33), (65, 65, 65),
           (89, 89, 89), (162, 162, 162), (203, 203, 203)]
PALETTE += [(0, 0, 0)] * (256 - len(PALETTE))

# The dial draws only black, the rim grey and its inside, so it can lend the frame grey's entry to
# (1, 1, 1): a black that is not transparent, which keeps the needle's black from showing through.
DIAL_PALETTE = list(PALETTE)
DIAL_PALETTE[DIAL_INSIDE] = (1, 1, 1)


# ---------------------------------------------------------------------------------------------
# Canvas: rows of palette indices, top row first, as the face's coordinates run (y downwards).

def canvas(width, height, fill):
    return [bytearray([fill]) * width for _ in range(height)]


def fill_rect(img, x0, y0, x1, y1, colour):
    """Fills x0..x1, y0..y1, both ends inclusive."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            img[y][x] = colour


def stamp(img, x0, y0, glyph, colour):
    """Sets the pixels marked '#' in glyph (a list of equal-length rows) with top-left at x0, y0."""
    for dy, row in enumerate(glyph):
        for dx, ch in enumerate(row):
            if ch == '#':
                img[y0 + dy][x0 + dx] = colour


def glyph(text):
    rows = text.split()
    assert all(len(r) == len(rows[0]) for r in rows), text
    return rows


# ---------------------------------------------------------------------------------------------
# Button labels, 7 rows tall, 1-pixel strokes so that they read at 1x on a 162 grey face.

LETTER_P = glyph("""
    ####.
    #...#
    #...#
    ####.
    #....
    #....
    #....
""")
LETTER_W = glyph("""
    #...#
    #...#
    #...#
    #.#.#
    #.#.#
    #.#.#
    .#.#.
""")
LETTER_R = glyph("""
    ####.
    #...#
    #...#
    ####.
    #.#..
    #..#.
    #...#
""")
LETTER_S = glyph("""
    .###.
    #...#
    #....
    .###.
    ....#
    #...#
    .###.
""")
BACK = glyph("""
    ...#
    ..#.
    .#..
    #...
    .#..
    ..#.
    ...#
""")
FORWARD = glyph("""
    #...
    .#..
    ..#.
    ...#
    ..#.
    .#..
    #...
""")
BACK_10 = glyph("""
    ...#...#
    ..#...#.
    .#...#..
    #...#...
    .#...#..
    ..#...#.
    ...#...#
""")
FORWARD_10 = glyph("""
    #...#...
    .#...#..
    ..#...#.
    ...#...#
    ..#...#.
    .#...#..
    #...#...
""")

LABEL_TOP = 95  # rows 95..101: inside the hot spots' rows 92..102, a little below the button's middle

# Buttons from left to right: x from, x to (inclusive), then each part of the label as (x of its
# left column, glyph). The hot spots over them are the mouse map's alone (face/mouse_map.cpp):
# the face test holds this drawing to them, for these files and for the module's own resources
# (tests/support/face_bitmap_checks.h: every hot spot over button face and label ink, none over
# the screen, none cutting a label; tests/suite/face_test.cpp: each bracket and chevron answers
# its routine, the letters R and S between the two hot spots of their button answer nothing, the
# power hot spot covers its button).
BUTTONS = [
    ("power", 4, 25, [(6, LETTER_P), (12, LETTER_W), (18, LETTER_R)]),
    ("region", 28, 49, [(31, BACK), (36, LETTER_R), (42, FORWARD)]),
    ("group", 52, 73, [(54, BACK), (59, LETTER_S), (65, FORWARD)]),
    ("ten back", 76, 87, [(78, BACK_10)]),
    ("one back", 89, 97, [(91, BACK)]),
    ("one forward", 100, 108, [(102, FORWARD)]),
    ("ten forward", 110, 121, [(112, FORWARD_10)]),
]
BUTTON_TOP, BUTTON_BOTTOM = 92, 105


def draw_background():
    w, h = 125, 109
    img = canvas(w, h, FRAME)
    # Dark outline round the outer edge; its corners take the warmer (41, 41, 33).
    fill_rect(img, 0, 0, w - 1, 0, OUTLINE)
    fill_rect(img, 0, h - 1, w - 1, h - 1, OUTLINE)
    fill_rect(img, 0, 0, 0, h - 1, OUTLINE)
    fill_rect(img, w - 1, 0, w - 1, h - 1, OUTLINE)
    for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        img[y][x] = OUTLINE_WARM
    fill_rect(img, 4, 4, 120, 89, BLACK)  # the screen
    for _, x0, x1, label in BUTTONS:
        fill_rect(img, x0, BUTTON_TOP, x1, BUTTON_BOTTOM, FACE)
        fill_rect(img, x0, BUTTON_TOP, x1, BUTTON_TOP, EDGE)
        fill_rect(img, x0, BUTTON_TOP, x0, BUTTON_BOTTOM, EDGE)
        # The shadow is drawn last, so it owns the top-right and bottom-left corners.
        fill_rect(img, x0, BUTTON_BOTTOM, x1, BUTTON_BOTTOM, SHADOW)
        fill_rect(img, x1, BUTTON_TOP, x1, BUTTON_BOTTOM, SHADOW)
        for gx, g in label:
            right, bottom = gx + len(g[0]) - 1, LABEL_TOP + len(g) - 1
            assert x0 < gx and right < x1 and BUTTON_TOP < LABEL_TOP and bottom < BUTTON_BOTTOM
            stamp(img, gx, LABEL_TOP, g, SHADOW)
    return img


# ---------------------------------------------------------------------------------------------
# Needle texture: the host scales it down by 4, turns it about its centre and lays it over the
# dial, whose inside shows through the texture's transparent black.

def draw_needle():
    img = canvas(256, 256, BLACK)
    fill_rect(img, 121, 64, 130, 127, NEEDLE)  # the bar, standing on the centre line
    # The point: 2 pixels narrower every 2 rows, from 8 wide at y 62..63 to 2 wide at y 56..57.
    for step in range(1, 5):
        top = 64 - 2 * step
        fill_rect(img, 121 + step, top, 130 - step, top + 1, NEEDLE)
    return img


# ---------------------------------------------------------------------------------------------
# Dial window: a disc of diameter 43, rim grey, inside the opaque black of DIAL_PALETTE.

DIAL_SIZE = 43
# Squared distances from the middle pixel, kept in integers so the disc is exact: the disc reaches
# radius 21.5 (touching all four sides), the rim starts at radius 19, which makes it 3 pixels
# thick on the axes and 2 to 3 elsewhere, with no notches.
DIAL_OUTER_SQ = 462   # floor(21.5 ** 2)
DIAL_RIM_INNER_SQ = 361  # 19 ** 2

# The reading mark: a wedge hanging from the rim's inner edge at the top (x 19..23, y 3..5),
# pointing at the centre.
DIAL_MARK = glyph("""
    #####
    .###.
    ..#..
""")
DIAL_MARK_LEFT, DIAL_MARK_TOP = 19, 3


def draw_dial():
    n = DIAL_SIZE
    c = n // 2  # the middle pixel, 21
    img = canvas(n, n, BLACK)
    for y in range(n):
        for x in range(n):
            d2 = (x - c) ** 2 + (y - c) ** 2
            if d2 <= DIAL_OUTER_SQ:
                img[y][x] = NEEDLE if d2 >= DIAL_RIM_INNER_SQ else DIAL_INSIDE
    stamp(img, DIAL_MARK_LEFT, DIAL_MARK_TOP, DIAL_MARK, NEEDLE)
    return img


# ---------------------------------------------------------------------------------------------
# Writer: BITMAPFILEHEADER, BITMAPINFOHEADER (40 bytes), 256 RGBQUADs, bottom-up rows padded to 4.

def dib_bytes(img, palette):
    height, width = len(img), len(img[0])
    stride = (width + 3) & ~3
    pixels = b"".join(bytes(row) + b"\0" * (stride - width) for row in reversed(img))
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    assert len(colours) == 1024
    offset = 14 + 40 + len(colours)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 0, 0, 256, 0)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + colours + pixels


def main(argv):
    out = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "resources"
    out.mkdir(parents=True, exist_ok=True)
    for name, img, palette in (("background.bmp", draw_background(), PALETTE),
                               ("needle.bmp", draw_needle(), PALETTE),
                               ("dial.bmp", draw_dial(), DIAL_PALETTE)):
        (out / name).write_bytes(dib_bytes(img, palette))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
