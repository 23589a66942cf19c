#!/usr/bin/env python3
"""Writes the campaign screens' sample pictures under data/data/gui: the
campaign menu's mission rows (selection bar, medal frame and the gold,
silver and bronze medals), the loading page's pictures of the sample
campaign's missions with their four cycling variants, the freeplay maps'
pictures, the progress bar, the marker and the info box, and the Plusara
progress window's maps. Flat DXT1 in one colour each, as the main menu's;
a mission's variants differ in brightness so the cycle shows. Run from the
repository root."""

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


def write(name, width, height, colour):
    r, g, b = colour
    c = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
    # both end colours the same and every index 0: one flat colour
    block = struct.pack("<HHI", c, c, 0)
    blocks = (width // 4) * (height // 4)
    path = OUT / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header(width, height, len(block) * blocks) + block * blocks)


def scaled(colour, factor):
    return tuple(min(255, int(v * factor)) for v in colour)

# the mission rows
write("MainMenu/Campaign/row_select.dds", 16, 8, (40, 40, 48))
write("MainMenu/Campaign/row_selected.dds", 16, 8, (176, 32, 24))
write("MainMenu/Campaign/medal_frame.dds", 8, 8, (64, 64, 72))
write("MainMenu/Campaign/medal_gold.dds", 8, 8, (232, 192, 40))
write("MainMenu/Campaign/medal_silver.dds", 8, 8, (192, 192, 200))
write("MainMenu/Campaign/medal_bronze.dds", 8, 8, (176, 104, 48))
write("MainMenu/Campaign/sm_missionselect.dds", 32, 32, (20, 24, 32))

# the loading page: one picture per mission of the sample campaign (1 to
# 12 and the tutorial), its four variants brighter each time
MISSIONS = ["m%02d" % n for n in range(1, 13)] + ["tutorial"]
for i, name in enumerate(MISSIONS):
    colour = (40 + 12 * i, 72, 160 - 8 * i)
    write("loading/bg_%s.dds" % name, 64, 48, colour)
    for variant in range(1, 5):
        write("loading/bg_%s_%02d.dds" % (name, variant), 64, 48, scaled(colour, 0.6 + 0.2 * variant))
for n in range(1, 6):
    colour = (48, 120 + 20 * n, 64)
    write("loading/bg_fp%d.dds" % n, 64, 48, colour)
    write("loading/bg_fp%d_01.dds" % n, 64, 48, colour)
    for variant in range(2, 5):
        write("loading/bg_fp%d_%02d.dds" % (n, variant), 64, 48, scaled(colour, 0.6 + 0.2 * variant))
write("loading/bg_.dds", 64, 48, (32, 32, 32))
write("loading/bg__01.dds", 64, 48, (32, 32, 32))
write("loading/progressbar.dds", 256, 8, (232, 160, 32))
write("loading/progressframe.dds", 32, 8, (24, 24, 24))
write("loading/marker.dds", 8, 8, (240, 40, 32))
write("loading/infobox.dds", 32, 16, (16, 16, 24))

# the Plusara progress window: the overview and three stage maps
write("PlusaraProgressWindow/window.dds", 32, 32, (16, 20, 28))
write("PlusaraProgressWindow/map0.dds", 32, 32, (40, 96, 56))
write("PlusaraProgressWindow/map1.dds", 32, 32, (120, 96, 40))
write("PlusaraProgressWindow/map2.dds", 32, 32, (140, 72, 40))
write("PlusaraProgressWindow/map3.dds", 32, 32, (160, 48, 40))
