#!/usr/bin/env python3
"""Writes the two fixed textures of the objects' drawing into
data/media/Textures: selector.dds, the selection marker under a unit (a
white ring on transparency), and fullburned.dds, the char that darkens a
burning object (grey-black soot). Both 16 x 16 DXT1. Also the ground
marker of the places a bridge or pontoon may be laid,
data/data/textures/bridgeinstall.tga: a white frame with a faint fill,
16 x 16, uncompressed 32-bit colour. Run from the repository root."""

import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_weather_textures import tga  # noqa: E402

OUT = Path("data/media/Textures")
SIZE = 16


def rgb565(c):
    r, g, b = c
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)


def header(blocks):
    h = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x81007, SIZE, SIZE, len(blocks), 0, 0)
    h += b"\0" * 44
    h += struct.pack("<II4sIIIII", 32, 4, b"DXT1", 0, 0, 0, 0, 0)
    h += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    assert len(h) == 128
    return h


def write(name, colour0, colour1, index):
    # index(x, y) picks colour 0, colour 1 or 3 (transparent; three-colour
    # mode, colour 0 <= colour 1)
    low, high = sorted((rgb565(colour0), rgb565(colour1)))
    swap = rgb565(colour0) != low
    blocks = b""
    for by in range(0, SIZE, 4):
        for bx in range(0, SIZE, 4):
            bits = 0
            for py in range(4):
                for px in range(4):
                    i = index(bx + px, by + py)
                    if i < 2 and swap:
                        i = 1 - i
                    bits |= i << (2 * (py * 4 + px))
            blocks += struct.pack("<HHI", low, high, bits)
    (OUT / name).write_bytes(header(blocks) + blocks)


def ring(x, y):
    d = ((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5
    return 0 if 5.5 <= d <= 7.5 else 3


def soot(x, y):
    # a fixed speckle of lighter ash on the dark char
    return 1 if (x * 7 + y * 13) % 5 == 0 else 0


write("selector.dds", (255, 255, 255), (255, 255, 255), ring)
write("fullburned.dds", (24, 22, 20), (70, 66, 60), soot)


def install_square():
    rows = []
    for y in range(SIZE):
        for x in range(SIZE):
            edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
            rows.append((255, 255, 255, 230 if edge <= 1 else 60))
    return rows


Path("data/data/textures/bridgeinstall.tga").write_bytes(tga(SIZE, SIZE, install_square()))
