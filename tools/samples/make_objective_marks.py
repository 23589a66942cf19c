#!/usr/bin/env python3
"""Writes the objectives window's two check-box faces
(data/data/gui/Objectives/check_open.dds and check_done.dds): 16 x 16 DXT1
pictures. An open objective is a light grey frame with a clear middle; a
done one is a green box with a white tick, so that a finished objective is
told apart at a glance. Run from the repository root."""

import struct
from pathlib import Path

OUT = Path("data/data/gui/Objectives")
SIZE = 16


def rgb565(c):
    r, g, b = c
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)


def frame(x, y):
    return x in (1, 2, 13, 14) and 1 <= y <= 14 or y in (1, 2, 13, 14) and 1 <= x <= 14


def inside(x, y):
    return 1 <= x <= 14 and 1 <= y <= 14


def tick(x, y):
    # the short stroke down to the bottom of the tick, then the long one up
    if 3 <= x <= 6 and abs(y - (x + 5)) <= 1:
        return True
    return 6 <= x <= 12 and abs(y - (17 - x)) <= 1


def write(name, first, second, shape):
    """shape(x, y) answers 0 for the first colour, 1 for the second and None
    for a transparent pixel."""
    # three-colour mode with transparency: colour 0 <= colour 1; index 3 is
    # transparent
    c_first, c_second = rgb565(first), rgb565(second)
    low, high = sorted((c_first, c_second))
    index = {0: 0 if c_first == low else 1, 1: 1 if c_first == low else 0, None: 3}
    blocks = b""
    for by in range(0, SIZE, 4):
        for bx in range(0, SIZE, 4):
            bits = 0
            for py in range(4):
                for px in range(4):
                    bits |= index[shape(bx + px, by + py)] << (2 * (py * 4 + px))
            blocks += struct.pack("<HHI", low, high, bits)
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x81007, SIZE, SIZE, len(blocks), 0, 0)
    header += b"\0" * 44
    header += struct.pack("<II4sIIIII", 32, 4, b"DXT1", 0, 0, 0, 0, 0)
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    assert len(header) == 128
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / name).write_bytes(header + blocks)


write("check_open.dds", (200, 200, 200), (200, 200, 200), lambda x, y: 0 if frame(x, y) else None)
write("check_done.dds", (40, 170, 60), (255, 255, 255),
      lambda x, y: (1 if tick(x, y) else 0) if inside(x, y) else None)
