#!/usr/bin/env python3
"""Writes the sample mouse cursor pictures into data/media/gui/icons/Cursor/
(found as "base:gui/Icons/cursor/..." and "../media/gui/icons/cursor/..."):

- the software cursor's image cursor_default01.dds, the HUD's plain cursor
  default.dds and its ready cursor cursor_ready01.dds, the hint icons of
  both cursor kinds (cur_mouse01/02/03.dds, cur_mouse-left.dds,
  cur_mouse-right.dds, cur_maus_all.dds, cur_maus_shift.dds), 32 x 32
  uncompressed 32-bit DDS;
- the hardware cursor files default.cur (an arrow, hotspot 0, 0),
  cur_moveto.cur and cur_sendto.cur (the place an ordered vehicle is sent
  to; both a cross, hotspot 15, 15), 32 x 32 at 32 bits with their 1-bit
  masks;
- the camera's edge-scroll cursors cursor_direction_<north|northeast|east|
  southeast|south|southwest|west|northwest>01, each an arrow head pointing
  out of the screen with its tip at the hotspot the game gives it, as a
  DDS picture and a hardware cursor file;
- the cursors over a unit that a click selects, alone and with its group
  (cursor_selectionsingle01, cursor_selectiongroup01): the arrow, as a DDS
  picture and a hardware cursor file (hotspot 0, 0);
- the camera's rotation cursor cur_rotate (a ring with an arrow head, hotspot
  in the middle), as a DDS picture and a hardware cursor file;
- the hardware cursor file missing.cur for a command whose cursor picture is
  not there: the arrow with a red question mark (hotspot 0, 0);
- for every other cursor picture in the folder (the commands' cursors that
  make_gui_art.py draws; run it first) the hardware cursor file the game
  asks for in its place, the same picture with its hotspot in the middle.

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


# the edge-scroll cursors: the direction (screen x right, y down) and the
# hotspot where the arrow's tip lies
DIRECTIONS = {
    "north": ((0, -1), (13, 2)),
    "northeast": ((1, -1), (22, 2)),
    "east": ((1, 0), (25, 13)),
    "southeast": ((1, 1), (20, 22)),
    "south": ((0, 1), (13, 29)),
    "southwest": ((-1, 1), (3, 24)),
    "west": ((-1, 0), (2, 12)),
    "northwest": ((-1, -1), (1, 2)),
}


def pointer(direction, tip):
    """An arrow head 12 long pointing along the direction, its tip at tip."""
    length = (direction[0] ** 2 + direction[1] ** 2) ** 0.5
    ux, uy = direction[0] / length, direction[1] / length

    def paint(x, y):
        # along: how far back from the tip; across: how far to the side
        dx, dy = tip[0] - x, tip[1] - y
        along = dx * ux + dy * uy
        across = abs(-dx * uy + dy * ux)
        if 0 <= along <= 12 and across <= along * 0.6:
            return BLACK if along >= 11 or across >= along * 0.6 - 1 else WHITE
        return CLEAR

    return paint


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


def rotate(x, y):
    # a ring round the middle, open at the upper right, with an arrow head
    # at its end pointing on round
    r = ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5
    # the head: a triangle at the ring's upper end, its tip to the right
    if 15 <= x <= 23 and abs(y - 5) <= (23 - x) * 0.6:
        return BLACK if abs(y - 5) > (23 - x) * 0.6 - 1 or x == 15 else WHITE
    if 8.5 <= r <= 12.5 and not (x > 15 and y < 15):
        return BLACK if r < 9.5 or r > 11.5 else WHITE
    return CLEAR


QUESTION = ["01110", "10001", "00001", "00110", "00100", "00000", "00100"]


def missing(x, y):
    # the arrow, and a red question mark beside its tip
    if 16 <= x < 26 and 2 <= y < 16:
        row, col = (y - 2) // 2, (x - 16) // 2
        if QUESTION[row][col] == "1":
            return RED
    return arrow(x, y)


def write_dds(name, pixels):
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x100F, SIZE, SIZE, SIZE * 4, 0, 0)
    header += b"\0" * 44
    # an RGB pixel format with alpha: 32 bits, masks red, green, blue, alpha
    header += struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    assert len(header) == 128
    body = b"".join(struct.pack("<BBBB", b, g, r, a) for row in pixels for (r, g, b, a) in row)
    (OUT / name).write_bytes(header + body)


def read_dds(path):
    """The pixels of a SIZE x SIZE uncompressed 32-bit DDS as written here;
    None for any other file."""
    data = path.read_bytes()
    if len(data) != 128 + SIZE * SIZE * 4 or data[:4] != b"DDS ":
        return None
    height, width = struct.unpack_from("<II", data, 12)
    if (width, height) != (SIZE, SIZE):
        return None
    body = data[128:]
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            b, g, r, a = body[(y * SIZE + x) * 4:(y * SIZE + x) * 4 + 4]
            row.append((r, g, b, a))
        pixels.append(row)
    return pixels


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
    write_cur("cur_sendto.cur", picture(cross), (15, 15))
    for name in ("cursor_selectionsingle01", "cursor_selectiongroup01"):
        write_dds(f"{name}.dds", picture(arrow))
        write_cur(f"{name}.cur", picture(arrow), (0, 0))
    for name, (direction, tip) in DIRECTIONS.items():
        write_dds(f"cursor_direction_{name}01.dds", picture(pointer(direction, tip)))
        write_cur(f"cursor_direction_{name}01.cur", picture(pointer(direction, tip)), tip)
    write_dds("cur_rotate.dds", picture(rotate))
    write_cur("cur_rotate.cur", picture(rotate), (15, 15))
    write_cur("missing.cur", picture(missing), (0, 0))
    # the hardware cursor reads a ".cur" where the game names a picture
    for path in sorted(OUT.glob("*.dds")):
        if path.with_suffix(".cur").exists():
            continue
        pixels = read_dds(path)
        if pixels is not None:
            write_cur(path.with_suffix(".cur").name, pixels, (15, 15))


if __name__ == "__main__":
    main()
