#!/usr/bin/env python3
"""Writes data/data/textures/weather/rainmap.tga, the texture of the rain's
drops. Each drop is a tall thin triangle from the sky to the ground (its
apex below, at v 1); the texture keeps only a short bright streak above the
apex, clear everywhere else, so that the rain shows as short streaks in the
view, not as lines across it. 16 x 64 pixels of uncompressed 32-bit colour
(TGA, rows from the top). Run from the repository root."""

import struct
from pathlib import Path

OUT = Path("data/data/textures/weather/rainmap.tga")
WIDTH, HEIGHT = 16, 64
# the share of the drop's length (from its lower end) that shows
STREAK = 0.15


def main():
    # id length, no colour map, uncompressed true colour; origin, size, 32
    # bits, 8 alpha bits with the top row first
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, WIDTH, HEIGHT, 32, 0x28)
    pixels = bytearray()
    for y in range(HEIGHT):
        v = (y + 0.5) / HEIGHT
        along = max(0.0, (v - (1.0 - STREAK)) / STREAK)
        for x in range(WIDTH):
            u = (x + 0.5) / WIDTH
            across = max(0.0, 1.0 - abs(u - 0.5) * 2.0)
            alpha = int(round(255 * along * across))
            pixels += bytes((255, 255, 255, alpha))
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_bytes(header + bytes(pixels))


if __name__ == "__main__":
    main()
