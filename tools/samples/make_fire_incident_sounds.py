#!/usr/bin/env python3
"""The sounds of a fire incident, from the explosion to its points, as
silent placeholders.

- data/data/Audio/fx/destruction/explosion03.wav and explosion04.wav
  (played as "mod:Audio/FX/destruction/explosion03.wav" ...): the bomb's;
- explosion05.wav and explosion06.wav: the gas explosion's;
- data/data/Audio/fx/vehicles/extinguish02.wav: the water of a hose or a
  cannon while it puts a fire out;
- data/data/Audio/fx/misc/points.wav: the points of a solved incident;
- data/data/Audio/fx/vehicles/CarDoorClose.wav: a crew's door as it gets
  out of its vehicle;
- data/data/Audio/fx/equipment/fireextinguisher01.wav and
  fireextinguisher02.wav: an extinguisher's first burst and its loop.

Each is half a second of silence, 8-bit mono at 8000 Hz, so that the game
finds every sound it plays until real ones are made.

Run from the repository's root: python3 tools/samples/make_fire_incident_sounds.py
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
    sounds = Path("data/data/Audio/fx/destruction")
    for number in (3, 4, 5, 6):
        write_silence(sounds / ("explosion%02d.wav" % number), 0.5)
    write_silence(Path("data/data/Audio/fx/vehicles/extinguish02.wav"), 0.5)
    write_silence(Path("data/data/Audio/fx/misc/points.wav"), 0.5)
    write_silence(Path("data/data/Audio/fx/vehicles/CarDoorClose.wav"), 0.5)
    for number in (1, 2):
        write_silence(Path("data/data/Audio/fx/equipment/fireextinguisher%02d.wav" % number), 0.5)


if __name__ == "__main__":
    main()
