#!/usr/bin/env python3
"""Writes the sounds and textures that the sample maps' vehicles and
liquids ask for every frame while they are missing:

- data/data/Audio/fx/vehicles/Basket01.wav (played as
  "mod:Audio/FX/Vehicles/Basket01.wav"): a crane's or basket's motor, a
  low hum of one second at 8 kHz, 8-bit mono, that loops;
- data/data/Audio/fx/vehicles/Rotor01.wav: a helicopter's rotor, a beat of
  four blade passes in that second;
- data/data/textures/water/base/liquid6.dds, .../water/normal/water_normal1.dds
  and data/data/textures/skyboxes/___japan_sky.dds (found as
  "base:textures/..."), a liquid's default base texture, normal map and
  sky: 16 x 16 uncompressed 32-bit pictures, a blue-green water, the flat
  normal and a sky that pales towards its lower rows.

Run from the repository root."""

import math
import struct
from pathlib import Path

RATE = 8000
SIZE = 16


def write_wav(path, level):
    """level(i) -> -1..1, the sample i of the second."""
    samples = bytes(128 + int(50 * level(i)) for i in range(RATE))
    header = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    header += b"data" + struct.pack("<I", len(samples))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + samples)


def write_dds(path, paint):
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x100F, SIZE, SIZE, SIZE * 4, 0, 0)
    header += b"\0" * 44
    # an RGB pixel format with alpha: 32 bits, masks red, green, blue, alpha
    header += struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    assert len(header) == 128
    body = b"".join(struct.pack("<BBBB", *reversed(paint(x, y)[:3]), paint(x, y)[3])
                    for y in range(SIZE) for x in range(SIZE))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + body)


def main():
    sounds = Path("data/data/Audio/fx/vehicles")
    # 100 Hz with its second harmonic: a motor
    write_wav(sounds / "Basket01.wav",
              lambda i: 0.7 * math.sin(2.0 * math.pi * 100.0 * i / RATE) + 0.3 * math.sin(2.0 * math.pi * 200.0 * i / RATE))
    # noise-free beats: 60 Hz under an envelope of four passes a second
    write_wav(sounds / "Rotor01.wav",
              lambda i: math.sin(2.0 * math.pi * 60.0 * i / RATE) * (0.3 + 0.7 * abs(math.sin(math.pi * 4.0 * i / RATE))))
    textures = Path("data/data/textures")
    write_dds(textures / "water/base/liquid6.dds",
              lambda x, y: (30, 90 + 4 * ((x + y) % 4), 110 + 3 * (x % 5), 200))
    write_dds(textures / "water/normal/water_normal1.dds", lambda x, y: (128, 128, 255, 255))
    write_dds(textures / "skyboxes/___japan_sky.dds", lambda x, y: (110 + 6 * y, 150 + 5 * y, 230, 255))


if __name__ == "__main__":
    main()
