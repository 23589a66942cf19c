#!/usr/bin/env python3
"""Writes the sample pictures of the transport and evacuation menu and of
the derrick's progress window as uncompressed 32-bit DDS files:

- data/data/gui/TransEvacMenu/: the empty crew slot slot_empty.dds (32 x 32),
  the empty vehicle slot slot_vehicle_empty.dds (64 x 32), the panel
  menu_bg.dds (32 x 32), the send button btn_send[_over|_down].dds (128 x 40)
  and the department toggles btn_<firedept|thw|police|ambulance>[_down].dds
  (40 x 40), each button's picture as large as its button in the layout;
- data/data/gui/VehicleBrowser/: the crew capacity pictures slots_NN.dds
  (32 x 16) for the capacities of the sample units and the test's six;
- beside each sample vehicle unit under data/data/Units/Vehicles/: its slot
  pictures icon_<on|ov|cl>.dds (64 x 32);
- beside the fire fighter under data/data/Units/Personnel/, for its portrait
  row's big name "ff": the crew slot pictures icon_ff_<on|ov|cl|inactive>.dds
  (32 x 32), the squad row pictures browser_ff_<on|ov|cl|dis>.dds (64 x 32)
  and the info bar's seat pictures icon_infobar_<on|ov|cl>.dds (32 x 32);
- data/data/gui/derrick/: the frame derrick_bg.dds (32 x 32), the bar
  progress.dds (16 x 4) and the buttons btn_open.dds and btn_close.dds
  (16 x 32).

Run from the repository root."""

import struct
from pathlib import Path

GUI = Path("data/data/gui")
UNITS = Path("data/data/Units/Vehicles")
PERSONNEL = Path("data/data/Units/Personnel")


def write_dds(path, width, height, fill, border=None):
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x100F, height, width, width * 4, 0, 0)
    header += b"\0" * 44
    header += struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    assert len(header) == 128
    body = bytearray()
    for y in range(height):
        for x in range(width):
            edge = border is not None and (x in (0, width - 1) or y in (0, height - 1))
            r, g, b, a = border if edge else fill
            body += struct.pack("<BBBB", b, g, r, a)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + bytes(body))


def shade(colour, factor):
    r, g, b, a = colour
    return (min(255, int(r * factor)), min(255, int(g * factor)), min(255, int(b * factor)), a)


def main():
    menu = GUI / "TransEvacMenu"
    write_dds(menu / "slot_empty.dds", 32, 32, (40, 40, 48, 255), (120, 120, 140, 255))
    write_dds(menu / "slot_vehicle_empty.dds", 64, 32, (40, 40, 48, 255), (120, 120, 140, 255))
    write_dds(menu / "menu_bg.dds", 32, 32, (20, 24, 32, 230), (90, 90, 110, 255))
    write_dds(menu / "btn_send.dds", 128, 40, (30, 120, 40, 255), (200, 230, 200, 255))
    write_dds(menu / "btn_send_over.dds", 128, 40, (50, 160, 60, 255), (220, 250, 220, 255))
    write_dds(menu / "btn_send_down.dds", 128, 40, (20, 90, 30, 255), (200, 230, 200, 255))
    departments = {
        "firedept": (180, 40, 30, 255),
        "thw": (30, 60, 160, 255),
        "police": (40, 120, 60, 255),
        "ambulance": (220, 220, 220, 255),
    }
    for name, colour in departments.items():
        write_dds(menu / f"btn_{name}.dds", 40, 40, shade(colour, 0.5), (160, 160, 160, 255))
        write_dds(menu / f"btn_{name}_down.dds", 40, 40, colour, (255, 255, 255, 255))

    for capacity in (1, 2, 4, 6):
        write_dds(GUI / "VehicleBrowser" / f"slots_{capacity:02d}.dds", 32, 16, (0, 0, 0, 0), (255, 200, 0, 255))

    units = {
        "Ambulance/RTW": (230, 230, 230, 255),
        "Fire Department/FMB": (200, 40, 30, 255),
        "Fire Department/LF": (220, 60, 40, 255),
        "Police/STW": (40, 140, 70, 255),
        "TEC/GKW": (40, 70, 170, 255),
        "TEC/RL": (60, 90, 190, 255),
    }
    for unit, colour in units.items():
        folder = UNITS / unit
        write_dds(folder / "icon_on.dds", 64, 32, colour, (255, 255, 255, 255))
        write_dds(folder / "icon_ov.dds", 64, 32, shade(colour, 1.15), (255, 255, 0, 255))
        write_dds(folder / "icon_cl.dds", 64, 32, shade(colour, 0.5), (255, 255, 255, 255))

    firefighter = PERSONNEL / "Fire Department/FF"
    colour = (230, 130, 40, 255)
    looks = {"on": colour, "ov": shade(colour, 1.1), "cl": shade(colour, 0.5), "inactive": (90, 90, 90, 255)}
    for look, tone in looks.items():
        write_dds(firefighter / f"icon_ff_{look}.dds", 32, 32, tone, (255, 255, 255, 255))
    looks["dis"] = looks.pop("inactive")
    for look, tone in looks.items():
        write_dds(firefighter / f"browser_ff_{look}.dds", 64, 32, tone, (20, 20, 20, 255))
    for look in ("on", "ov", "cl"):
        write_dds(firefighter / f"icon_infobar_{look}.dds", 32, 32, looks[look], (255, 255, 255, 255))

    derrick = GUI / "derrick"
    write_dds(derrick / "derrick_bg.dds", 32, 32, (20, 24, 32, 220), (90, 90, 110, 255))
    write_dds(derrick / "progress.dds", 16, 4, (240, 170, 20, 255))
    write_dds(derrick / "btn_open.dds", 16, 32, (60, 60, 70, 255), (200, 200, 200, 255))
    write_dds(derrick / "btn_close.dds", 16, 32, (90, 90, 100, 255), (200, 200, 200, 255))


if __name__ == "__main__":
    main()
