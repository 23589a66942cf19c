#!/usr/bin/env python3
"""Writes the sample contamination icons (data/data/textures/contam_*.dds):
16 x 16 DXT1 pictures, a coloured disc with a dark or light sign on it and
transparent corners. Run from the repository root."""

import math
import struct
from pathlib import Path

OUT = Path("data/data/textures")
SIZE = 16


def rgb565(c):
    r, g, b = c
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)


def in_disc(x, y):
    return (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 7.6 ** 2


def trefoil(x, y):
    dx, dy = x - 7.5, y - 7.5
    r = math.hypot(dx, dy)
    if r < 1.6:
        return True
    a = math.degrees(math.atan2(dy, dx)) % 120
    return 2.8 < r < 6.5 and a < 60


def flask(x, y):
    if 6 <= x <= 9 and 2 <= y <= 6:
        return True
    return 7 <= y <= 13 and abs(x - 7.5) <= (y - 5) * 0.8


def bio(x, y):
    for cx, cy in ((7.5, 4.5), (4.5, 10.0), (10.5, 10.0)):
        if 1.2 <= math.hypot(x - cx, y - cy) <= 2.6:
            return True
    return False


def plus(x, y):
    return (7 <= x <= 8 and 3 <= y <= 12) or (7 <= y <= 8 and 3 <= x <= 12)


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


write("contam_atomic.dds", (255, 220, 0), (0, 0, 0), trefoil)
write("contam_chemical.dds", (255, 128, 0), (40, 20, 0), flask)
write("contam_biologic.dds", (0, 200, 0), (0, 40, 0), bio)
write("contam_plusara.dds", (0, 96, 255), (255, 255, 255), plus)
