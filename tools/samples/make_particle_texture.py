#!/usr/bin/env python3
"""Writes data/data/textures/particles/default.dds, the texture the particle
effects of the samples name ("base:/textures/particles/default.dds"): a white puff, opaque in the middle and fading
to clear at its rim, 32 x 32 pixels of uncompressed 32-bit colour (so that a
smoke, a splash or a spark shows as a soft dot in its layer's colour, not as
a square). Run from the repository root."""

import math
import struct
from pathlib import Path

OUT = Path("data/data/textures/particles/default.dds")
SIZE = 32


def header():
    # "DDS ", the 124-byte header: caps, height, width, pitch; the pixel
    # format (32 bytes at 76): RGB with alpha, 32 bits, the channel masks
    h = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x100F, SIZE, SIZE, SIZE * 4, 0, 1)
    h += b"\0" * 44
    h += struct.pack("<IIIIIIII", 32, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    h += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    assert len(h) == 128
    return h


def main():
    pixels = bytearray()
    centre = (SIZE - 1) / 2.0
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - centre, y - centre) / (SIZE / 2.0)
            alpha = max(0.0, 1.0 - r) ** 1.5
            pixels += struct.pack("<I", (int(round(alpha * 255)) << 24) | 0xFFFFFF)
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_bytes(header() + bytes(pixels))


if __name__ == "__main__":
    main()
