#!/usr/bin/env python3
"""Writes the sample pictures of vehicle ordering as uncompressed 32-bit DDS
files:

- data/data/gui/OrderMenu/: the panel ordermenu_bg.dds (64 x 64) and the
  department buttons btn_<firedept|police|ambulance|thw>[_over|_down].dds
  (32 x 32) in the departments' colours;
- data/data/gui/VehicleBrowser/: the backgrounds browser_bg.dds and
  info_bg.dds (64 x 64) and the buttons btn_<ok|close|up|down|buy|sell>.dds,
  btn_ok_over.dds and btn_ok_down.dds (32 x 32);
- data/data/gui/Infobar/: the empty and the blocked crew seat
  infoscreen_ico_leer.dds (a free seat's outline) and
  infoscreen_ico_blocked.dds (32 x 32).
The crew count's up and down buttons carry their arrows.
The vehicle units' browser pictures come from make_browser_pictures.py.

Run from the repository root."""

import struct
from pathlib import Path

GUI = Path("data/data/gui")


def write_dds(path, width, height, paint):
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x100F, height, width, width * 4, 0, 0)
    header += b"\0" * 44
    header += struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    assert len(header) == 128
    body = bytearray()
    for y in range(height):
        for x in range(width):
            r, g, b, a = paint(x, y)
            body += struct.pack("<BBBB", b, g, r, a)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + bytes(body))


def framed(width, height, fill, border=(20, 20, 20), alpha=255):
    def paint(x, y):
        edge = x in (0, width - 1) or y in (0, height - 1)
        return (border if edge else fill) + (alpha,)

    return paint


def shade(colour, look):
    if look == "_over":
        return tuple(min(255, c + 60) for c in colour)
    if look == "_down":
        return tuple(c // 2 for c in colour)
    return colour


def arrow(paint, up):
    """The picture with a light triangle on it pointing up or down: the crew
    count's buttons."""

    def painted(x, y):
        row = y - 9 if up else 22 - y
        if 0 <= row <= 13 and abs(x - 15.5) <= row * 0.5 + 0.5:
            return (230, 230, 235, 255)
        return paint(x, y)

    return painted


def empty_seat(x, y):
    """An empty crew seat: a grey square with the outline of a seated person
    in a lighter grey, a place still free."""
    if x in (0, 31) or y in (0, 31):
        return (20, 20, 20, 255)
    head = abs(((x - 15.5) ** 2 + (y - 9.5) ** 2) ** 0.5 - 4.5) <= 0.8
    body = 16 <= y <= 26 and abs(abs(x - 15.5) - 7.5 + (y - 16) * 0.15) <= 0.8
    shoulders = y in (16, 17) and abs(x - 15.5) <= 7.5
    seat = y in (26, 27) and 6 <= x <= 25
    if head or body or shoulders or seat:
        return (140, 140, 140, 255)
    return (70, 70, 70, 255)


DEPARTMENTS = {
    "firedept": (200, 30, 30),
    "police": (30, 80, 200),
    "ambulance": (230, 230, 230),
    "thw": (30, 60, 160),
}


def main():
    write_dds(GUI / "OrderMenu/ordermenu_bg.dds", 64, 64, framed(64, 64, (40, 44, 52), alpha=220))
    for name, colour in DEPARTMENTS.items():
        for look in ("", "_over", "_down"):
            write_dds(GUI / f"OrderMenu/btn_{name}{look}.dds", 32, 32, framed(32, 32, shade(colour, look)))
    write_dds(GUI / "VehicleBrowser/browser_bg.dds", 64, 64, framed(64, 64, (36, 40, 48), alpha=230))
    write_dds(GUI / "VehicleBrowser/info_bg.dds", 64, 64, framed(64, 64, (48, 52, 60), alpha=230))
    buttons = {"ok": (40, 160, 60), "close": (160, 40, 40), "up": (90, 90, 110), "down": (90, 90, 110),
               "buy": (200, 170, 40), "sell": (120, 100, 40)}
    for name, colour in buttons.items():
        paint = framed(32, 32, colour)
        if name in ("up", "down"):
            paint = arrow(paint, name == "up")
        write_dds(GUI / f"VehicleBrowser/btn_{name}.dds", 32, 32, paint)
    for look in ("_over", "_down"):
        write_dds(GUI / f"VehicleBrowser/btn_ok{look}.dds", 32, 32, framed(32, 32, shade(buttons["ok"], look)))
    write_dds(GUI / "Infobar/infoscreen_ico_leer.dds", 32, 32, empty_seat)

    def blocked(x, y):
        cross = abs(x - y) <= 1 or abs(x - (31 - y)) <= 1
        return (150, 20, 20, 255) if cross else (50, 50, 50, 255)

    write_dds(GUI / "Infobar/infoscreen_ico_blocked.dds", 32, 32, blocked)


if __name__ == "__main__":
    main()
