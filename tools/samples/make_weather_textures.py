#!/usr/bin/env python3
"""Writes the weather's textures below data/data/textures, where the game
looks for them first:

  weather/rainmap.tga      the rain's drops
  hailmap.tga              the hail's pellets
  weather/meteor.tga       the meteors' glowing heads and fiery trails
  weather/snowmap.dds      the snow's flakes
  weather/dustmap_layer0.tga, weather/dustmap_layer1.tga
                           the storm's two drifting dust layers

Each rain or hail drop is a tall thin triangle from the sky to the ground
(its apex below, at v 1, u 0.5); its texture keeps only what shows near the
apex, clear everywhere else, so that the rain shows as short streaks and the
hail as small pellets in the view, not as lines across it; a meteor is a
white-hot head on the apex with an orange trail fading above it. A snow flake is
a small triangle (its apex below, at v 0); its texture is a soft round flake
inside it, clear at the corners. The dust layers are tiling, half clear
clouds of light brown dust. TGA files are uncompressed 32-bit colour with the
top row first; the DDS file is uncompressed 32-bit colour.

Usage, from the repository's root:
  python3 tools/samples/make_weather_textures.py          writes data/data/textures
  python3 tools/samples/make_weather_textures.py OUTDIR   writes below OUTDIR instead
"""

import math
import struct
import sys
from pathlib import Path

# the share of the rain drop's length (from its lower end) that shows
STREAK = 0.15
# the hail pellet's size as shares of the texture's width and height
PELLET_U, PELLET_V = 0.35, 0.06
# the meteor's head (shares of the width and height) and its trail's length
HEAD_U, HEAD_V, TRAIL = 0.4, 0.07, 0.4


def tga(width, height, pixels):
    """Uncompressed true colour, 8 alpha bits, the top row first; pixels
    are (r, g, b, a) rows from the top."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    body = bytearray()
    for r, g, b, a in pixels:
        # TGA keeps blue, green, red, alpha
        body += bytes((b, g, r, a))
    return header + bytes(body)


def dds(width, height, pixels):
    """Uncompressed 32-bit colour: the 124-byte header with channel masks
    for red, green, blue and alpha from the lowest byte."""
    flags = 0x1 | 0x2 | 0x4 | 0x1000  # caps, height, width, pixel format
    pitch = width * 4
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, flags, height, width, pitch, 0, 1)
    header += b"\0" * 44
    # the pixel format: RGB with alpha, 32 bits, the masks
    header += struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32, 0x000000FF, 0x0000FF00, 0x00FF0000,
                          0xFF000000)
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    body = bytearray()
    for r, g, b, a in pixels:
        body += bytes((r, g, b, a))
    return header + bytes(body)


def grid(width, height, alpha_at, colour=(255, 255, 255)):
    """Pixels whose alpha is alpha_at(u, v) in 0..1 at each pixel's centre."""
    out = []
    for y in range(height):
        v = (y + 0.5) / height
        for x in range(width):
            u = (x + 0.5) / width
            a = max(0.0, min(1.0, alpha_at(u, v)))
            out.append(colour + (int(round(255 * a)),))
    return out


def rain_alpha(u, v):
    along = max(0.0, (v - (1.0 - STREAK)) / STREAK)
    across = max(0.0, 1.0 - abs(u - 0.5) * 2.0)
    return along * across


def hail_alpha(u, v):
    # a round pellet resting on the apex, with a faint short trail above it
    du = (u - 0.5) / PELLET_U
    dv = (v - (1.0 - PELLET_V)) / PELLET_V
    pellet = 1.0 - math.sqrt(du * du + dv * dv)
    trail_along = max(0.0, (v - (1.0 - 4 * PELLET_V)) / (3 * PELLET_V))
    trail = 0.3 * trail_along * max(0.0, 1.0 - abs(u - 0.5) * 4.0)
    return max(min(1.0, pellet * 3.0), trail)


def meteor(width, height):
    """A white-hot head resting on the apex, an orange trail above it that
    narrows and fades out over TRAIL of the height; clear above that."""
    head_colour, trail_colour = (255, 244, 214), (255, 128, 32)
    out = []
    for y in range(height):
        v = (y + 0.5) / height
        for x in range(width):
            u = (x + 0.5) / width
            du = (u - 0.5) / HEAD_U
            dv = (v - (1.0 - HEAD_V)) / HEAD_V
            head = max(0.0, min(1.0, (1.0 - math.sqrt(du * du + dv * dv)) * 3.0))
            along = max(0.0, (v - (1.0 - TRAIL)) / (TRAIL - HEAD_V)) if v < 1.0 - HEAD_V else 1.0
            across = max(0.0, 1.0 - abs(u - 0.5) / (HEAD_U * (0.3 + 0.7 * along)))
            trail = min(1.0, along * across) * 0.85
            a = max(head, trail)
            # the colour runs from the trail's orange into the head's white
            w = head / a if a > 0 else 0.0
            colour = tuple(int(round(trail_colour[i] + (head_colour[i] - trail_colour[i]) * w)) for i in range(3))
            out.append(colour + (int(round(255 * a)),))
    return out


def snow_alpha(u, v):
    # the flake triangle's corners lie at (0, 1), (1, 1) and (0.5, 0); its
    # inscribed circle is centred at about (0.5, 0.69) with a radius of 0.31
    du = u - 0.5
    dv = v - 0.69
    d = math.sqrt(du * du + dv * dv) / 0.26
    return min(1.0, max(0.0, (1.0 - d) * 2.5))


def lattice(seed, n):
    """A tiling lattice of n x n values in 0..1 from a small generator of
    our own (the same bytes on every machine)."""
    state = seed
    values = []
    for _ in range(n * n):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        values.append((state >> 8) / float(1 << 23))
    return values


def smooth_noise(values, n, u, v):
    x, y = u * n, v * n
    x0, y0 = int(math.floor(x)) % n, int(math.floor(y)) % n
    x1, y1 = (x0 + 1) % n, (y0 + 1) % n
    fx, fy = x - math.floor(x), y - math.floor(y)
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    a = values[y0 * n + x0] * (1 - fx) + values[y0 * n + x1] * fx
    b = values[y1 * n + x0] * (1 - fx) + values[y1 * n + x1] * fx
    return a * (1 - fy) + b * fy


def dust(seed, size=64):
    """A tiling cloud of dust: two octaves of smooth noise, the thin half
    left clear."""
    coarse = lattice(seed, 4)
    fine = lattice(seed + 7, 8)

    def alpha(u, v):
        value = 0.65 * smooth_noise(coarse, 4, u, v) + 0.35 * smooth_noise(fine, 8, u, v)
        return max(0.0, value - 0.45) * 1.1

    return grid(size, size, alpha, colour=(196, 170, 128))


def all_textures():
    """File name below the textures folder -> bytes."""
    return {
        "weather/rainmap.tga": tga(16, 64, grid(16, 64, rain_alpha)),
        "hailmap.tga": tga(16, 64, grid(16, 64, hail_alpha, colour=(236, 240, 245))),
        "weather/meteor.tga": tga(16, 64, meteor(16, 64)),
        "weather/snowmap.dds": dds(16, 16, grid(16, 16, snow_alpha)),
        "weather/dustmap_layer0.tga": tga(64, 64, dust(4100)),
        "weather/dustmap_layer1.tga": tga(64, 64, dust(1904)),
    }


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("data/data/textures")
    for name, data in sorted(all_textures().items()):
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
