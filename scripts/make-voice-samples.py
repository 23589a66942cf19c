#!/usr/bin/env python3
"""Writes the placeholder replies of the voice control: one short tone per
sample (8 kHz, 8-bit mono, 50 ms), its pitch rising with the sample's number
so that neighbouring replies can be told apart by ear.

    python3 scripts/make-voice-samples.py [data/data/Audio/fx]
"""
import math
import os
import struct
import sys

RATE = 8000
LENGTH = 400


def tone(path, number):
    frequency = 300.0 + 10.0 * number
    samples = bytes(
        128 + int(60 * math.sin(2.0 * math.pi * frequency * i / RATE)) for i in range(LENGTH)
    )
    header = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    header += b"data" + struct.pack("<I", len(samples))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(header + samples)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "data/data/Audio/fx"
    for number in range(1, 170):
        tone(os.path.join(root, "voices", "Speech", "speech%02d.wav" % number), number)
    for number in list(range(55, 158)) + [161]:
        tone(os.path.join(root, "voices", "Speech", "Man", "call%d.wav" % number), number)
    tone(os.path.join(root, "voices", "Speech", "Woman", "call161.wav"), 161)
    tone(os.path.join(root, "misc", "error.wav"), 0)


if __name__ == "__main__":
    main()
