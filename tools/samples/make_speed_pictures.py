#!/usr/bin/env python3
"""Writes the game-speed window's pictures below data/data/gui/GameSpeedWindow/
(found as "base:gui/GameSpeedWindow/..."): speed0.dds (normal speed, one
arrow, 32 x 32), speed1.dds (two arrows, 48 x 48) and speed2.dds (three
arrows, 64 x 64): the window takes each picture's size, uncompressed 32-bit
DDS files, the camera-under-helicopter icon's picture below
data/data/gui/CameraUnderHeliIcon/ (heli_icon.dds, 48 x 48), and the help
window's "info.dds" picture (64 x 64) in every sample vehicle unit's folder
below data/data/Units/Vehicles/.

Run from the repository root."""

from pathlib import Path

from make_radar_images import write_dds

GUI = Path("data/data/gui")
UNITS = Path("data/data/Units/Vehicles")


def arrows(count, size):
    def paint(x, y):
        # count triangles pointing right, side by side
        step = size // count
        local = x % step
        half = step // 2
        inside = abs(y - size // 2) <= half - local // 2 and local < step - 2
        return (255, 220, 40, 255) if inside else (0, 0, 0, 0)

    return paint


def heli(x, y):
    ring = abs(((x - 24) ** 2 + (y - 24) ** 2) ** 0.5 - 18) < 3
    return (255, 255, 255, 255) if ring else (30, 60, 120, 200)


def vehicle_info(x, y):
    body = 12 <= y <= 44 and 6 <= x <= 58
    wheel = any(((x - cx) ** 2 + (y - 46) ** 2) < 36 for cx in (16, 48))
    if wheel:
        return (20, 20, 20, 255)
    return (200, 30, 30, 255) if body else (0, 0, 0, 0)


def main():
    write_dds(GUI / "GameSpeedWindow" / "speed0.dds", 32, arrows(1, 32))
    write_dds(GUI / "GameSpeedWindow" / "speed1.dds", 48, arrows(2, 48))
    write_dds(GUI / "GameSpeedWindow" / "speed2.dds", 64, arrows(3, 64))
    write_dds(GUI / "CameraUnderHeliIcon" / "heli_icon.dds", 48, heli)
    for unit in sorted(UNITS.glob("*/*/unit.xml")):
        write_dds(unit.parent / "info.dds", 64, vehicle_info)


if __name__ == "__main__":
    main()
