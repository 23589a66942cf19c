#!/usr/bin/env python3
"""The sounds mission 1 plays after its fire, as silent placeholders.

- data/data/Audio/fx/destruction/cologne01.wav and klonk02.wav (played
  as "mod:Audio/FX/destruction/cologne01.wav" ...): the crossing's crash
  and the wreck's knock in its cut-scene;
- data/data/Audio/fx/equipment/Shears01.wav: the rescue shears cutting a
  wreck open.

Each is half a second of silence, 8-bit mono at 8000 Hz, so that the game
finds every sound it plays until real ones are made.

Run from the repository's root: python3 tools/samples/make_mission_one_sounds.py
"""

import struct
from pathlib import Path

RATE = 8000


def write_silence(path, seconds):
    samples = bytes([128]) * int(RATE * seconds)
    header = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    header += b"data" + struct.pack("<I", len(samples))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + samples)


def main():
    for name in ("cologne01.wav", "klonk02.wav"):
        write_silence(Path("data/data/Audio/fx/destruction") / name, 0.5)
    write_silence(Path("data/data/Audio/fx/equipment/Shears01.wav"), 0.5)


if __name__ == "__main__":
    main()
