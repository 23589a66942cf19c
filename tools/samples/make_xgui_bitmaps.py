#!/usr/bin/env python3
"""Writes the editor toolkit's eleven bitmaps (data/media/xgui/bitmaps/*.tga):
32-bit uncompressed TGA pictures, top row first, drawn in greys on a
transparent ground so that the toolkit's tint colours them. The check boxes,
radio marks and arrows are 16 x 16, the tree expanders 12 x 12. Run from
the repository root."""

import math
import struct
from pathlib import Path

OUT = Path("data/media/xgui/bitmaps")

CLEAR = (0, 0, 0, 0)
FRAME = (64, 64, 72, 255)
FIELD = (244, 246, 250, 255)
MARK = (24, 28, 40, 255)


def tga(path, size, pixel):
    """pixel(x, y) -> (r, g, b, a)."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, size, size, 32, 0x28)
    body = bytearray()
    for y in range(size):
        for x in range(size):
            r, g, b, a = pixel(x, y)
            body += bytes((b, g, r, a))
    path.write_bytes(header + bytes(body))


def box(x, y, size, inner):
    if x in (0, size - 1) or y in (0, size - 1):
        return FRAME
    return inner(x, y) or FIELD


def check_mark(x, y):
    # a tick: down from (3, 8) to (6, 11), up to (12, 4), two pixels thick
    for t in range(0, 31):
        px = 3 + t * 9 / 30
        py = 8 + (t * 3 / 10 if t <= 10 else 3 - (t - 10) * 7 / 20)
        if abs(x - px) <= 0.8 and abs(y - py) <= 1.0:
            return MARK
    return None


def full_mark(x, y):
    return MARK if 4 <= x <= 11 and 4 <= y <= 11 else None


def radio(on):
    def pixel(x, y):
        d = math.hypot(x - 7.5, y - 7.5)
        if d > 7.5:
            return CLEAR
        if d > 6.3:
            return FRAME
        if on and d <= 3.5:
            return MARK
        return FIELD

    return pixel


def arrow(direction):
    def pixel(x, y):
        # a triangle pointing right, turned for the other directions
        u, v = {"ri": (x, y), "le": (15 - x, y), "dn": (y, x), "up": (15 - y, x)}[direction]
        return MARK if 4 <= u <= 11 and abs(v - 7.5) <= (11 - u) * 0.6 + 0.5 else CLEAR

    return pixel


def tree(is_open):
    def pixel(x, y):
        if x in (1, 10) and 1 <= y <= 10 or y in (1, 10) and 1 <= x <= 10:
            return FRAME
        if not (1 < x < 10 and 1 < y < 10):
            return CLEAR
        if y in (5, 6) and 3 <= x <= 8:
            return MARK
        if not is_open and x in (5, 6) and 3 <= y <= 8:
            return MARK
        return FIELD

    return pixel


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    tga(OUT / "check_off.tga", 16, lambda x, y: box(x, y, 16, lambda a, b: None))
    tga(OUT / "check_on.tga", 16, lambda x, y: box(x, y, 16, check_mark))
    tga(OUT / "check_on2.tga", 16, lambda x, y: box(x, y, 16, full_mark))
    tga(OUT / "radio_off.tga", 16, radio(False))
    tga(OUT / "radio_on.tga", 16, radio(True))
    for direction in ("le", "ri", "up", "dn"):
        tga(OUT / f"arrow_{direction}.tga", 16, arrow(direction))
    tga(OUT / "tree_open.tga", 12, tree(True))
    tga(OUT / "tree_closed.tga", 12, tree(False))


if __name__ == "__main__":
    main()
