#!/usr/bin/env python3
"""Writes the GUI's plain 4 x 4 pictures (data/data/gui/white4x4.dds and
black4x4.dds): one opaque DXT1 block each, tinted by the elements that draw
them (the tooltip's background is the white one). Run from the repository
root."""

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


def write(name, rgb565):
    # both end colours the same and every index 0: one flat colour
    block = struct.pack("<HHI", rgb565, rgb565, 0)
    data = header(4, 4, len(block)) + block
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / name).write_bytes(data)


write("white4x4.dds", 0xFFFF)
write("black4x4.dds", 0x0000)
