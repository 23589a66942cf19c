#!/usr/bin/env python3
"""Writes the sample pictures of the radar, the navigator and the game-speed
buttons as uncompressed 32-bit DDS files below data/data/gui/ (found as
"base:gui/..."), and a map picture beside each sample map below
data/data/maps/ (the map's path with ".dds"):

- radar/: the frame radar_frame.dds (64 x 64), the camera's view marker
  radar_view.dds (32 x 32, a wedge pointing up) and the filter buttons
  btn_map-<vehicles|staff|fire|casualty>[_over|_down].dds (16 x 16);
- Navigator/: the bar's background navigator_bg.dds (64 x 64), the group
  buttons btn_group[_over|_down].dds and the speed buttons
  btn_speed<0..3>[_over|_down].dds (32 x 32);
- the map pictures (64 x 64): grass with a darker street grid.

Run from the repository root."""

import struct
from pathlib import Path

GUI = Path("data/data/gui")
MAPS = Path("data/data/maps")


def write_dds(path, size, paint):
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x100F, size, size, size * 4, 0, 0)
    header += b"\0" * 44
    header += struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    assert len(header) == 128
    body = bytearray()
    for y in range(size):
        for x in range(size):
            r, g, b, a = paint(x, y)
            body += struct.pack("<BBBB", b, g, r, a)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + bytes(body))


def shade(colour, look):
    if look == "_over":
        return tuple(min(255, c + 60) for c in colour)
    if look == "_down":
        return tuple(c // 2 for c in colour)
    return colour


def framed(size, fill, border=(20, 20, 20)):
    def paint(x, y):
        edge = x in (0, size - 1) or y in (0, size - 1)
        return (border if edge else fill) + (255,)

    return paint


def view_marker(x, y):
    # a wedge from the bottom centre opening upwards
    dx, dy = x - 15.5, 31 - y
    inside = dy > 0 and abs(dx) <= dy * 0.6
    return (255, 255, 255, 110) if inside else (0, 0, 0, 0)


def speed_button(index, look):
    base = shade((60, 70, 90), look)

    def paint(x, y):
        if x in (0, 31) or y in (0, 31):
            return (20, 20, 20, 255)
        cx, cy = x - 15.5, y - 15.5
        if index == 0:
            mark = abs(cy) <= 8 and (3 <= abs(cx) <= 6)
        else:
            # index triangles side by side
            width = 24 // index
            left = -12 + ((x - 4) // width) * width if width else 0
            mark = -12 <= cx <= 12 and abs(cy) <= (cx - left + 0.5) * 0.6 if 4 <= x <= 27 else False
        return (240, 240, 240, 255) if mark else base + (255,)

    return paint


def map_picture(x, y):
    street = x % 16 in (7, 8) or y % 16 in (7, 8)
    return (90, 90, 90, 255) if street else (70, 120, 60, 255)


FILTERS = {
    "vehicles": (200, 60, 40),
    "staff": (40, 120, 200),
    "fire": (230, 130, 30),
    "casualty": (200, 40, 160),
}


def main():
    radar = GUI / "radar"
    write_dds(radar / "radar_frame.dds", 64, framed(64, (30, 36, 44), (90, 100, 110)))
    write_dds(radar / "radar_view.dds", 32, view_marker)
    for name, colour in FILTERS.items():
        for look in ("", "_over", "_down"):
            write_dds(radar / f"btn_map-{name}{look}.dds", 16, framed(16, shade(colour, look)))
    navigator = GUI / "Navigator"
    write_dds(navigator / "navigator_bg.dds", 64, framed(64, (90, 100, 110), (30, 36, 44)))
    for look in ("", "_over", "_down"):
        write_dds(navigator / f"btn_group{look}.dds", 32, framed(32, shade((70, 90, 70), look)))
        for index in range(4):
            write_dds(navigator / f"btn_speed{index}{look}.dds", 32, speed_button(index, look))
    for map_file in sorted(MAPS.rglob("*.k7m")):
        write_dds(map_file.with_suffix(".dds"), 64, map_picture)


if __name__ == "__main__":
    main()
