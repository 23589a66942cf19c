#!/usr/bin/env python3
"""Writes a silent voice for every hint and supervisor line of the shipped
language file that has none yet:
- data/data/lang/any/Audio/fx/voices/Hints/HINT_*.wav (played as
  "lang:Audio/FX/Voices/Hints/<id>.wav"),
- data/data/lang/any/Audio/fx/voices/Supervisor/SUPERV_*.wav and
  ID_SUPERV_*.wav (played as "lang:Audio/FX/voices/Supervisor/<id>.wav").

A voice's length is how long its message holds the queue of hints and
supervisor lines, so each placeholder lasts as long as its text takes to
read: 15 characters a second, at least 2 seconds. Silence, 2 kHz 8-bit
mono, so that the files stay small. Voices already there are kept.

Run from the repository root."""

import struct
import xml.etree.ElementTree as ET
from pathlib import Path

LANG = Path("data/data/lang/any")
VOICES = LANG / "Audio" / "fx" / "voices"
FOLDERS = {"HINT_": VOICES / "Hints", "SUPERV_": VOICES / "Supervisor", "ID_SUPERV_": VOICES / "Supervisor"}
RATE = 2000
CHARACTERS_PER_SECOND = 15.0
SHORTEST = 2.0


def reading_seconds(text):
    return max(SHORTEST, len(text) / CHARACTERS_PER_SECOND)


def silence(seconds):
    samples = bytes([128]) * int(RATE * seconds)
    header = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    header += b"data" + struct.pack("<I", len(samples))
    return header + samples


def existing(folder, name):
    # the game's file layer ignores case, so a voice of another case counts
    wanted = (name + ".wav").lower()
    return folder.is_dir() and any(path.name.lower() == wanted for path in folder.iterdir())


def main():
    root = ET.parse(LANG / "strings.xml").getroot()
    for string in root.iter("string"):
        name = string.get("name") or ""
        for prefix, folder in FOLDERS.items():
            if not name.startswith(prefix) or existing(folder, name):
                continue
            folder.mkdir(parents=True, exist_ok=True)
            (folder / (name + ".wav")).write_bytes(silence(reading_seconds("".join(string.itertext()))))


if __name__ == "__main__":
    main()
