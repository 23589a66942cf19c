#!/usr/bin/env python3
"""Writes the sample pictures of the info bar and the command bar, as
uncompressed 32-bit DDS files below data/media/gui/ (found as "base:gui/..."):

- Infobar/: the default portraits civil_male.dds, civil_female.dds,
  civil_child.dds and civil_vehicle.dds (64 x 64), the seat pictures
  icon_infobar_on.dds, icon_infobar_ov.dds, icon_infobar_cl.dds and the
  empty seat infoscreen_infobar_leer.dds (32 x 32);
- icons/Commands/: the four looks (plain, _disabled, _over, _down) of the
  sample commands' buttons, btn_action-<name>.dds (48 x 48).

Run from the repository root."""

import struct
from pathlib import Path

MEDIA = Path("data/media/gui")

CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)


def write_dds(path, size, paint):
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x100F, size, size, size * 4, 0, 0)
    header += b"\0" * 44
    header += struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    assert len(header) == 128
    body = bytearray()
    for y in range(size):
        for x in range(size):
            r, g, b, a = paint(x, y)
            body += struct.pack("<BBBB", b, g, r, a)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + bytes(body))


def portrait(background, figure, vehicle=False, small=False):
    """A head and shoulders (or a car) in the figure colour on a background."""

    def paint(x, y):
        if x in (0, 63) or y in (0, 63):
            return BLACK
        if vehicle:
            body = 10 <= x <= 53 and 28 <= y <= 44
            cab = 18 <= x <= 40 and 18 <= y < 28
            wheel = any((x - cx) ** 2 + (y - 46) ** 2 <= 36 for cx in (20, 44))
            return BLACK if wheel else figure if body or cab else background
        scale = 0.7 if small else 1.0
        head = (x - 32) ** 2 + (y - (26 if not small else 34)) ** 2 <= (11 * scale) ** 2
        shoulders = y >= (44 if not small else 48) and abs(x - 32) <= (22 * scale) + (y - 44) * 0.3
        return figure if head or shoulders else background

    return paint


def seat(fill, border):
    def paint(x, y):
        if x in (0, 31) or y in (0, 31):
            return border
        head = (x - 15.5) ** 2 + (y - 11) ** 2 <= 25
        body = 8 <= x <= 23 and 18 <= y <= 28
        return BLACK if head or body else fill

    return paint


def empty_seat(x, y):
    return (90, 90, 90, 255) if x in (0, 31) or y in (0, 31) else (40, 40, 40, 160)


# the command's colour and a glyph on its button
COMMANDS = {
    "GetFirehose": ((200, 40, 30), "hose"),
    "GetExtinguisher": ((200, 40, 30), "bottle"),
    "GetShears": ((60, 120, 200), "cross"),
    "GetChainsaw": ((60, 120, 200), "bar"),
    "LightOn": ((230, 200, 40), "dot"),
    "LightOff": ((90, 90, 90), "dot"),
    "GoHomeButton": ((40, 160, 60), "house"),
    "Redirect": ((230, 130, 30), "arrow"),
    "GetBarrierTape": ((40, 70, 160), "bar"),
    "GetHandcuffs": ((40, 70, 160), "hose"),
    "GetMegaphone": ((40, 70, 160), "bottle"),
    "GetRedirectSign": ((40, 70, 160), "arrow"),
    "GetRoadBlock": ((40, 70, 160), "cross"),
}


def glyph(kind, x, y):
    cx, cy = x - 23.5, y - 23.5
    if kind == "hose":
        return 9 <= ((cx) ** 2 + (cy) ** 2) ** 0.5 <= 13
    if kind == "bottle":
        return abs(cx) <= 5 and -12 <= cy <= 14 or abs(cx) <= 2 and cy < -12 and cy > -16
    if kind == "cross":
        return abs(abs(cx) - abs(cy)) <= 2 and abs(cx) <= 13
    if kind == "bar":
        return abs(cy) <= 4 and abs(cx) <= 15
    if kind == "dot":
        return cx * cx + cy * cy <= 64
    if kind == "house":
        roof = cy <= -2 and abs(cx) <= cy + 16
        walls = -2 < cy <= 13 and abs(cx) <= 11
        return roof or walls
    if kind == "arrow":
        return abs(cy) <= 3 and -14 <= cx <= 6 or cx > 6 and abs(cy) <= 14 - cx
    return False


def button(colour, kind, look):
    base = {
        "": colour,
        "_over": tuple(min(255, c + 50) for c in colour),
        "_down": tuple(c // 2 for c in colour),
        "_disabled": (110, 110, 110),
    }[look]

    def paint(x, y):
        if x in (0, 1, 46, 47) or y in (0, 1, 46, 47):
            return (20, 20, 20, 255)
        if glyph(kind, x, y):
            return (255, 255, 255, 255) if look != "_disabled" else (170, 170, 170, 255)
        return base + (255,)

    return paint


def main():
    infobar = MEDIA / "Infobar"
    write_dds(infobar / "civil_male.dds", 64, portrait((70, 90, 120, 255), (200, 170, 140, 255)))
    write_dds(infobar / "civil_female.dds", 64, portrait((120, 80, 110, 255), (220, 180, 150, 255)))
    write_dds(infobar / "civil_child.dds", 64, portrait((80, 120, 90, 255), (220, 190, 160, 255), small=True))
    write_dds(infobar / "civil_vehicle.dds", 64, portrait((70, 80, 90, 255), (180, 180, 190, 255), vehicle=True))
    write_dds(infobar / "icon_infobar_on.dds", 32, seat((60, 140, 60, 255), (20, 60, 20, 255)))
    write_dds(infobar / "icon_infobar_ov.dds", 32, seat((90, 190, 90, 255), (240, 240, 240, 255)))
    write_dds(infobar / "icon_infobar_cl.dds", 32, seat((40, 90, 40, 255), (240, 240, 240, 255)))
    write_dds(infobar / "infoscreen_infobar_leer.dds", 32, empty_seat)
    for name, (colour, kind) in COMMANDS.items():
        for look in ("", "_disabled", "_over", "_down"):
            write_dds(MEDIA / "icons" / "Commands" / f"btn_action-{name}{look}.dds", 48, button(colour, kind, look))


if __name__ == "__main__":
    main()
