#!/usr/bin/env python3
"""Writes the info bar's patient monitor sounds into data/data/Audio/fx/misc/
(played as "mod:Audio/FX/misc/..."), 8 kHz 8-bit mono, one second each so
that they loop:

- 72_ecg_heartbeat.wav: one 80 ms beep of 1 kHz at the start of the second;
- 73_ecg_flatline.wav: the 1 kHz tone without a pause.

Run from the repository root."""

import math
import struct
from pathlib import Path

OUT = Path("data/data/Audio/fx/misc")
RATE = 8000


def write_wav(name, level):
    """level(i) -> 0..1, the tone's loudness at sample i."""
    samples = bytes(128 + int(60 * level(i) * math.sin(2.0 * math.pi * 1000.0 * i / RATE)) for i in range(RATE))
    header = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    header += b"data" + struct.pack("<I", len(samples))
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / name).write_bytes(header + samples)


def main():
    write_wav("72_ecg_heartbeat.wav", lambda i: 1.0 if i < RATE * 0.08 else 0.0)
    write_wav("73_ecg_flatline.wav", lambda i: 1.0)


if __name__ == "__main__":
    main()
