#!/usr/bin/env python3
"""Writes the spoken briefings of the first five sample campaign missions and
of the training (mission 20) into data/data/Audio/fx/voices/Mission/
(played by the loading page as
"mod:/Audio/FX/Voices/Mission/ID_NN.wav"), 8 kHz 8-bit mono: NN short
rising tones of 150 ms with 100 ms pauses, so that the mission can be told
by ear.

Run from the repository root."""

import math
import struct
from pathlib import Path

OUT = Path("data/data/Audio/fx/voices/Mission")
RATE = 8000
TONE = int(RATE * 0.15)
PAUSE = int(RATE * 0.10)


def write_wav(number):
    samples = bytearray()
    for tone in range(number):
        frequency = 440.0 * (1.0 + 0.25 * tone)
        samples += bytes(128 + int(50 * math.sin(2.0 * math.pi * frequency * i / RATE)) for i in range(TONE))
        samples += bytes([128]) * PAUSE
    header = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    header += b"data" + struct.pack("<I", len(samples))
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / ("ID_%02d.wav" % number)).write_bytes(header + bytes(samples))


def main():
    # the first sample missions and the training (mission 20)
    for number in (1, 2, 3, 4, 5, 20):
        write_wav(number)


if __name__ == "__main__":
    main()
