#!/usr/bin/env python3
"""Writes the front end's sample pictures under data/data/gui: the main
menu's buttons in their four states for both editions, its frames,
backgrounds and decorations, the notice's window pictures, the credits
page's decorations and the end screen's picture. Each is flat DXT1 in one
colour (the elements stretch them), the frames a border around a
see-through middle; the states differ in brightness so a
highlighted or pressed button shows. Run from the repository root."""

import struct
from pathlib import Path

OUT = Path("data/data/gui")


def header(width, height, linear_size):
    # DDSD_CAPS | HEIGHT | WIDTH | PIXELFORMAT | LINEARSIZE
    flags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000
    pixel_format = struct.pack("<II4sIIIII", 32, 0x4, b"DXT1", 0, 0, 0, 0, 0)
    caps = struct.pack("<IIII", 0x1000, 0, 0, 0)
    return (b"DDS " + struct.pack("<IIIIIII", 124, flags, height, width, linear_size, 0, 0)
            + b"\0" * 44 + pixel_format + caps + b"\0" * 4)


def rgb565(r, g, b):
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)


def write(name, width, height, colour):
    c = rgb565(*colour)
    # both end colours the same and every index 0: one flat colour
    block = struct.pack("<HHI", c, c, 0)
    blocks = (width // 4) * (height // 4)
    data = header(width, height, len(block) * blocks) + block * blocks
    path = OUT / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def write_frame(name, size, colour):
    # a frame one block wide around a see-through middle: DXT1 blocks whose
    # first colour is not above the second draw index 3 transparent
    c = rgb565(*colour)
    edge = struct.pack("<HHI", c, c, 0)
    clear = struct.pack("<HHI", 0, 0, 0xFFFFFFFF)
    side = size // 4
    blocks = b"".join(edge if x in (0, side - 1) or y in (0, side - 1) else clear
                      for y in range(side) for x in range(side))
    path = OUT / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header(size, size, len(blocks)) + blocks)


def scaled(colour, factor):
    return tuple(min(255, int(v * factor)) for v in colour)


def button(base, colour):
    for suffix, factor in (("", 1.0), ("_over", 1.4), ("_down", 0.7), ("_disabled", 0.4)):
        write("MainMenu/%s%s.dds" % (base, suffix), 16, 8, scaled(colour, factor))


RED = (176, 32, 24)
VIOLET = (120, 48, 150)
button("btn_mainmenu", RED)
button("btn_mainmenu_4200", VIOLET)
for label in ("campaign", "freeplay", "teamplay", "achievements"):
    button("btn_mainmenu-%s" % label, (40, 40, 48))
    button("btn_mainmenu-%s_case4200" % label, (48, 32, 64))
button("btn_mainmenu_case4200", VIOLET)
button("btn_mainmenu_case4100", RED)

write("MainMenu/bg_4100_original.dds", 64, 48, (24, 40, 72))
write("MainMenu/bg_4100.dds", 64, 48, (24, 40, 72))
write("MainMenu/bg_4200.dds", 64, 48, (48, 24, 72))
# the main menu's frame only frames its box: the menus that open in its
# place are not drawn over a panel of it
write_frame("MainMenu/sm_mainmenu-frame.dds", 128, (96, 96, 104))
write_frame("MainMenu/sm_mainmenu-frame_violet.dds", 128, (104, 72, 128))
write("MainMenu/sm_menubtn-frame01-04.dds", 8, 32, (200, 200, 208))
write("MainMenu/sm_menubtn-frame01-04_violet.dds", 8, 32, (168, 120, 200))
write("MainMenu/sm_textwindow.dds", 32, 16, (32, 32, 40))
write("MainMenu/sm_textwindow_01.dds", 32, 16, (40, 40, 32))
write("MainMenu/Credits/sm_credits-slider.dds", 8, 32, (200, 200, 208))
write("MainMenu/Credits/sm_credits-window.dds", 32, 32, (16, 16, 24))
write("demoend.dds", 64, 48, (16, 24, 40))
