#!/usr/bin/env python3
"""Writes the sample GUI art and sounds that the game's own data and code
name and that no other generator makes, as uncompressed 32-bit DDS, TGA
and 16-bit PCM WAVE files:

- data/media/gui/icons/Commands/: the four looks (plain, _disabled, _over,
  _down) of every command's button, btn_action-<name>.dds (48 x 48), for
  the commands without one (make_infobar_images.py draws some). Each button carries the
  command's letters (the capitals of its name, "MT" for MoveTo, the first
  three letters of a one-word name, "AIM" for Aim) in white on the colour
  of its service: red fire fighting, blue police, white with red letters
  medical, yellow technical rescue, green driving and walking, brown the
  dogs, grey the rest; no two commands share letters and colour.
- data/media/gui/icons/Cursor/: a cursor per command and per cursor name
  of the command table (src/game/commands/ECommandSet.cpp) without one,
  <name>.dds (32 x 32): a white arrow with the command's letters.
- data/data/gui/MainMenu/Options/slider_track.dds: the options sliders'
  track under the knob, a dark bar with a light groove (64 x 16).
- data/data/UI/Game/MainMenu/mm_icon_modoriginal.dds (the game without a
  modification: a white "V4" on the game's red) and
  data/mods/samplemod/k7mod.dds (the sample modification: "SM" on green),
  the modifications list's icons (64 x 64).
- data/data/basedata/PlainWhite.dds: the plain white texture of drawn lines.
- data/data/textures/: helirope.dds (the rescue rope, a twisted grey band),
  voice_vehicle.dds (a speaker), number0.dds to number9.dds and letter1.dds
  to letter26.dds (white digits and letters A to Z on clear ground, 32 x 32).
- data/data/textures/Lightmaps/lightmap0_nos3tc.tga (plain white) and
  data/data/textures/Coronas/corona0.tga (a soft round glow), 16 x 16.
- beside each sample personnel unit under data/data/Units/Personnel/ whose
  prototype has no picture yet: its crew seat pictures
  icon_<big>_<on|ov|cl|inactive>.dds (32 x 32), the unit's two letters on
  its service's colour (grey when inactive), the same as the info bar's
  seat pictures icon_infobar_<on|ov|cl>.dds, and its row in
  data/data/specs/portraits.xml that names them, so that the vehicle
  dialog's crew seats show who sits in them.
- data/data/gui/Multiplayer/lamp_red.dds, lamp_green.dds, row_highlight.dds,
  btn_ready.dds, btn_ready_over.dds, btn_send.dds, btn_send_over.dds: the
  lobby's ready lamps, its rows' see-through highlight and its pale ready
  and send buttons (at the buttons' sizes).
- data/data/gui/Multiplayer/textfield.dds: the ground of the multiplayer
  dialogs' text fields, near black with a grey rim (64 x 16), so that a
  field shows on its panel before anything is typed.
- data/data/gui/MainMenu/Freeplay/vx4100_fpNN_thumb_server.dds: the
  create-server dialog's map pictures, the freeplay menu's pictures of the
  same maps (vx4100_fpNN_thumb.dds).
- data/data/gui/OrderMenu/btn_open.dds and btn_close.dds: the order menu's
  strip that stays on screen while it is closed, an arrow pointing out
  (open) or in (close) on the panel's colour (20 x 40).
- data/data/Audio/FX/misc/Buttonklick01.wav (a short click) and
  data/data/Audio/FX/Vehicles/Rotor02.wav, Rotor03.wav (rotor beats) and
  Dropdown01.wav (a thud), Train06.wav (a train setting off) and Train01.wav
  (a running train's loop), data/data/Audio/FX/misc/railcrossing01.wav (a
  level crossing's bell) and gate01.wav (a gate's creak).
- data/data/Audio/Ambient/: the weather's loops Rain01.wav to Rain03.wav
  (soft noise, each a little louder), Storm01.wav, Storm02.wav and
  snowstorm.wav (noise swelling in gusts) and the thunder claps
  Thunder01.wav and Thunder02.wav (a falling rumble).
- data/data/lang/any/Audio/fx/voices/Supervisor/: the supervisor's spoken
  result lines of the missions and the medals (SUPERV_RES01A to
  SUPERV_RES05B, SUPERV_M01_RES01, SUPERV_M01_FAIL01, SUPERV_M01_FAIL02,
  ID_SUPERV_AWARD_GOLD, _SILVER and _BRONZE): rising tones, one more for
  each, so that they can be told apart by ear.

Run from the repository root."""

import math
import re
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_ordering_images as ordering_images  # noqa: E402
from make_infobar_images import COMMANDS as DRAWN_COMMANDS  # noqa: E402

DATA = Path("data/data")
MEDIA = Path("data/media/gui")

CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)

# 5 x 7 capitals and digits, one string of five bits per row
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}


def existing_case(path):
    """The path with each folder spelt as one that exists already: the game
    looks files up without regard to case, and a second folder differing
    only in case would hide the first."""
    out = Path(path.parts[0])
    for part in path.parts[1:]:
        if out.is_dir():
            same = [p for p in out.iterdir() if p.name.lower() == part.lower()]
            if same:
                out = same[0]
                continue
        out = out / part
    return out


def write_dds(path, width, height, paint):
    ordering_images.write_dds(existing_case(path), width, height, paint)


def write_tga(path, size, paint):
    # uncompressed true colour with alpha, rows from the top
    path = existing_case(path)
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, size, size, 32, 0x28)
    pixels = bytes(c for y in range(size) for x in range(size) for c in bgra(paint(x, y)))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + pixels)


def bgra(colour):
    r, g, b, a = colour
    return (b, g, r, a)


def write_wav(path, samples, rate=22050):
    path = existing_case(path)
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + data)


def text_mask(text, scale, width, height, top=None):
    """The pixels of the text, centred in width x height (or at top)."""
    advance = 6 * scale
    text_width = len(text) * advance - scale
    left = (width - text_width) // 2
    y0 = (height - 7 * scale) // 2 if top is None else top
    lit = set()
    for i, c in enumerate(text):
        rows = FONT[c]
        for row, bits in enumerate(rows):
            for col, bit in enumerate(bits):
                if bit != "1":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        lit.add((left + i * advance + col * scale + dx, y0 + row * scale + dy))
    return lit


def letters_of(name, taken):
    """The command's letters: its capitals, or the first three letters of a
    one-word name; longer when that is taken."""
    words = re.findall(r"[A-Z][a-z0-9]*|[0-9]+", name)
    capitals = "".join(w[0] for w in words).upper()
    candidates = [capitals] if len(words) > 1 else []
    candidates += [name[:n].upper() for n in (3, 2)]
    upper = name.upper()
    # then the first letter with any two later ones, in order
    candidates += [upper[0] + upper[i] + upper[j] for i in range(1, len(upper)) for j in range(i + 1, len(upper))]
    for text in candidates:
        text = "".join(c for c in text if c in FONT)[:3]
        if text and text not in taken:
            return text
    raise SystemExit("no free letters for " + name)


# pictures of the sample data made by hand or by other generators
KEPT_BUTTONS = {"moveto"}
KEPT_CURSORS = {"moveto", "default"}

SERVICES = [
    # (words in the name, button colour, letter colour)
    (("Extinguish", "Cool", "Hose", "Water", "FirePlane", "Jumppad"), (200, 40, 30), WHITE),
    (("Arrest", "Aim", "Shoot", "Weapon", "Negotiate", "Redirect", "LeadAway", "Flashgrenade", "Drone",
      "Police", "Halt", "Megaphone", "Handcuffs", "Roadblock", "RoadBlock", "AskPerson", "DriveAway",
      "Throw"), (40, 80, 190), WHITE),
    (("Heal", "CheckVictim", "EvacuatePerson", "Evacuate", "Injured", "Paramedic", "UnfastenPerson",
      "CatchPerson", "UncatchPerson", "PutInCar", "UnloadPerson"), (235, 235, 235), (200, 30, 30, 255)),
    (("Shears", "Chainsaw", "ChainSaw", "Crane", "Rope", "Lift", "Pull", "Install", "Deinstall",
      "Repair", "Planate", "Basket", "Engineer", "Gloves", "Equipment", "Vehicle", "Save", "Dive",
      "Ship", "Light", "Use"), (220, 180, 30), BLACK),
    (("Dog",), (130, 80, 40), WHITE),
    (("Move", "Fly", "Enter", "GoHome", "Follow", "Stop", "Land", "Unload", "EmptyCar", "LoadUp",
      "PickUp", "Drop", "Room", "Pick", "SendPeople"), (40, 150, 60), WHITE),
]


def service_of(name):
    for words, colour, ink in SERVICES:
        if any(w in name for w in words):
            return colour, ink
    return (110, 120, 130), WHITE


def command_names():
    """Every command the program registers, by the name its constructor
    passes on."""
    names = set()
    pattern = re.compile(r'::(E\w+)\(\)\s*:\s*E\w+\(\s*(?:FindCommandSettings\(\s*)?"(\w+)"')
    for source in sorted(Path("src/game/commands").glob("*.cpp")):
        names.update(m.group(2) for m in pattern.finditer(source.read_text()))
    return sorted(names)


def cursor_names():
    """The cursor names of the command table, each with the first command
    that shows it."""
    table = Path("src/game/commands/ECommandSet.cpp").read_text()
    names = {}
    for command, body in re.findall(r'\{"(\w+)",([^{}]*?)\}', table, re.S):
        last = body.replace("\n", " ").split(",")[-1].strip()
        if last.startswith('"'):
            names.setdefault(last.strip('"'), command)
    return names


def button(letters, colour, ink, look):
    fill = {
        "": colour,
        "_over": tuple(min(255, c + 40) for c in colour),
        "_down": tuple(c * 2 // 3 for c in colour),
        "_disabled": (110, 110, 110),
    }[look]
    lit = text_mask(letters, 2, 48, 48)

    def paint(x, y):
        if x in (0, 1, 46, 47) or y in (0, 1, 46, 47):
            return (20, 20, 20, 255)
        if (x, y) in lit:
            return ink if look != "_disabled" else (170, 170, 170, 255)
        return fill + (255,)

    return paint


def cursor(letters):
    lit = text_mask(letters, 1, 32, 32, top=22)
    lit = {(x + 6, y) for x, y in lit}

    letters = outlined(lit)

    def paint(x, y):
        inside = x <= y // 2 + y // 4 and y < 16
        edge = inside and (x == 0 or x == y // 2 + y // 4 or y == 15)
        if inside:
            return BLACK if edge else WHITE
        return letters(x, y)

    return paint


def outlined(lit):
    """White text pixels with a black rim on clear ground."""

    def paint(x, y):
        if (x, y) in lit:
            return WHITE
        if any((x + dx, y + dy) in lit for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            return BLACK
        return CLEAR

    return paint


def glyph_picture(char):
    return outlined(text_mask(char, 3, 32, 32))


def rope(x, y):
    # a vertical band with a twist every eight rows
    if not 10 <= x <= 21:
        return CLEAR
    twist = (x - 10 + y) % 8 < 4
    return (170, 160, 140, 255) if twist else (120, 110, 95, 255)


def speaker(x, y):
    box = 6 <= x <= 11 and 12 <= y <= 19
    cone = 12 <= x <= 18 and abs(y - 15.5) <= (x - 12) * 0.9 + 3.5
    waves = any(abs(math.hypot(x - 16, y - 15.5) - r) <= 0.8 and x > 20 for r in (7, 11))
    return WHITE if box or cone or waves else CLEAR


def mod_icon(letters, colour):
    lit = text_mask(letters, 4, 64, 64)

    def paint(x, y):
        if x in (0, 63) or y in (0, 63):
            return (20, 20, 20, 255)
        return WHITE if (x, y) in lit else colour + (255,)

    return paint


def slider_track(x, y):
    if y in (0, 15) or x in (0, 63):
        return (20, 20, 20, 255)
    if 6 <= y <= 9:
        return (200, 200, 200, 255) if y in (7, 8) else (120, 120, 120, 255)
    return (50, 54, 62, 255)


def corona(x, y):
    d = math.hypot(x - 7.5, y - 7.5) / 8.0
    a = max(0.0, 1.0 - d) ** 2
    return (255, 250, 230, int(a * 255))


def click():
    n = int(22050 * 0.03)
    return [math.sin(2 * math.pi * 1800 * i / 22050) * math.exp(-i / 120.0) * 0.8 for i in range(n)]


def rotor(beats_per_second):
    n = 22050
    period = 22050 // beats_per_second
    return [math.sin(2 * math.pi * 70 * (i % period) / 22050) * math.exp(-(i % period) / 900.0) * 0.7
            for i in range(n)]


# the crew units' letters and big names on their seat pictures
CREW = {
    "DOCTOR": ("DR", "doctor"),
    "PARAMEDICS": ("PM", "paramedics"),
    "FIREFIGHTER": ("FI", "firefighter"),
    "FIREFIGHTERMASK": ("FM", "firefightermask"),
    "PO": ("PO", "po"),
}
CREW_COLOURS = {"Fire Department": (200, 40, 30), "Police": (40, 80, 190), "Ambulance": (235, 235, 235),
                "TEC": (220, 180, 30)}


def crew_seat(letters, colour, look):
    fill = {
        "on": colour,
        "ov": tuple(min(255, c + 40) for c in colour),
        "cl": tuple(c * 2 // 3 for c in colour),
        "inactive": (110, 110, 110),
    }[look]
    ink = (200, 30, 30, 255) if colour == CREW_COLOURS["Ambulance"] and look != "inactive" else WHITE
    lit = text_mask(letters, 2, 32, 32)

    def paint(x, y):
        if x in (0, 31) or y in (0, 31):
            return (20, 20, 20, 255)
        return ink if (x, y) in lit else fill + (255,)

    return paint


def crew_pictures():
    """The seat pictures of the crew units and their portrait rows."""
    table = DATA / "specs" / "portraits.xml"
    text = table.read_text()
    rows = []
    for unit in sorted((DATA / "Units" / "Personnel").glob("*/*/unit.xml")):
        name = unit.parent.name
        if name not in CREW:
            continue
        letters, big = CREW[name]
        colour = CREW_COLOURS.get(unit.parent.parent.name, (110, 120, 130))
        for look in ("on", "ov", "cl", "inactive"):
            write_dds(unit.parent / f"icon_{big}_{look}.dds", 32, 32, crew_seat(letters, colour, look))
            # the info bar's seat of a vehicle shows the same
            if look != "inactive":
                write_dds(unit.parent / f"icon_infobar_{look}.dds", 32, 32, crew_seat(letters, colour, look))
        prototype = re.search(r'<prototype name="([^"]+)"', unit.read_text()).group(1)
        if f'prototype="{prototype}"' not in text:
            rows.append(f'\t<portrait prototype="{prototype}" unit="{name}" big="{big}"/>\n')
    if rows:
        table.write_text(text.replace("</portraits>", "".join(rows) + "</portraits>"))


def text_field(x, y):
    if x in (0, 63) or y in (0, 15):
        return (120, 124, 132, 255)
    return (14, 16, 20, 255)


def lamp(colour):
    # a round lamp with a darker rim on a see-through ground
    def paint(x, y):
        d = ((x - 9.5) ** 2 + (y - 9.5) ** 2) ** 0.5
        if d > 9.5:
            return (0, 0, 0, 0)
        if d > 7.5:
            return tuple(c // 2 for c in colour) + (255,)
        lit = 1.0 + 0.4 * max(0.0, 1.0 - d / 4.0)
        return tuple(min(255, int(c * lit)) for c in colour) + (255,)

    return paint


def row_highlight(x, y):
    # a see-through bar the player's name stays readable on
    if x in (0, 15) or y in (0, 15):
        return (255, 255, 255, 150)
    return (255, 255, 255, 48)


def light_button(width, height, over):
    # a pale button the lobby tints by the player's ready state, drawn at
    # the button's own size
    def paint(x, y):
        if x in (0, width - 1) or y in (0, height - 1):
            return (60, 60, 64, 255)
        grey = 235 if over else 200
        return (grey, grey, grey, 255)

    return paint


def order_strip(pointing_out):
    def paint(x, y):
        if x in (0, 19) or y in (0, 39):
            return (20, 20, 20, 255)
        # a white arrow head, 8 wide, in the middle
        dx = x - 6 if pointing_out else 13 - x
        return WHITE if 0 <= dx <= 7 and abs(y - 19.5) <= 8 - dx else (40, 44, 52, 255)

    return paint


def bell():
    # two strokes a second of a bright bell
    n = 22050
    return [math.sin(2 * math.pi * 1250 * i / 22050) * math.exp(-(i % 11025) / 2500.0) * 0.6 for i in range(n)]


def creak():
    # a slow, falling saw tone
    n = int(22050 * 0.6)
    out = []
    phase = 0.0
    for i in range(n):
        phase += (180 - 80 * i / n) / 22050
        out.append(((phase % 1.0) * 2 - 1) * 0.4 * min(1.0, i / 800.0))
    return out


def noise(seconds, level, gusts):
    # a fixed pseudo-random sequence, so that the file is the same each run
    n = int(22050 * seconds)
    state = 12345
    out = []
    for i in range(n):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        swell = 0.6 + 0.4 * math.sin(2 * math.pi * i / 22050 * 0.7) if gusts else 1.0
        out.append(((state >> 8) / float(1 << 23) - 1.0) * level * swell)
    return out


def rumble(seconds, pitch):
    n = int(22050 * seconds)
    return [math.sin(2 * math.pi * (pitch - 20 * i / n) * i / 22050) * math.exp(-i / 9000.0) * 0.8
            for i in range(n)]


def tones(count, rate=8000):
    out = []
    for tone in range(count):
        frequency = 330.0 * (1.0 + 0.2 * tone)
        out += [math.sin(2 * math.pi * frequency * i / rate) * 0.5 for i in range(int(rate * 0.08))]
        out += [0.0] * int(rate * 0.05)
    return out


SUPERVISOR_LINES = ([f"SUPERV_RES{band:02d}{variant}" for band in range(1, 6) for variant in "AB"] +
                    ["SUPERV_M01_RES01", "SUPERV_M01_FAIL01", "SUPERV_M01_FAIL02", "ID_SUPERV_AWARD_GOLD",
                     "ID_SUPERV_AWARD_SILVER", "ID_SUPERV_AWARD_BRONZE"])


def train_start():
    # a train setting off: a hiss that swells, under a low hum rising in pitch
    n = int(22050 * 1.5)
    rumble = noise(1.5, 0.25, False)
    return [rumble[i] * (i / n) + math.sin(2 * math.pi * (40 + 30 * i / n) * i / 22050) * 0.4 for i in range(n)]


def train_run():
    # a running train's loop: the wheels' double clack on the rail joints
    # over a steady rumble
    n = 22050
    rumble = noise(1.0, 0.2, False)
    clack = [0.0] * n
    for start in (0, 2400, 11025, 13425):
        for i in range(1200):
            clack[start + i] += math.sin(2 * math.pi * 180 * i / 22050) * math.exp(-i / 250.0) * 0.6
    return [rumble[i] + clack[i] for i in range(n)]


def thud():
    n = int(22050 * 0.25)
    return [math.sin(2 * math.pi * 55 * i / 22050) * math.exp(-i / 1500.0) * 0.9 for i in range(n)]


def main():
    commands = command_names()
    taken = set()
    looks = {}
    for name in commands:
        colour, ink = service_of(name)
        letters = letters_of(name, {t for t, c in taken if c == colour})
        taken.add((letters, colour))
        looks[name] = (letters, colour, ink)

    folder = MEDIA / "icons" / "Commands"
    for name, (letters, colour, ink) in looks.items():
        # the buttons drawn elsewhere stay as they are
        if name in DRAWN_COMMANDS or name.lower() in KEPT_BUTTONS:
            continue
        for look in ("", "_disabled", "_over", "_down"):
            write_dds(folder / f"btn_action-{name}{look}.dds", 48, 48, button(letters, colour, ink, look))

    cursors = MEDIA / "icons" / "Cursor"
    wanted = {name: name for name in commands}
    wanted.update(cursor_names())
    for name, command in sorted(wanted.items()):
        if name.lower() in KEPT_CURSORS:
            continue
        write_dds(cursors / f"{name}.dds", 32, 32, cursor(looks[command][0]))

    write_dds(DATA / "gui" / "MainMenu" / "Options" / "slider_track.dds", 64, 16, slider_track)
    write_dds(DATA / "UI" / "Game" / "MainMenu" / "mm_icon_modoriginal.dds", 64, 64, mod_icon("V4", (180, 30, 30)))
    write_dds(Path("data/mods/samplemod/k7mod.dds"), 64, 64, mod_icon("SM", (40, 130, 60)))
    write_dds(DATA / "basedata" / "PlainWhite.dds", 8, 8, lambda x, y: WHITE)
    crew_pictures()
    freeplay = DATA / "gui" / "MainMenu" / "Freeplay"
    for thumb in sorted(freeplay.glob("vx4100_fp[0-9][0-9]_thumb.dds")):
        (freeplay / thumb.name.replace("_thumb.dds", "_thumb_server.dds")).write_bytes(thumb.read_bytes())
    write_dds(DATA / "gui" / "Multiplayer" / "textfield.dds", 64, 16, text_field)
    write_dds(DATA / "gui" / "Multiplayer" / "lamp_red.dds", 20, 20, lamp((230, 40, 40)))
    write_dds(DATA / "gui" / "Multiplayer" / "lamp_green.dds", 20, 20, lamp((40, 200, 60)))
    write_dds(DATA / "gui" / "Multiplayer" / "row_highlight.dds", 16, 16, row_highlight)
    write_dds(DATA / "gui" / "Multiplayer" / "btn_ready.dds", 200, 32, light_button(200, 32, False))
    write_dds(DATA / "gui" / "Multiplayer" / "btn_ready_over.dds", 200, 32, light_button(200, 32, True))
    write_dds(DATA / "gui" / "Multiplayer" / "btn_send.dds", 100, 24, light_button(100, 24, False))
    write_dds(DATA / "gui" / "Multiplayer" / "btn_send_over.dds", 100, 24, light_button(100, 24, True))
    write_dds(DATA / "gui" / "OrderMenu" / "btn_open.dds", 20, 40, order_strip(True))
    write_dds(DATA / "gui" / "OrderMenu" / "btn_close.dds", 20, 40, order_strip(False))
    textures = DATA / "textures"
    write_dds(textures / "helirope.dds", 32, 32, rope)
    write_dds(textures / "voice_vehicle.dds", 32, 32, speaker)
    for digit in range(10):
        write_dds(textures / f"number{digit}.dds", 32, 32, glyph_picture(str(digit)))
    for number in range(1, 27):
        write_dds(textures / f"letter{number}.dds", 32, 32, glyph_picture(chr(ord("A") + number - 1)))
    write_tga(textures / "Lightmaps" / "lightmap0_nos3tc.tga", 16, lambda x, y: WHITE)
    write_tga(textures / "Coronas" / "corona0.tga", 16, corona)

    audio = DATA / "Audio" / "FX"
    write_wav(audio / "misc" / "Buttonklick01.wav", click())
    write_wav(audio / "Vehicles" / "Rotor02.wav", rotor(8))
    write_wav(audio / "Vehicles" / "Train06.wav", train_start())
    write_wav(audio / "Vehicles" / "Train01.wav", train_run())
    write_wav(audio / "Vehicles" / "Rotor03.wav", rotor(10))
    write_wav(audio / "Vehicles" / "Dropdown01.wav", thud())
    write_wav(audio / "misc" / "railcrossing01.wav", bell())
    write_wav(audio / "misc" / "gate01.wav", creak())
    ambient = DATA / "Audio" / "Ambient"
    weather = {f"Rain0{n}.wav": noise(1.0, 0.15 + 0.05 * n, False) for n in (1, 2, 3)}
    weather.update({"Storm01.wav": noise(1.0, 0.35, True), "Storm02.wav": noise(1.0, 0.45, True),
                    "snowstorm.wav": noise(1.0, 0.3, True), "Thunder01.wav": rumble(1.5, 60),
                    "Thunder02.wav": rumble(1.8, 45)})
    for name, samples in weather.items():
        write_wav(ambient / name, samples)
    voices = DATA / "lang" / "any" / "Audio" / "fx" / "voices" / "Supervisor"
    for number, name in enumerate(SUPERVISOR_LINES):
        write_wav(voices / f"{name}.wav", tones(number + 1), rate=8000)


if __name__ == "__main__":
    main()
