#!/usr/bin/env python3
"""The sounds and particle effects the game's code (and the "Specs" files)
play by name that no other generator makes: animals (the wolves' howls,
dogs, cats, cows ...), destruction (the missions' collapses, explosions and crashes), equipment,
vehicles, sirens and the freeplay's misc sounds, and the particle effects of
the snow missions, the wheel loader, the boats and the water cannons.

Each sound is made from a small recipe (a howl glides up and falls, a bark
is a short noisy tone, an explosion a burst of rumbling noise, a siren two
alternating tones, an engine a pulsing hum ...) so that a player can tell
them apart; 16-bit mono at 11025 Hz. The file names are those the code asks
for ("mod:Audio/FX/Animals/wolf04.WAV" is data/data/Audio/fx/Animals/wolf04.WAV;
the game looks files up without regard to case, and folders are spelt as the
ones that exist already).

Run from the repository's root: python3 tools/samples/make_game_sounds_and_effects.py
"""

import math
import struct
from pathlib import Path

RATE = 11025
AUDIO = Path("data/data/Audio")
EMITTERS = Path("data/data/Emitters")


def existing_case(path):
    out = Path(path.parts[0])
    for part in path.parts[1:]:
        if out.is_dir():
            same = [p for p in out.iterdir() if p.name.lower() == part.lower()]
            if same:
                out = same[0]
                continue
        out = out / part
    return out


def write_wav(path, samples):
    path = existing_case(path)
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + data)


class Noise:
    """A fixed pseudo-random sequence, so that each run writes the same bytes."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF or 1

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) / float(1 << 22) - 1.0


def envelope(i, n, attack=0.05, release=0.3):
    t = i / max(1, n - 1)
    if t < attack:
        return t / attack
    if t > 1.0 - release:
        return max(0.0, (1.0 - t) / release)
    return 1.0


def glide(seconds, start, peak, end, level=0.6, vibrato=0.0, harmonics=(1.0, 0.4, 0.2), breath=0.0, seed=1):
    """A voiced cry whose pitch rises from start to peak and falls to end
    (howls, meows, moos, whinnies)."""
    n = int(RATE * seconds)
    noise = Noise(seed)
    phase = 0.0
    out = []
    for i in range(n):
        t = i / n
        f = start + (peak - start) * min(1.0, t / 0.3) if t < 0.3 else peak + (end - peak) * (t - 0.3) / 0.7
        f *= 1.0 + vibrato * math.sin(2 * math.pi * 5.5 * i / RATE)
        phase += 2 * math.pi * f / RATE
        s = sum(a * math.sin(k * phase) for k, a in enumerate(harmonics, 1)) / sum(harmonics)
        s += breath * noise.next()
        out.append(s * level * envelope(i, n, 0.15, 0.35))
    return out


def bursts(count, seconds, gap, pitch, level=0.6, rough=0.5, seed=2):
    """Short noisy tones one after the other (barks, caws, shots)."""
    out = []
    noise = Noise(seed)
    for b in range(count):
        n = int(RATE * seconds)
        phase = 0.0
        for i in range(n):
            f = pitch * (1.0 - 0.3 * i / n) * (1.0 + 0.05 * b)
            phase += 2 * math.pi * f / RATE
            square = 1.0 if math.sin(phase) > 0 else -1.0
            s = (1 - rough) * square + rough * noise.next()
            out.append(s * level * math.exp(-4.0 * i / n))
        out += [0.0] * int(RATE * gap)
    return out


def rumble(seconds, cutoff, level=0.8, decay=2.5, seed=3, crack=0.0):
    """Low-passed noise that falls away (explosions, collapses, avalanches)."""
    n = int(RATE * seconds)
    noise = Noise(seed)
    alpha = min(1.0, 2 * math.pi * cutoff / RATE)
    value = 0.0
    out = []
    for i in range(n):
        white = noise.next()
        value += alpha * (white - value)
        s = value * 3.0 + (crack * white if i < RATE * 0.05 else 0.0)
        out.append(max(-1.0, min(1.0, s)) * level * math.exp(-decay * i / n) * envelope(i, n, 0.01, 0.2))
    return out


def hiss(seconds, level=0.4, swell=0.0, seed=4):
    """Steady bright noise (hoses, sprays, decontamination, air cushions)."""
    n = int(RATE * seconds)
    noise = Noise(seed)
    last = 0.0
    out = []
    for i in range(n):
        white = noise.next()
        s = white - 0.7 * last
        last = white
        mod = 1.0 + swell * math.sin(2 * math.pi * 1.5 * i / RATE)
        out.append(s * level * 0.6 * mod * envelope(i, n, 0.1, 0.2))
    return out


def engine(seconds, pitch, pulse, level=0.5, seed=5, rough=0.2):
    """A hum made of pulses (engines, rotors, chainsaws, trains)."""
    n = int(RATE * seconds)
    noise = Noise(seed)
    out = []
    phase = 0.0
    for i in range(n):
        phase += 2 * math.pi * pitch / RATE
        saw = (phase / math.pi) % 2.0 - 1.0
        beat = 0.6 + 0.4 * math.sin(2 * math.pi * pulse * i / RATE)
        out.append((saw * (1 - rough) + rough * noise.next()) * beat * level * envelope(i, n, 0.1, 0.15))
    return out


def tones(frequencies, each, level=0.5, gap=0.0):
    """Pure tones in a row (sirens, beeps, the failed jingle, whistles)."""
    out = []
    for f in frequencies:
        n = int(RATE * each)
        out += [math.sin(2 * math.pi * f * i / RATE) * level * envelope(i, n, 0.05, 0.1) for i in range(n)]
        out += [0.0] * int(RATE * gap)
    return out


def sweep(seconds, start, end, level=0.5):
    """A tone sliding from one pitch to another (whistles, whooshes, scans)."""
    n = int(RATE * seconds)
    phase = 0.0
    out = []
    for i in range(n):
        phase += 2 * math.pi * (start + (end - start) * i / n) / RATE
        out.append(math.sin(phase) * level * envelope(i, n, 0.05, 0.2))
    return out


def clank(count, pitch, gap, level=0.6, seed=6):
    """Metallic knocks: ringing partials that die fast (doors, chains, tools)."""
    out = []
    for c in range(count):
        n = int(RATE * 0.25)
        for i in range(n):
            s = sum(math.sin(2 * math.pi * pitch * r * (1 + 0.03 * c) * i / RATE) for r in (1.0, 2.76, 5.4)) / 3
            out.append(s * level * math.exp(-12.0 * i / n))
        out += [0.0] * int(RATE * gap)
    return out


def join(*parts):
    out = []
    for part in parts:
        out += part
    return out


def mix(a, b):
    n = max(len(a), len(b))
    return [(a[i] if i < len(a) else 0.0) + (b[i] if i < len(b) else 0.0) for i in range(n)]


SOUNDS = {
    # animals
    "fx/Animals/wolf01.wav": lambda: bursts(3, 0.18, 0.06, 160, 0.7, 0.7, 11),  # the attack's snarls
    "fx/Animals/wolf02.wav": lambda: bursts(2, 0.12, 0.05, 220, 0.8, 0.8, 12),  # a bite
    "fx/Animals/wolf03.wav": lambda: glide(1.4, 120, 180, 110, 0.5, 0.08, (1.0, 0.8, 0.5), 0.3, 13),  # a growl
    "fx/Animals/wolf04.WAV": lambda: glide(2.4, 300, 620, 420, 0.6, 0.015, (1.0, 0.15, 0.05)),  # a howl
    "fx/Animals/wolf05.WAV": lambda: glide(2.8, 260, 540, 300, 0.6, 0.02, (1.0, 0.2, 0.05)),  # another howl
    "fx/Animals/Dog01.wav": lambda: bursts(2, 0.12, 0.12, 420, 0.7, 0.4, 21),
    "fx/Animals/dog02.wav": lambda: bursts(3, 0.10, 0.08, 500, 0.7, 0.4, 22),
    "fx/Animals/Dog03.wav": lambda: glide(0.8, 700, 900, 500, 0.5, 0.03, (1.0, 0.3), 0.05, 23),  # a whine
    "fx/Animals/Dog04.wav": lambda: bursts(1, 0.2, 0.0, 360, 0.8, 0.5, 24),
    "fx/Animals/doggy01.wav": lambda: bursts(4, 0.07, 0.05, 620, 0.6, 0.3, 25),
    "fx/Animals/Catty01.wav": lambda: glide(0.7, 500, 900, 600, 0.5, 0.02, (1.0, 0.5, 0.3)),
    "fx/Animals/Catty02.wav": lambda: glide(0.5, 650, 1000, 700, 0.5, 0.02, (1.0, 0.5, 0.3)),
    "fx/Animals/Catty03.wav": lambda: glide(0.9, 450, 800, 380, 0.5, 0.04, (1.0, 0.5, 0.3)),
    "fx/Animals/Cowish01.wav": lambda: glide(1.6, 110, 150, 100, 0.6, 0.01, (1.0, 0.9, 0.7, 0.5), 0.05),
    "fx/Animals/Cowish02.wav": lambda: glide(1.3, 120, 170, 120, 0.6, 0.01, (1.0, 0.9, 0.7, 0.5), 0.05),
    "fx/Animals/Cowish03.wav": lambda: glide(1.9, 100, 140, 90, 0.6, 0.01, (1.0, 0.9, 0.7, 0.5), 0.05),
    "fx/Animals/Crowish01.wav": lambda: bursts(3, 0.15, 0.1, 900, 0.5, 0.6, 31),
    "fx/Animals/Crowish02.wav": lambda: bursts(2, 0.2, 0.12, 800, 0.5, 0.6, 32),
    "fx/Animals/Dovey02.wav": lambda: join(glide(0.4, 380, 420, 360, 0.4), glide(0.6, 360, 400, 330, 0.4)),
    "fx/Animals/Horsey02.wav": lambda: glide(1.2, 900, 1200, 500, 0.5, 0.12, (1.0, 0.5, 0.3), 0.1),
    "fx/Animals/Horsey03.wav": lambda: bursts(2, 0.25, 0.1, 180, 0.6, 0.8, 33),  # a snort
    "fx/Animals/Horsey04.wav": lambda: glide(1.5, 800, 1100, 400, 0.5, 0.15, (1.0, 0.5, 0.3), 0.1),
    "fx/Animals/Polarbear01.wav": lambda: glide(1.5, 90, 130, 70, 0.7, 0.1, (1.0, 1.0, 0.8, 0.6), 0.5, 41),
    "fx/Animals/Polarbear02.wav": lambda: glide(1.0, 100, 140, 80, 0.7, 0.1, (1.0, 1.0, 0.8, 0.6), 0.5, 42),
    "fx/Animals/Polarbear03.wav": lambda: glide(1.8, 80, 120, 60, 0.7, 0.1, (1.0, 1.0, 0.8, 0.6), 0.5, 43),
    "fx/Animals/Polarbear04.wav": lambda: glide(0.8, 110, 150, 90, 0.7, 0.1, (1.0, 1.0, 0.8, 0.6), 0.5, 44),
    "fx/Animals/sheepish01.wav": lambda: glide(0.9, 380, 420, 360, 0.5, 0.08, (1.0, 0.6, 0.4)),
    "fx/Animals/sheepish02.wav": lambda: glide(0.7, 420, 460, 400, 0.5, 0.09, (1.0, 0.6, 0.4)),
    "fx/Animals/Sheepisch03.wav": lambda: glide(1.1, 340, 380, 320, 0.5, 0.1, (1.0, 0.6, 0.4)),
    "fx/Animals/seagull01.wav": lambda: join(glide(0.3, 1400, 1800, 1200, 0.4), glide(0.3, 1300, 1700, 1100, 0.4)),
    # destruction
    "fx/destruction/Explosion02.wav": lambda: rumble(2.0, 300, 0.9, 2.0, 51, 0.8),
    "fx/destruction/avalanche.wav": lambda: rumble(4.0, 120, 0.8, 0.8, 52),
    "fx/destruction/cologne01.wav": lambda: mix(clank(3, 420, 0.05, 0.6, 53), rumble(1.2, 600, 0.5, 3.0, 54)),
    "fx/destruction/klonk02.wav": lambda: clank(1, 260, 0.2, 0.8),
    "fx/destruction/gas_m03.wav": lambda: mix(hiss(1.0, 0.4), rumble(1.8, 400, 0.9, 2.0, 55, 0.6)),
    "fx/destruction/mission_building_before_breakdown.wav": lambda: join(clank(2, 140, 0.3, 0.5), rumble(1.5, 90, 0.5, 0.5, 56)),
    "fx/destruction/mission_building_breakdown.wav": lambda: rumble(3.0, 200, 0.9, 1.2, 57, 0.7),
    "fx/destruction/mission_building_breakdown2.wav": lambda: rumble(3.5, 150, 0.9, 1.0, 58, 0.5),
    "fx/destruction/mission_tunnel_ceiling.wav": lambda: join(clank(3, 180, 0.1, 0.5), rumble(2.0, 250, 0.8, 1.5, 59)),
    "fx/destruction/doordown01.wav": lambda: mix(clank(1, 200, 0.1, 0.6), rumble(0.6, 500, 0.6, 4.0, 60, 0.8)),
    "fx/destruction/molotov01.wav": lambda: join(clank(1, 1800, 0.0, 0.5), hiss(0.3, 0.3), rumble(1.2, 350, 0.7, 2.0, 61, 0.3)),
    "fx/destruction/tiredamage01.wav": lambda: join(rumble(0.15, 2000, 0.8, 6.0, 62, 1.0), hiss(0.8, 0.3, 0.0, 63)),
    # equipment
    "fx/equipment/Cushion01.wav": lambda: hiss(1.5, 0.35, 0.3, 71),  # inflating
    "fx/equipment/Cushion02.wav": lambda: hiss(0.8, 0.4, 0.0, 72),  # letting out
    "fx/equipment/Roadblock01.wav": lambda: clank(2, 320, 0.15, 0.6),
    "fx/equipment/Shears01.wav": lambda: join(engine(0.8, 70, 2, 0.4, 73), clank(1, 900, 0.1, 0.6)),
    "fx/equipment/Shot01.wav": lambda: rumble(0.35, 1500, 0.9, 8.0, 74, 1.0),
    "fx/equipment/Shot02.wav": lambda: rumble(0.45, 1100, 0.9, 7.0, 75, 1.0),
    "fx/equipment/Stungrenade01.wav": lambda: mix(rumble(0.6, 1800, 0.9, 6.0, 76, 1.0), tones([3000], 1.2, 0.15)),
    "fx/equipment/axe01.wav": lambda: mix(clank(1, 150, 0.0, 0.7), rumble(0.25, 800, 0.5, 6.0, 77)),
    "fx/equipment/chainsaw01.wav": lambda: engine(1.0, 95, 6, 0.5, 78, 0.3),  # starting
    "fx/equipment/chainsaw02.wav": lambda: engine(2.0, 140, 9, 0.5, 79, 0.35),  # cutting
    "fx/equipment/hosecoupling.wav": lambda: clank(2, 700, 0.05, 0.5),
    "fx/equipment/jumpon.wav": lambda: rumble(0.4, 300, 0.7, 5.0, 80),
    # misc
    "fx/misc/Hose01.wav": lambda: hiss(2.0, 0.45, 0.1, 81),
    "fx/misc/Watersplash01.wav": lambda: hiss(0.7, 0.5, 0.0, 82),
    "fx/misc/Watersplash02.wav": lambda: join(rumble(0.2, 900, 0.7, 3.0, 83), hiss(0.6, 0.4, 0.0, 84)),
    "fx/misc/Watersplash03.wav": lambda: hiss(1.2, 0.4, 0.5, 85),
    "fx/misc/splashponton.wav": lambda: join(clank(1, 220, 0.0, 0.5), hiss(0.8, 0.45, 0.0, 86)),
    "fx/misc/earthquake_fake.wav": lambda: rumble(4.0, 60, 0.9, 0.6, 87),
    "fx/misc/failed.wav": lambda: tones([523, 440, 349, 262], 0.22, 0.5),
    "fx/misc/garage.wav": lambda: join(engine(1.0, 60, 1, 0.4, 88), clank(1, 300, 0.0, 0.5)),
    "fx/misc/godown01.wav": lambda: join(sweep(0.6, 500, 200, 0.4), hiss(0.6, 0.3, 0.5, 89)),
    "fx/misc/meow_m02.wav": lambda: glide(0.8, 550, 950, 500, 0.55, 0.03, (1.0, 0.5, 0.3)),
    "fx/misc/reanimation01.wav": lambda: join(sweep(0.8, 800, 2400, 0.3), rumble(0.3, 2000, 0.8, 6.0, 90, 1.0)),
    "fx/misc/rescuedog_snow.wav": lambda: join(hiss(0.2, 0.3, 0.0, 91), hiss(0.2, 0.3, 0.0, 92), bursts(1, 0.15, 0.0, 450, 0.6, 0.4)),
    "fx/misc/rescuedog_whistle.wav": lambda: join(sweep(0.3, 1800, 2600, 0.5), sweep(0.5, 2600, 2000, 0.5)),
    "fx/misc/rocketlauncher.wav": lambda: join(rumble(0.2, 1500, 0.8, 4.0, 93, 1.0), sweep(1.0, 900, 300, 0.2)),
    "fx/misc/scoutlaptop.wav": lambda: tones([1200, 1600, 1200, 1600], 0.08, 0.4, 0.05),
    "fx/misc/treefall01.wav": lambda: join(sweep(1.0, 90, 60, 0.3), rumble(1.0, 300, 0.9, 2.0, 94, 0.4)),
    "fx/misc/treefall02.wav": lambda: join(sweep(1.4, 110, 70, 0.3), rumble(1.2, 250, 0.9, 2.0, 95, 0.4)),
    "fx/misc/zombie_attacking.wav": lambda: glide(0.9, 150, 220, 120, 0.6, 0.2, (1.0, 1.0, 0.8), 0.4, 96),
    "fx/misc/zombie_walking.wav": lambda: glide(1.6, 110, 130, 90, 0.4, 0.1, (1.0, 0.8, 0.6), 0.3, 97),
    # sirens
    "fx/sirens/Vxsiren02.wav": lambda: tones([440, 585] * 4, 0.35, 0.5),
    "fx/sirens/Vxsiren03.wav": lambda: join(*[sweep(0.7, 600, 1200, 0.5) for _ in range(3)]),
    "fx/sirens/Vxsiren04.wav": lambda: tones([392, 523] * 5, 0.25, 0.5),
    "fx/sirens/Vxsiren05.wav": lambda: join(*[join(sweep(0.15, 700, 1400, 0.5), sweep(0.15, 1400, 700, 0.5)) for _ in range(8)]),
    # vehicles
    "fx/vehicles/Thwrotor01.wav": lambda: engine(2.0, 45, 12, 0.5, 101, 0.5),
    "fx/vehicles/Thwrotor02.wav": lambda: engine(2.0, 50, 14, 0.5, 102, 0.5),
    "fx/vehicles/Thwrotor03.wav": lambda: engine(2.0, 40, 10, 0.5, 103, 0.5),
    "fx/vehicles/Train05.wav": lambda: join(*[clank(2, 160, 0.2, 0.5, 104) for _ in range(3)]),
    "fx/vehicles/caterpillar01.wav": lambda: mix(engine(2.0, 55, 3, 0.4, 105), clank(6, 240, 0.08, 0.3)),
    "fx/vehicles/caterpillar02.wav": lambda: mix(engine(2.0, 65, 4, 0.4, 106), clank(8, 260, 0.05, 0.3)),
    "fx/vehicles/crane01.wav": lambda: mix(engine(2.0, 80, 0.5, 0.3, 107, 0.1), sweep(2.0, 300, 420, 0.2)),
    "fx/vehicles/decontaminate.wav": lambda: hiss(2.5, 0.4, 0.8, 108),
    "fx/vehicles/lfk_sat_moving.wav": lambda: engine(2.0, 75, 1, 0.4, 109, 0.15),
    "fx/vehicles/sekd_flying.wav": lambda: engine(2.0, 220, 30, 0.35, 110, 0.1),
    "fx/vehicles/winch01.wav": lambda: mix(engine(2.0, 110, 7, 0.35, 111, 0.1), clank(10, 800, 0.1, 0.15)),
    "fx/vehicles/Winch02.wav": lambda: mix(engine(2.0, 90, 5, 0.35, 112, 0.1), clank(8, 700, 0.12, 0.15)),
    "fx/vehicles/Airplane01.wav": lambda: engine(3.0, 130, 0.4, 0.45, 113, 0.4),
    "fx/vehicles/Basket02.wav": lambda: mix(engine(1.5, 100, 0.3, 0.3, 114, 0.05), sweep(1.5, 250, 320, 0.2)),
    "fx/vehicles/HydraulicCarClose.wav": lambda: join(hiss(0.5, 0.3, 0.0, 115), clank(1, 180, 0.0, 0.6)),
    "fx/vehicles/Motorboat01.wav": lambda: engine(2.0, 85, 8, 0.45, 116, 0.3),
    "fx/vehicles/Motorboat02.wav": lambda: engine(2.0, 105, 10, 0.45, 117, 0.3),
    "fx/vehicles/Thwbridge01.wav": lambda: join(clank(2, 200, 0.3, 0.5), engine(1.0, 70, 2, 0.3, 118)),
    "fx/vehicles/TransEvac03.wav": lambda: join(sweep(0.8, 200, 400, 0.3), clank(1, 250, 0.0, 0.5)),
    "fx/vehicles/extinguish01.wav": lambda: hiss(2.0, 0.5, 0.05, 119),
    "fx/vehicles/extinguish03.wav": lambda: join(hiss(0.5, 0.5, 0.0, 120), hiss(0.5, 0.25, 0.0, 121)),
    "fx/vehicles/firedrone_scan.wav": lambda: join(sweep(0.5, 600, 1800, 0.3), sweep(0.5, 1800, 600, 0.3)),
    "fx/vehicles/towtruck01.wav": lambda: mix(engine(2.0, 70, 2, 0.35, 122), clank(6, 500, 0.25, 0.25)),
    "fx/vehicles/tyresqueal02.wav": lambda: mix(sweep(1.0, 1500, 1100, 0.3), hiss(1.0, 0.2, 0.0, 123)),
    "fx/vehicles/watersplash01.wav": lambda: join(rumble(0.25, 700, 0.7, 3.0, 124), hiss(0.9, 0.45, 0.0, 125)),
    # the freeplay weather's rain loop (data/data/specs/freeplayparameters.xml)
    "fx/weather/rain.wav": lambda: mix(hiss(3.0, 0.3, 0.2, 126), join(*[clank(1, 2500 + 300 * (k % 4), 0.05, 0.08) for k in range(8)])),
}


# Particle effects: (name, soft, [layer lines ...]); the layers are those the
# particle loader reads (see docs/formats.md).
def layer(birthrate, size, lifetime, colour, alpha, count, speed=(30, 5), radius=None, gravity=None, direction=None,
          blending=1, delay=None, restart=None):
    lines = ["\t<layer>", f'\t\t<birthrate value="{birthrate}"/>']
    if delay is not None:
        lines.append(f'\t\t<delay time="{delay}"/>')
    if radius is not None:
        lines.append('\t\t<radius x="%g" y="%g" z="%g"/>' % radius)
    if direction is not None:
        lines.append('\t\t<direction worldspace="1" x="%g" y="%g" z="%g" vx="%g" vy="%g" vz="%g"/>' % direction)
    if gravity is not None:
        lines.append('\t\t<gravity x="0" y="0" z="%g"/>' % gravity)
    lines.append('\t\t<speed start="%g" end="%g"/>' % speed)
    lines.append('\t\t<size start="%g" end="%g" variation="%g"/>' % size)
    lines.append('\t\t<lifetime time="%g" variation="%g"/>' % lifetime)
    lines.append(f'\t\t<maxparticles count="{count}"/>')
    if restart is not None:
        lines.append(f'\t\t<restart value="{restart}"/>')
    lines.append(f'\t\t<blending mode="{blending}"/>')
    lines.append('\t\t<Type Type="1"/>')
    lines.append('\t\t<TexName TexName="base:/textures/particles/default.dds"/>')
    for channel, (v0, v1) in zip(("colorRed", "colorGreen", "colorBlue"), colour):
        lines.append(f'\t\t<{channel} numValues="2" scale="255" v0="{v0}" v1="{v1}"/>')
    lines.append('\t\t<colorAlpha numValues="3" scale="255" v0="0" v1="%g" v2="0"/>' % alpha)
    lines.append("\t</layer>")
    return lines


SNOW = ((0.95, 0.9), (0.97, 0.93), (1.0, 0.98))
EARTH = ((0.45, 0.4), (0.38, 0.34), (0.3, 0.27))
WATER = ((0.75, 0.85), (0.85, 0.9), (1.0, 1.0))
RUBBER = ((0.2, 0.3), (0.2, 0.3), (0.2, 0.3))
FOAM = ((0.92, 0.85), (0.96, 0.92), (1.0, 0.98))
EDDY = ((0.10, 0.20), (0.22, 0.32), (0.30, 0.40))

EFFECTS = {
    # snow thrown up by a rescue dog's digging
    "dogsnow01": layer(25, (15, 40, 8), (1.2, 0.4), SNOW, 0.8, 40, (120, 10), (15, 15, 2), -300, (0, 0, 1, 0.6, 0.6, 0.2)),
    # the snow a wheel loader's blade throws when it pushes a snowbank in the snow mission
    "m04_thud04": layer(60, (40, 160, 30), (2.0, 0.6), SNOW, 0.7, 80, (160, 10), (100, 60, 10), -120,
                        (0, 0, 1, 0.8, 0.8, 0.3)),
    # the earth a wheel loader's blade throws up
    "thud03": layer(50, (40, 140, 30), (1.6, 0.5), EARTH, 0.7, 70, (140, 10), (100, 60, 10), -200,
                    (0, 0, 1, 0.8, 0.8, 0.3)),
    # a water cannon's jet and the spray of water hitting the ground
    "waterjet": layer(80, (20, 60, 10), (0.9, 0.2), WATER, 0.6, 120, (600, 300), None, -400, (1, 0, 0.3, 0.05, 0.05, 0.05),
                      2),
    "watersplash02": layer(40, (25, 90, 15), (0.8, 0.3), WATER, 0.7, 50, (200, 20), (30, 30, 2), -500,
                           (0, 0, 1, 0.6, 0.6, 0.2), 2),
    # the rings a swimmer or a diver at the surface spreads round him
    "waves01": layer(12, (30, 90, 20), (1.5, 0.5), WATER, 0.5, 20, (20, 5), (40, 40, 0), 0,
                     (0, 0, 1, 0.3, 0.3, 0)),
    "watercloud01": layer(15, (80, 300, 40), (3.0, 1.0), WATER, 0.35, 45, (40, 5), (80, 80, 10), 15),
    # the harbour's whirlpool: a wide ring of foam turning slowly on the
    # surface round its dark, churning eye
    "whirlpool": layer(24, (140, 260, 40), (4.0, 1.0), FOAM, 0.75, 96, (25, 10), (420, 420, 0), 0,
                       (0, 0, 1, 0.3, 0.3, 0)) +
                 layer(10, (220, 340, 40), (5.0, 1.0), EDDY, 0.8, 50, (8, 2), (150, 150, 0), 0,
                       (0, 0, 1, 0.1, 0.1, 0)),
    # the rubber and dust of a burst tyre
    "wheelburst01": layer(120, (10, 50, 8), (0.6, 0.2), RUBBER, 0.9, 40, (250, 20), (10, 10, 5), -300,
                          (0, 0, 1, 1, 1, 0.5)),
}


def write_effect(name, lines):
    path = existing_case(EMITTERS / (name + ".xml"))
    text = '<?xml version="1.0"?>\n<effect version="0.1" soft="1">\n' + "\n".join(lines) + "\n</effect>\n"
    path.write_text(text)


def main():
    for name, recipe in SOUNDS.items():
        write_wav(AUDIO / name, recipe())
    for name, lines in EFFECTS.items():
        write_effect(name, lines)


if __name__ == "__main__":
    main()
