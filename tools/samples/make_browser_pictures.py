#!/usr/bin/env python3
"""Writes the vehicle browsers' row pictures beside each sample vehicle unit
under data/data/Units/Vehicles/: browser_<on|dis|ov|cl>.dds (160 x 64,
uncompressed 32-bit DDS, the size of the row's button), and the vehicle info
dialog's picture big_order.dds (120 x 60, the same drawing).
Beside each person and equipment unit that data/data/specs/portraits.xml
names, big_order.dds (60 x 60): the person in the service's clothes (a red
helmet for fire fighters, a grey mask over the face for those with a
breathing set, a white coat with a red cross for the doctor, orange for the
paramedics, a green cap for the police) or a coiled fire hose.
Beside each equipment unit, the vehicle info dialog's equipment button
pictures icon.dds, icon_active.dds and icon_down.dds (32 x 32, the button's
size): the equipment's drawing, brighter with a yellow rim when active and
darker when pressed.

Each picture shows the vehicle from the side in its colours above its name:
a fire engine with its ladder and hose reel, a tanker with its round tank, a
small command car, a patrol car with its light bar, an ambulance van with its
red band and cross, a rescue helicopter, a rescue truck with its crane arm,
an equipment truck with its box. The name is the part before the ':' of the
unit's tooltip text (ID_TOOLTIP_<unit>) in data/data/lang/any/strings.xml,
in capitals, on the department's colour. The four looks: on as drawn, dis
greyed, ov brighter with a yellow rim, cl darker (pressed).

Run from the repository root."""

import sys
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_gui_art import FONT  # noqa: E402
from make_ordering_images import write_dds  # noqa: E402

UNITS = Path("data/data/Units/Vehicles")
STRINGS = Path("data/data/lang/any/strings.xml")
PORTRAITS = Path("data/data/specs/portraits.xml")
ALL_UNITS = Path("data/data/Units")
WIDTH, HEIGHT = 160, 64
BAND = 48  # the name band's first row
SHIFT = (WIDTH - 128) // 2  # the drawings are laid out on 128 columns, centred

GROUND = (34, 38, 46)
TYRE = (20, 20, 20)
GLASS = (150, 200, 230)
RED = (200, 30, 30)
WHITE = (235, 235, 235)
GREEN = (40, 120, 60)
BLUE = (40, 70, 170)
GREY = (150, 150, 150)
LIGHT = (60, 110, 255)
ORANGE = (240, 130, 30)

DEPARTMENT_BANDS = {"Fire Department": (120, 20, 20), "Police": (20, 80, 40), "Ambulance": (96, 96, 104),
                    "TEC": (20, 40, 110)}


def box(shapes, x0, y0, x1, y1, colour):
    shapes.append(("box", x0, y0, x1, y1, colour))


def wheel(shapes, cx, cy, r, colour=TYRE):
    shapes.append(("disc", cx, cy, r, colour))


def truck(shapes, body, cab=None, length=100):
    """A truck from the side, its cab at the right: body, cab with window,
    two axles."""
    left = 64 - length // 2
    right = left + length
    box(shapes, left, 16, right - 22, 38, body)
    box(shapes, right - 22, 20, right, 38, cab or body)
    box(shapes, right - 16, 23, right - 4, 30, GLASS)
    wheel(shapes, left + 14, 39, 6)
    wheel(shapes, right - 12, 39, 6)
    return left, right


def car(shapes, body, length=70):
    left = 64 - length // 2
    right = left + length
    box(shapes, left, 26, right, 38, body)
    box(shapes, left + 14, 17, right - 16, 26, body)
    box(shapes, left + 18, 19, right - 20, 25, GLASS)
    wheel(shapes, left + 12, 39, 5)
    wheel(shapes, right - 12, 39, 5)
    return left, right


def draw_lf(shapes):
    left, right = truck(shapes, RED)
    box(shapes, left + 2, 11, right - 26, 13, GREY)  # the ladder on the roof
    for x in range(left + 4, right - 26, 8):
        box(shapes, x, 9, x + 1, 15, GREY)
    shapes.append(("disc", left + 40, 28, 6, WHITE))  # the hose reel
    shapes.append(("disc", left + 40, 28, 3, RED))


def draw_tlf(shapes):
    left, right = truck(shapes, RED)
    box(shapes, left + 4, 10, right - 28, 16, RED)  # the round water tank
    shapes.append(("disc", left + 4, 13, 3, RED))
    shapes.append(("disc", right - 28, 13, 3, RED))
    box(shapes, left + 4, 24, right - 28, 26, WHITE)


def draw_fmb(shapes):
    left, right = car(shapes, RED, 64)
    box(shapes, left + 24, 14, left + 40, 16, LIGHT)
    box(shapes, left + 4, 30, right - 4, 32, WHITE)


def draw_stw(shapes):
    left, right = car(shapes, WHITE, 74)
    box(shapes, left, 29, right, 33, GREEN)
    box(shapes, left + 26, 13, left + 44, 16, LIGHT)


def draw_rtw(shapes):
    left = 22
    right = 106
    box(shapes, left, 14, right - 18, 38, WHITE)  # the van's box
    box(shapes, right - 18, 22, right, 38, WHITE)
    box(shapes, right - 14, 24, right - 4, 30, GLASS)
    box(shapes, left, 31, right, 34, ORANGE)  # the band
    box(shapes, left + 26, 18, left + 30, 30, RED)  # the cross
    box(shapes, left + 22, 22, left + 34, 26, RED)
    box(shapes, left + 10, 11, left + 20, 14, LIGHT)
    wheel(shapes, left + 14, 39, 6)
    wheel(shapes, right - 12, 39, 6)


def draw_rhc(shapes):
    box(shapes, 40, 20, 84, 34, WHITE)  # the cabin
    shapes.append(("disc", 84, 27, 7, WHITE))
    box(shapes, 84, 22, 92, 28, GLASS)
    box(shapes, 10, 24, 40, 28, WHITE)  # the tail boom
    box(shapes, 8, 16, 12, 28, RED)  # the tail fin
    box(shapes, 18, 12, 110, 14, GREY)  # the rotor
    box(shapes, 60, 14, 63, 20, GREY)
    box(shapes, 48, 24, 56, 28, RED)
    box(shapes, 40, 38, 88, 39, GREY)  # the skids
    box(shapes, 50, 34, 51, 38, GREY)
    box(shapes, 76, 34, 77, 38, GREY)


def draw_rl(shapes):
    left, right = truck(shapes, BLUE)
    # the crane arm, raised towards the back
    for i in range(36):
        box(shapes, left + 40 - i, 15 - i // 4, left + 42 - i, 17 - i // 4, ORANGE)
    box(shapes, left + 4, 4, left + 6, 12, GREY)  # its hook rope
    box(shapes, left + 2, 30, right - 24, 32, WHITE)


def draw_gkw(shapes):
    left, right = truck(shapes, BLUE)
    box(shapes, left + 2, 18, right - 24, 33, (60, 90, 190))  # the equipment box
    for x in range(left + 10, right - 24, 12):
        box(shapes, x, 18, x + 1, 33, BLUE)
    box(shapes, right - 18, 17, right - 6, 19, LIGHT)


VEHICLES = {"LF": draw_lf, "TLF": draw_tlf, "FMB": draw_fmb, "STW": draw_stw, "RTW": draw_rtw, "RHC": draw_rhc,
            "RL": draw_rl, "GKW": draw_gkw}


def tooltip_names():
    names = {}
    for string in ET.parse(STRINGS).getroot().iter("string"):
        key = string.get("name", "")
        if key.startswith("ID_TOOLTIP_") and string.text:
            names[key[len("ID_TOOLTIP_"):]] = string.text.split(":")[0].strip()
    return names


def name_pixels(name, width=WIDTH, height=HEIGHT, band=BAND):
    """The lit pixels of the name in capitals, centred in the band."""
    text = name.upper()
    scale = 1
    text_width = len(text) * 6 - 1
    if text_width > width - 4:
        raise SystemExit(f"the name {name!r} does not fit its picture")
    left = (width - text_width) // 2
    top = band + (height - band - 7) // 2
    lit = set()
    for i, c in enumerate(text):
        for row, bits in enumerate(FONT.get(c, ["00000"] * 7)):
            for col, bit in enumerate(bits):
                if bit == "1":
                    lit.add((left + i * 6 + col * scale, top + row))
    return lit


def painter(shapes, band, lit, top=BAND, shift=SHIFT, ground=44):
    def paint(x, y):
        if y >= top:
            return WHITE if (x, y) in lit else band
        colour = GROUND if y < ground else (60, 60, 60)
        x -= shift
        for shape in shapes:
            if shape[0] == "box":
                _, x0, y0, x1, y1, c = shape
                if x0 <= x < x1 and y0 <= y < y1:
                    colour = c
            else:
                _, cx, cy, r, c = shape
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    colour = c
        return colour

    return paint


def look(paint, kind, width=WIDTH, height=HEIGHT):
    def grey(c):
        v = (c[0] * 30 + c[1] * 59 + c[2] * 11) // 100
        return (v // 2 + 40,) * 3

    def lighter(c):
        return tuple(min(255, v + 40) for v in c)

    def darker(c):
        return tuple(v * 2 // 3 for v in c)

    def out(x, y):
        c = paint(x, y)
        edge = x in (0, width - 1) or y in (0, height - 1)
        if kind == "dis":
            c = grey(c)
        elif kind == "ov":
            c = (255, 210, 60) if edge else lighter(c)
        elif kind == "cl":
            c = (20, 20, 20) if edge else darker(c)
        elif edge:
            c = (20, 20, 20)
        return c + (255,)

    return out


SKIN = (230, 190, 150)
DARK_RED = (150, 20, 20)
PERSON_SIZE = 60


def person(shapes, coat, hat=None, mask=False, cross=False):
    """A person from the front: head, body, arms and legs."""
    box(shapes, 18, 28, 42, 50, coat)  # the body
    box(shapes, 12, 29, 18, 46, coat)  # the arms
    box(shapes, 42, 29, 48, 46, coat)
    box(shapes, 20, 50, 28, 58, (40, 40, 50))  # the legs
    box(shapes, 32, 50, 40, 58, (40, 40, 50))
    shapes.append(("disc", 30, 18, 9, SKIN))  # the head
    if hat is not None:
        box(shapes, 20, 7, 40, 13, hat)
        box(shapes, 17, 12, 43, 14, hat)
    if mask:
        box(shapes, 23, 16, 37, 26, GREY)
        shapes.append(("disc", 30, 24, 3, (60, 60, 60)))
    if cross:
        box(shapes, 28, 31, 32, 43, RED)
        box(shapes, 24, 35, 36, 39, RED)


def hose(shapes):
    for r, c in ((20, WHITE), (17, GROUND), (14, WHITE), (11, GROUND), (8, WHITE), (5, GROUND)):
        shapes.append(("disc", 30, 30, r, c))
    box(shapes, 30, 48, 56, 52, WHITE)  # the loose end with its coupling
    box(shapes, 50, 46, 56, 54, GREY)


PEOPLE = {
    "FF": lambda s: person(s, DARK_RED, hat=RED),
    "FIREFIGHTER": lambda s: person(s, (60, 60, 70), hat=RED),
    "FIREFIGHTERMASK": lambda s: person(s, (60, 60, 70), hat=RED, mask=True),
    "DOCTOR": lambda s: person(s, WHITE, cross=True),
    "PARAMEDICS": lambda s: person(s, ORANGE, cross=True),
    "PO": lambda s: person(s, GREEN, hat=(20, 70, 30)),
    "RS": lambda s: person(s, ORANGE),
    "TEC": lambda s: person(s, BLUE, hat=WHITE),
    "Hose": hose,
}


def unit_folders():
    """Unit id to its folder, over vehicles, personnel and equipment."""
    folders = {}
    for unit in sorted(ALL_UNITS.glob("*/**/unit.xml")):
        folders[ET.parse(unit).getroot().get("id")] = unit.parent
    return folders


def write_portraits(folders):
    for portrait in ET.parse(PORTRAITS).getroot().iter("portrait"):
        uid = portrait.get("unit")
        if uid in VEHICLES or uid not in folders:
            continue
        if uid not in PEOPLE:
            raise SystemExit(f"no drawing for the unit {uid} that the portraits name")
        shapes = []
        PEOPLE[uid](shapes)
        paint = painter(shapes, GROUND, set(), top=PERSON_SIZE, shift=0, ground=PERSON_SIZE)
        write_dds(folders[uid] / "big_order.dds", PERSON_SIZE, PERSON_SIZE,
                  look(paint, "on", PERSON_SIZE, PERSON_SIZE))


EQUIPMENT = Path("data/data/Units/Equipment")
ICON_SIZE = 32


def write_equipment_icons():
    """The equipment buttons' three looks, the portrait's drawing scaled down
    to the button."""
    for unit in sorted(EQUIPMENT.glob("*/unit.xml")):
        uid = ET.parse(unit).getroot().get("id")
        if uid not in PEOPLE:
            raise SystemExit(f"no drawing for the equipment unit {uid}")
        shapes = []
        PEOPLE[uid](shapes)
        drawing = painter(shapes, GROUND, set(), top=PERSON_SIZE, shift=0, ground=PERSON_SIZE)

        def scaled(x, y, drawing=drawing):
            return drawing(x * PERSON_SIZE // ICON_SIZE, y * PERSON_SIZE // ICON_SIZE)

        for kind, suffix in (("on", ""), ("ov", "_active"), ("cl", "_down")):
            write_dds(unit.parent / f"icon{suffix}.dds", ICON_SIZE, ICON_SIZE,
                      look(scaled, kind, ICON_SIZE, ICON_SIZE))


def main():
    names = tooltip_names()
    for unit in sorted(UNITS.glob("*/*/unit.xml")):
        folder = unit.parent
        uid = ET.parse(unit).getroot().get("id")
        if uid not in VEHICLES:
            raise SystemExit(f"no drawing for the vehicle unit {uid}")
        if uid not in names:
            raise SystemExit(f"ID_TOOLTIP_{uid} has no text in {STRINGS}")
        shapes = []
        VEHICLES[uid](shapes)
        band = DEPARTMENT_BANDS.get(folder.parent.name, (80, 80, 80))
        paint = painter(shapes, band, name_pixels(names[uid]))
        for kind in ("on", "dis", "ov", "cl"):
            write_dds(folder / f"browser_{kind}.dds", WIDTH, HEIGHT, look(paint, kind))
        # the vehicle info dialog's picture: the drawing alone (the dialog
        # names the vehicle)
        big = painter(shapes, band, set(), top=60, shift=-4, ground=45)
        write_dds(folder / "big_order.dds", 120, 60, look(big, "on", 120, 60))
    write_portraits(unit_folders())
    write_equipment_icons()


if __name__ == "__main__":
    main()
