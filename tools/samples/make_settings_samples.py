#!/usr/bin/env python3
"""Writes the sample files of the front end's settings screens, 8 kHz 8-bit
mono sounds and a flat DXT1 picture:

- data/data/Audio/fx/sirens/vxsiren01.wav (played as
  "mod:Audio/FX/sirens/vxsiren01.wav"): the effects volume's test sound, a
  tone sweeping between 600 Hz and 1200 Hz for one second;
- data/data/lang/any/Audio/fx/voices/Hints/SUPERV_TUTORIAL_03.wav
  ("lang:Audio/FX/voices/Hints/SUPERV_TUTORIAL_03.wav"): the video volume's
  test sound, a low 220 Hz tone for one second;
- data/data/Audio/fx/misc/spacebeep.wav ("mod:Audio/FX/misc/spacebeep.wav"):
  the calibration's beep, 1.5 kHz for 100 ms;
- data/data/gui/MainMenu/mm_icon_moddefault.dds: the icon of a modification
  without one of its own, 64 x 64 grey.

Run from the repository root."""

import math
import struct
from pathlib import Path

RATE = 8000


def write_wav(path, frequency, seconds):
    """frequency(t) -> Hz at time t seconds."""
    phase = 0.0
    samples = bytearray()
    for i in range(int(RATE * seconds)):
        phase += 2.0 * math.pi * frequency(i / RATE) / RATE
        samples.append(128 + int(60 * math.sin(phase)))
    header = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    header += b"data" + struct.pack("<I", len(samples))
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + bytes(samples))


def write_flat_dds(path, width, height, colour):
    r, g, b = colour
    c = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
    block = struct.pack("<HHI", c, c, 0)
    blocks = (width // 4) * (height // 4)
    flags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000
    pixel_format = struct.pack("<II4sIIIII", 32, 0x4, b"DXT1", 0, 0, 0, 0, 0)
    caps = struct.pack("<IIII", 0x1000, 0, 0, 0)
    header = (b"DDS " + struct.pack("<IIIIIII", 124, flags, height, width, len(block) * blocks, 0, 0)
              + b"\0" * 44 + pixel_format + caps + b"\0" * 4)
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + block * blocks)


def main():
    write_wav("data/data/Audio/fx/sirens/vxsiren01.wav", lambda t: 900.0 + 300.0 * math.sin(2.0 * math.pi * 2.0 * t),
              1.0)
    write_wav("data/data/lang/any/Audio/fx/voices/Hints/SUPERV_TUTORIAL_03.wav", lambda t: 220.0, 1.0)
    write_wav("data/data/Audio/fx/misc/spacebeep.wav", lambda t: 1500.0, 0.1)
    write_flat_dds("data/data/gui/MainMenu/mm_icon_moddefault.dds", 64, 64, (128, 128, 128))


if __name__ == "__main__":
    main()
