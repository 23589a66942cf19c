#!/usr/bin/env python3
"""Writes the sample mouse cursor pictures into data/media/gui/icons/Cursor/
(found as "base:gui/Icons/cursor/..." and "../media/gui/icons/cursor/..."):

- the software cursor's image cursor_default01.dds, the HUD's plain cursor
  default.dds and its ready cursor cursor_ready01.dds, the hint icons of
  both cursor kinds (cur_mouse01/02/03.dds, cur_mouse-left.dds,
  cur_mouse-right.dds, cur_maus_all.dds, cur_maus_shift.dds), 32 x 32
  uncompressed 32-bit DDS;
- the hardware cursor files default.cur (an arrow, hotspot 0, 0) and
  cur_moveto.cur (a cross, hotspot 15, 15), 32 x 32 at 32 bits with their
  1-bit masks.

Run from the repository root."""

import struct
from pathlib import Path

OUT = Path("data/media/gui/icons/Cursor")
SIZE = 32

CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
GREY = (150, 150, 150, 255)
RED = (220, 40, 30, 255)


def picture(paint):
    """SIZE x SIZE pixels, top row first, from paint(x, y) -> RGBA."""
    return [[paint(x, y) for x in range(SIZE)] for y in range(SIZE)]


def arrow(x, y):
    # a left-pointing arrow head with its tip at (0, 0), outlined in black
    inside = x <= y // 2 + y // 4 and y < 20 or (x >= 5 and x <= 8 and 12 <= y < 26 and x - 5 <= (y - 12) // 2)
    if not inside:
        return CLEAR
    edge = x == 0 or x == y // 2 + y // 4 or y == 19 and x < 5
    return BLACK if edge else WHITE


def cross(x, y):
    if abs(x - 15) <= 1 and 2 <= y <= 28 or abs(y - 15) <= 1 and 2 <= x <= 28:
        return BLACK if abs(x - 15) == 1 and abs(y - 15) > 1 or abs(y - 15) == 1 and abs(x - 15) > 1 else WHITE
    return CLEAR


def mouse(buttons):
    """A mouse seen from above; the named buttons ("left", "right") red."""

    def paint(x, y):
        if not (6 <= x <= 25 and 2 <= y <= 29):
            return CLEAR
        if x in (6, 25) or y in (2, 29) or (y <= 12 and x == 15) or y == 12:
            return BLACK
        if y < 12 and x < 15 and "left" in buttons:
            return RED
        if y < 12 and x > 15 and "right" in buttons:
            return RED
        return GREY

    return paint


def shift_key(x, y):
    if not (3 <= x <= 28 and 5 <= y <= 26):
        return CLEAR
    if x in (3, 28) or y in (5, 26):
        return BLACK
    # an upward arrow in the key
    head = 8 <= y <= 15 and abs(x - 15.5) <= y - 7.5
    shaft = 15 < y <= 22 and 13 <= x <= 18
    return BLACK if head or shaft else WHITE


def write_dds(name, pixels):
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x100F, SIZE, SIZE, SIZE * 4, 0, 0)
    header += b"\0" * 44
    # an RGB pixel format with alpha: 32 bits, masks red, green, blue, alpha
    header += struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    assert len(header) == 128
    body = b"".join(struct.pack("<BBBB", b, g, r, a) for row in pixels for (r, g, b, a) in row)
    (OUT / name).write_bytes(header + body)


def write_cur(name, pixels, hotspot):
    colour = b""
    mask = b""
    # rows bottom first; the mask marks the transparent pixels
    for row in reversed(pixels):
        colour += b"".join(struct.pack("<BBBB", b, g, r, a) for (r, g, b, a) in row)
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    data = info + colour + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hotspot[0], hotspot[1], len(data), 6 + 16)
    (OUT / name).write_bytes(directory + entry + data)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write_dds("cursor_default01.dds", picture(arrow))
    # the HUD's plain cursor and its ready cursor
    write_dds("default.dds", picture(arrow))
    write_dds("cursor_ready01.dds", picture(cross))
    write_dds("cur_mouse01.dds", picture(mouse({"left"})))
    write_dds("cur_mouse02.dds", picture(mouse({"right"})))
    write_dds("cur_mouse03.dds", picture(mouse({"left", "right"})))
    write_dds("cur_mouse-left.dds", picture(mouse({"left"})))
    write_dds("cur_mouse-right.dds", picture(mouse({"right"})))
    write_dds("cur_maus_all.dds", picture(mouse({"left", "right"})))
    write_dds("cur_maus_shift.dds", picture(shift_key))
    write_cur("default.cur", picture(arrow), (0, 0))
    write_cur("cur_moveto.cur", picture(cross), (15, 15))


if __name__ == "__main__":
    main()
