#!/usr/bin/env python3
"""Writes the sample escape icon (data/data/textures/escape_person.dds): a
16 x 16 DXT1 picture, a red disc with a white arrow pointing right and
transparent corners. Run from the repository root."""

import struct
from pathlib import Path

OUT = Path("data/data/textures")
SIZE = 16


def rgb565(c):
    r, g, b = c
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)


def in_disc(x, y):
    return (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 7.6 ** 2


def arrow(x, y):
    # the shaft, then the head
    if 3 <= x <= 8 and 7 <= y <= 8:
        return True
    return 8 <= x <= 12 and abs(y - 7.5) <= 12 - x + 0.5


def write(name, background, sign_colour, sign):
    # three-colour mode with transparency: colour 0 <= colour 1; index 3 is
    # transparent
    c_bg, c_sign = rgb565(background), rgb565(sign_colour)
    low, high = sorted((c_bg, c_sign))
    idx_bg = 0 if c_bg == low else 1
    idx_sign = 1 - idx_bg
    blocks = b""
    for by in range(0, SIZE, 4):
        for bx in range(0, SIZE, 4):
            bits = 0
            for py in range(4):
                for px in range(4):
                    x, y = bx + px, by + py
                    if not in_disc(x, y):
                        i = 3
                    elif sign(x, y):
                        i = idx_sign
                    else:
                        i = idx_bg
                    bits |= i << (2 * (py * 4 + px))
            blocks += struct.pack("<HHI", low, high, bits)
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x81007, SIZE, SIZE, len(blocks), 0, 0)
    header += b"\0" * 44
    header += struct.pack("<II4sIIIII", 32, 4, b"DXT1", 0, 0, 0, 0, 0)
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    assert len(header) == 128
    (OUT / name).write_bytes(header + blocks)


write("escape_person.dds", (220, 30, 30), (255, 255, 255), arrow)
