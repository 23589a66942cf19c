#!/usr/bin/env python3
"""Writes the sample vehicle pictures of the user texture list
(data/data/textures/userdef/*.bmp): plain stripes with a pure-blue corner
that the texture builder turns transparent, one picture per bit depth the
builder reads. Run from the repository root."""

import struct
from pathlib import Path

OUT = Path("data/data/textures/userdef")
W, H = 64, 32
BLUE = (0, 0, 255)


def colour_at(x, y, stripes):
    if x < 8 and y < 8:
        return BLUE
    return stripes[(y // 8) % len(stripes)]


def bmp(bits, stripes, name):
    palette = []
    if bits <= 8:
        palette = [BLUE] + list(stripes)
        palette += [(0, 0, 0)] * ((1 << bits) - len(palette))
    row_size = (W * bits + 31) // 32 * 4
    pixels = bytearray()
    for y in range(H - 1, -1, -1):  # bottom row first
        row = bytearray(row_size)
        for x in range(W):
            c = colour_at(x, y, stripes)
            if bits >= 24:
                at = x * (bits // 8)
                row[at:at + 3] = bytes((c[2], c[1], c[0]))
                if bits == 32:
                    row[at + 3] = 0  # no alpha: the builder makes it opaque
            else:
                index = palette.index(c)
                bit = x * bits
                row[bit // 8] |= index << (8 - bits - bit % 8)
        pixels += row
    pal = b"".join(bytes((c[2], c[1], c[0], 0)) for c in palette)
    offset = 54 + len(pal)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, bits, 0, len(pixels), 2835, 2835, len(palette), 0)
    (OUT / name).write_bytes(header + info + pal + pixels)


OUT.mkdir(parents=True, exist_ok=True)
bmp(24, [(200, 20, 20), (230, 230, 230)], "firedept_truck.bmp")
bmp(8, [(20, 80, 40), (230, 230, 230)], "police_car.bmp")
bmp(4, [(240, 240, 240), (220, 120, 0)], "ambulance_van.bmp")
bmp(32, [(20, 40, 160), (230, 230, 230)], "tec_truck.bmp")
