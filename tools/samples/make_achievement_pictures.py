#!/usr/bin/env python3
"""Writes the achievement pictures (data/data/gui/MainMenu/Achievements/
achievement_01.dds to achievement_38.dds, 64 x 64) and the result lists'
two backgrounds (data/data/gui/MissionResult/ui_mission-success06.dds and
07.dds). Flat DXT1 in one colour each, as the other GUI samples; every
achievement has its own colour so a test can tell which one is shown.
Run from the repository root."""

import struct
from pathlib import Path

OUT = Path("data/data/gui")


def header(width, height, linear_size):
    # DDSD_CAPS | HEIGHT | WIDTH | PIXELFORMAT | LINEARSIZE
    flags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000
    pixel_format = struct.pack("<II4sIIIII", 32, 0x4, b"DXT1", 0, 0, 0, 0, 0)
    caps = struct.pack("<IIII", 0x1000, 0, 0, 0)
    return (b"DDS " + struct.pack("<IIIIIII", 124, flags, height, width, linear_size, 0, 0)
            + b"\0" * 44 + pixel_format + caps + b"\0" * 4)


def write(name, width, height, colour):
    r, g, b = colour
    c = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
    # both end colours the same and every index 0: one flat colour
    block = struct.pack("<HHI", c, c, 0)
    blocks = (width // 4) * (height // 4)
    path = OUT / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header(width, height, len(block) * blocks) + block * blocks)


def achievement_colour(number):
    # exact in 5-6-5 (red and blue in steps of 8, green in steps of 4);
    # neighbours far apart so that a picture tells its number
    return ((number * 53) % 256 & ~7, (number * 97) % 256 & ~3, (number * 151) % 256 & ~7)


for number in range(1, 39):
    write("MainMenu/Achievements/achievement_%02d.dds" % number, 64, 64, achievement_colour(number))
write("MissionResult/ui_mission-success06.dds", 64, 32, (24, 40, 72))
write("MissionResult/ui_mission-success07.dds", 64, 32, (72, 32, 24))
