#!/usr/bin/env python3
"""Writes the sample models under data/data/models: glTF 2.0 text files with
their buffer inside, one for every model the sample prototypes, maps and
dialogs name. Each is made of a few flat-shaded parts (boxes, prisms,
cylinders, cones) with normals and a material colour each, so that a fire
engine, an ambulance, a house, a tree and a person look like what they are.

Every model keeps the box it had when it was a plain placeholder: the
prototypes, the router's volumes and the physics read their sizes from it.
A part is laid out in the unit cube of that box (0 to 1 on each of the
kit's axes: x ahead, y left, z up) and the whole model touches all six faces
of the box, which the writer checks.

The game stands an object's origin on the ground, so whatever stands there
(vehicles, helicopters, houses, trees, props) has the bottom of its box at
z 0 and rises from it. Pieces hung from another object (ladder and crane
parts, children, doors and wheels), things carried in a hand, the floating
buoy and the medals keep a box about their origin.

Persons are of an adult's size: 180 tall, 50 across the shoulders, 30
deep; the dogs and wolves 100 long, 30 wide and 70 tall. They share one
skeleton: "Root" at the feet, "Arm" at half the person's height (the upper
body, the arms and the head) and the thighs "LeftThigh" and "RightThigh" at
the hips; their body parts are skinned to the bone they hang from. Each
person file keeps its own sequences (a wave, a put); persons/adult_anim.anim
is the adults' set the game adds to every person of that skeleton: standing,
walking and running, the carrying walks and stands, kneeling down and up,
lying wounded or unconscious and falling down, drowning, swimming and treading water.

Usage, from the repository's root:
  python3 tools/samples/make_models.py            writes data/data/models
  python3 tools/samples/make_models.py OUTDIR     writes below OUTDIR instead
"""

import base64
import json
import math
import struct
import sys
from pathlib import Path

# --- colours ---------------------------------------------------------------

RED = (0.80, 0.08, 0.06)
DARK_RED = (0.50, 0.05, 0.04)
ORANGE = (0.95, 0.45, 0.05)
YELLOW = (0.95, 0.80, 0.10)
WHITE = (0.93, 0.93, 0.90)
GREY = (0.55, 0.55, 0.55)
DARK = (0.12, 0.12, 0.13)
STEEL = (0.72, 0.74, 0.76)
GLASS = (0.35, 0.55, 0.75)
BLUE = (0.10, 0.25, 0.75)
NAVY = (0.08, 0.12, 0.35)
GREEN = (0.15, 0.45, 0.15)
POLICE_GREEN = (0.10, 0.40, 0.25)
LEAF = (0.18, 0.50, 0.16)
BARK = (0.38, 0.24, 0.12)
WOOD = (0.60, 0.42, 0.22)
BRICK = (0.72, 0.55, 0.42)
ROOF = (0.55, 0.12, 0.08)
PLASTER = (0.88, 0.84, 0.72)
SKIN = (0.90, 0.72, 0.58)
DENIM = (0.20, 0.28, 0.50)
SHIRT = (0.30, 0.60, 0.30)
FUR = (0.45, 0.42, 0.38)
SNOW_FUR = (0.85, 0.85, 0.88)
GOLD = (0.85, 0.65, 0.15)
SILVER = (0.78, 0.78, 0.80)
BRONZE = (0.60, 0.38, 0.18)
CIVIL = (0.85, 0.70, 0.20)
CARGO = (0.55, 0.40, 0.25)
ARMOUR = (0.18, 0.26, 0.18)
DOG_FUR = (0.55, 0.35, 0.15)
LEATHER = (0.14, 0.12, 0.11)
CHARCOAL = (0.26, 0.26, 0.28)


class Mesh:
    """Parts in the unit cube of a model's box, each with its material."""

    def __init__(self):
        self.parts = []  # (material name, colour, triangles, bone)

    # every triangle: three corners, counter-clockwise seen from outside
    def tris(self, material, colour, triangles, bone=0):
        self.parts.append((material, colour, triangles, bone))

    def box(self, lo, hi, colour, material=None, bone=0):
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        c = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
             (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
        quads = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (2, 3, 7, 6), (1, 2, 6, 5), (3, 0, 4, 7)]
        self.tris(material, colour, quad_tris(c, quads), bone)

    def prism(self, lo, hi, colour, material=None, axis="x"):
        """A gable: the box's bottom with a ridge along the axis at the top."""
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        if axis == "x":
            ym = (y0 + y1) / 2
            c = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0), (x0, ym, z1), (x1, ym, z1)]
            t = [(0, 2, 1), (0, 3, 2), (0, 1, 5), (0, 5, 4), (2, 3, 4), (2, 4, 5), (1, 2, 5), (3, 0, 4)]
        else:
            xm = (x0 + x1) / 2
            c = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0), (xm, y0, z1), (xm, y1, z1)]
            t = [(0, 2, 1), (0, 3, 2), (1, 2, 5), (1, 5, 4), (3, 0, 4), (3, 4, 5), (0, 1, 4), (2, 3, 5)]
        self.tris(material, colour, [tuple(c[i] for i in tri) for tri in t])

    def cylinder(self, centre, radius, half, colour, axis="z", sides=8, material=None, top_radius=None,
                 bone=0):
        """A prism of `sides` round the axis through centre; radius is the
        pair of radii across the axis (in the order of the other two axes),
        half the half length along it. top_radius narrows the far end (a
        cone when 0)."""
        top = radius if top_radius is None else top_radius
        ring0, ring1 = [], []
        for k in range(sides):
            a = 2 * math.pi * k / sides
            ca, sa = math.cos(a), math.sin(a)
            ring0.append(axis_point(centre, axis, -half, radius[0] * ca, radius[1] * sa))
            ring1.append(axis_point(centre, axis, half, top[0] * ca, top[1] * sa))
        c0 = axis_point(centre, axis, -half, 0, 0)
        c1 = axis_point(centre, axis, half, 0, 0)
        t = []
        for k in range(sides):
            n = (k + 1) % sides
            t.append((ring0[k], ring0[n], ring1[n]))
            if top[0] > 0 or top[1] > 0:
                t.append((ring0[k], ring1[n], ring1[k]))
                t.append((c1, ring1[k], ring1[n]))
            t.append((c0, ring0[n], ring0[k]))
        self.tris(material, colour, t, bone)


def quad_tris(c, quads):
    out = []
    for a, b, cc, d in quads:
        out.append((c[a], c[b], c[cc]))
        out.append((c[a], c[cc], c[d]))
    return out


def axis_point(centre, axis, along, u, v):
    x, y, z = centre
    if axis == "x":
        return (x + along, y + u, z + v)
    if axis == "y":
        return (x + v, y + along, z + u)
    return (x + u, y + v, z + along)


# --- the models --------------------------------------------------------------

def wheels(m, xs, r=0.16, width=0.12, colour=DARK):
    """Wheels at the given x fractions on both sides, touching the ground."""
    for x in xs:
        for y in (width / 2, 1 - width / 2):
            m.cylinder((x, y, r), (r, r), width / 2, colour, axis="y")


def road_vehicle(body, cab, stripe=None, roof=None, beacon=BLUE, cab_len=0.3, body_top=1.0, cab_top=0.8):
    """A vehicle on four wheels: a cab in front, a body behind, windows,
    beacons on the roof."""
    m = Mesh()
    wheels(m, (0.2, 0.8))
    m.box((0.0, 0.0, 0.15), (1 - cab_len, 1.0, body_top), body)
    m.box((1 - cab_len, 0.02, 0.15), (1.0, 0.98, cab_top), cab)
    m.box((0.98, 0.1, cab_top * 0.55), (1.0, 0.9, cab_top * 0.92), GLASS, "glass")
    for y in (0.02, 0.96):
        m.box((1 - cab_len * 0.7, y, cab_top * 0.55), (1 - cab_len * 0.1, y + 0.02, cab_top * 0.9), GLASS,
              "glass")
    if stripe is not None:
        for y in (0.0, 0.98):
            m.box((0.02, y, 0.35), (0.98, y + 0.02, 0.45), stripe, "stripe")
    if roof is not None:
        m.box((0.05, 0.1, body_top - 0.02), (1 - cab_len - 0.05, 0.9, body_top), roof, "roof")
    if beacon is not None:
        for y in (0.2, 0.7):
            m.box((1 - cab_len * 0.6, y, cab_top), (1 - cab_len * 0.3, y + 0.1, min(1.0, cab_top + 0.06)),
                  beacon, "beacon")
    return m


def van():
    # the civil van of the samples: silver, without beacons
    return road_vehicle(SILVER, SILVER, stripe=NAVY, cab_len=0.25, body_top=1.0, cab_top=0.94, beacon=None)


def ambulance():
    # white with a red band, an orange roof and blue beacons
    return road_vehicle(WHITE, WHITE, stripe=RED, roof=ORANGE, cab_len=0.25, body_top=1.0, cab_top=0.94)


def car(lower, upper, stripe=None, bar=BLUE):
    """A car: a low body, a glass house, a light bar on the roof."""
    m = Mesh()
    wheels(m, (0.2, 0.8), r=0.2, width=0.1)
    m.box((0.0, 0.0, 0.15), (1.0, 1.0, 0.5), lower)
    m.box((0.22, 0.06, 0.5), (0.78, 0.94, 0.82), upper, "roof")
    m.box((0.77, 0.1, 0.52), (0.8, 0.9, 0.78), GLASS, "glass")
    m.box((0.2, 0.1, 0.52), (0.23, 0.9, 0.78), GLASS, "glass")
    for y in (0.05, 0.93):
        m.box((0.3, y, 0.55), (0.7, y + 0.02, 0.78), GLASS, "glass")
    if stripe is not None:
        for y in (0.0, 0.98):
            m.box((0.02, y, 0.3), (0.98, y + 0.02, 0.38), stripe, "stripe")
    if bar is not None:
        m.box((0.46, 0.25, 0.82), (0.54, 0.75, 1.0), bar, "beacon")
    else:
        # a roof rack keeps the car as tall as its box
        for y in (0.2, 0.76):
            m.box((0.3, y, 0.82), (0.7, y + 0.04, 1.0), DARK, "rack")
    return m


def police_van():
    # the water thrower: a green van; its prototype puts the cannon on top
    return road_vehicle(POLICE_GREEN, POLICE_GREEN, stripe=WHITE, cab_len=0.25, body_top=1.0, cab_top=0.9)


def technical_van():
    # the technical service's blue with a white band and orange beacons
    m = road_vehicle(BLUE, BLUE, stripe=WHITE, cab_len=0.25, body_top=1.0, cab_top=0.94, beacon=ORANGE)
    m.box((0.0, 0.3, 0.3), (0.02, 0.7, 0.8), STEEL, "shutter")
    return m


def fire_truck(ladder=False, crane=False, body=RED):
    m = road_vehicle(body, body, stripe=WHITE, cab_len=0.25, body_top=0.7, cab_top=0.75)
    if ladder:
        # the ladder lying on the body towards the cab
        for y in (0.3, 0.66):
            m.box((0.05, y, 0.7), (0.85, y + 0.04, 0.78), STEEL, "ladder")
        for k in range(8):
            x = 0.08 + k * 0.1
            m.box((x, 0.3, 0.72), (x + 0.02, 0.7, 0.76), STEEL, "ladder")
        m.cylinder((0.12, 0.5, 0.8), (0.12, 0.12), 0.1, GREY, "turntable")
        m.box((0.05, 0.4, 0.9), (0.12, 0.6, 1.0), DARK_RED, "turntable")
    elif crane:
        m.box((0.05, 0.3, 0.7), (0.9, 0.7, 0.85), YELLOW, "crane")
        m.box((0.0, 0.35, 0.85), (0.25, 0.65, 1.0), YELLOW, "crane")
    else:
        # the hose reel across the roof at the back, the hoses' boxes before it
        m.cylinder((0.15, 0.5, 0.85), (0.15, 0.075), 0.3, STEEL, axis="y", material="reel")
        m.box((0.3, 0.15, 0.7), (0.7, 0.85, 0.8), WHITE, "hoses")
    return m


def helicopter(body, stripe, rotor_blades=True):
    m = Mesh()
    # the cabin, the tail boom, the fin, the skids and the rotor blades
    m.box((0.45, 0.25, 0.2), (0.95, 0.75, 0.75), body)
    m.box((0.9, 0.32, 0.35), (1.0, 0.68, 0.7), GLASS, "glass")
    m.box((0.0, 0.44, 0.45), (0.45, 0.56, 0.6), body)
    m.box((0.0, 0.47, 0.45), (0.08, 0.53, 0.85), stripe, "stripe")
    m.box((0.45, 0.24, 0.4), (0.95, 0.26, 0.5), stripe, "stripe")
    m.box((0.45, 0.74, 0.4), (0.95, 0.76, 0.5), stripe, "stripe")
    for y in (0.2, 0.78):
        m.box((0.4, y, 0.0), (1.0, y + 0.02, 0.05), DARK, "skid")
    m.box((0.68, 0.47, 0.75), (0.72, 0.53, 0.88), DARK, "rotor")
    if rotor_blades:
        m.box((0.1, 0.47, 0.88), (1.0, 0.53, 0.92), DARK, "rotor")
        m.box((0.67, 0.0, 0.92), (0.73, 1.0, 0.96), DARK, "rotor")
    m.box((0.67, 0.45, 0.96), (0.73, 0.55, 1.0), DARK, "rotor")
    return m


def boat(hull, deck, cabin):
    m = Mesh()
    m.box((0.1, 0.0, 0.0), (0.8, 1.0, 0.45), hull)
    m.prism((0.8, 0.0, 0.0), (1.0, 1.0, 0.45), hull, axis="y")
    m.box((0.05, 0.05, 0.45), (0.85, 0.95, 0.5), deck, "deck")
    m.box((0.0, 0.3, 0.1), (0.1, 0.7, 0.45), DARK, "motor")
    m.box((0.35, 0.25, 0.5), (0.65, 0.75, 1.0), cabin, "cabin")
    m.box((0.64, 0.3, 0.7), (0.66, 0.7, 0.9), GLASS, "glass")
    return m


def person(shirt, trousers, head=SKIN, hat=None, stripe=None):
    """A figure across the box's width: legs, body, arms, head; the body
    hangs from "Root", each leg from its thigh, the arms and head from
    "Arm"."""
    m = Mesh()
    m.box((0.1, 0.32, 0.0), (0.9, 0.48, 0.45), trousers, "trousers", bone=BONE_RIGHT_THIGH)
    m.box((0.1, 0.52, 0.0), (0.9, 0.68, 0.45), trousers, "trousers", bone=BONE_LEFT_THIGH)
    m.box((0.0, 0.28, 0.45), (1.0, 0.72, 0.78), shirt, "uniform")
    if stripe is not None:
        m.box((0.0, 0.28, 0.6), (1.0, 0.72, 0.64), stripe, "stripe")
    m.box((0.2, 0.05, 0.42), (0.8, 0.25, 0.76), shirt, "uniform", bone=1)
    m.box((0.2, 0.75, 0.42), (0.8, 0.95, 0.76), shirt, "uniform", bone=1)
    m.box((0.25, 0.0, 0.38), (0.75, 0.07, 0.46), SKIN, "skin", bone=1)
    m.box((0.25, 0.93, 0.38), (0.75, 1.0, 0.46), SKIN, "skin", bone=1)
    top = 0.92 if hat is not None else 1.0
    m.box((0.15, 0.4, 0.8), (0.85, 0.6, top), head, "skin", bone=1)
    if hat is not None:
        m.box((0.1, 0.37, 0.9), (0.9, 0.63, 1.0), hat, "helmet", bone=1)
    return m


# --- the persons' skeleton and the adults' sequences ------------------------

# A person's box (depth ahead, width across, height) and an animal's.
PERSON_BOX = ((-15, -25, 0), (15, 25, 180))
ANIMAL_BOX = ((-50, -15, 0), (50, 15, 70))
PERSON_HEIGHT = PERSON_BOX[1][2]
PERSON_DEPTH = PERSON_BOX[1][0] - PERSON_BOX[0][0]
PERSON_WIDTH = PERSON_BOX[1][1] - PERSON_BOX[0][1]

# Bones in the skin's order: name, parent, place above the parent (kit axes):
# the upper body at half the height, the thighs at the hips, each over the
# middle of its leg.
BONES = [("Root", None, (0, 0, 0)), ("Arm", 0, (0, 0, 0.5 * PERSON_HEIGHT)),
         ("LeftThigh", 0, (0, 0.1 * PERSON_WIDTH, 0.45 * PERSON_HEIGHT)),
         ("RightThigh", 0, (0, -0.1 * PERSON_WIDTH, 0.45 * PERSON_HEIGHT))]
BONE_ROOT, BONE_ARM, BONE_LEFT_THIGH, BONE_RIGHT_THIGH = range(4)


def turn(degrees):
    """A turn about the kit's y axis (to the left) as a glTF quaternion: a
    thigh turned by a negative angle swings its foot ahead, the upper body
    turned by a positive one leans ahead."""
    a = math.radians(degrees) / 2
    return (round(math.sin(a), 6), 0.0, 0.0, round(math.cos(a), 6))


def swing(length, reach, lean=0.0):
    """A walk's stride: the thighs swing by +-reach against each other over
    the length (looped), the upper body leant by lean."""
    times = [0.0, length / 4, length / 2, 3 * length / 4, length]
    left = [-reach, 0.0, reach, 0.0, -reach]
    channels = [(BONE_LEFT_THIGH, "rotation", times, [turn(a) for a in left]),
                (BONE_RIGHT_THIGH, "rotation", times, [turn(-a) for a in left])]
    if lean:
        channels.append((BONE_ARM, "rotation", [0.0, length], [turn(lean)] * 2))
    return channels


def stand(lean):
    """Standing with a breath of the upper body, leant by lean."""
    return [(BONE_ARM, "rotation", [0.0, 1.0, 2.0], [turn(lean), turn(lean + 2.0), turn(lean)])]


def kneel(down):
    """Down on the right knee (the right leg half in the ground, the left
    thigh ahead) or back up."""
    times = [0.0, 1.0]
    order = (lambda v: v) if down else (lambda v: list(reversed(v)))
    return [(BONE_ROOT, "translation", times, order([(0, 0, 0), (0, 0, -0.225 * PERSON_HEIGHT)])),
            (BONE_LEFT_THIGH, "rotation", times, order([turn(0), turn(-90)]))]


def lying(thigh=0.0, arm=0.0):
    """On the back, the head ahead: the whole body turned over at the feet."""
    channels = [(BONE_ROOT, "rotation", [0.0, 2.0], [turn(90)] * 2),
                (BONE_ROOT, "translation", [0.0, 2.0], [(0, 0, PERSON_DEPTH / 2)] * 2)]
    if thigh:
        channels.append((BONE_LEFT_THIGH, "rotation", [0.0, 2.0], [turn(-thigh)] * 2))
    if arm:
        channels.append((BONE_ARM, "rotation", [0.0, 2.0], [turn(arm)] * 2))
    return channels


def in_water(depth, lean, sway, length):
    """In the water to the chest: the body down by depth (of the height) and
    leant back at the feet by lean, rocking by sway, the head and arms
    reaching up out of it and the legs treading below (looped)."""
    times = [0.0, length / 2, length]
    down = -depth * PERSON_HEIGHT
    return [(BONE_ROOT, "translation", times, [(0, 0, down), (0, 0, down + 6.0), (0, 0, down)]),
            (BONE_ROOT, "rotation", times, [turn(-lean), turn(-lean + sway), turn(-lean)]),
            (BONE_ARM, "rotation", times, [turn(lean / 2), turn(lean / 2 + sway), turn(lean / 2)]),
            (BONE_LEFT_THIGH, "rotation", times, [turn(-20), turn(10), turn(-20)]),
            (BONE_RIGHT_THIGH, "rotation", times, [turn(10), turn(-20), turn(10)])]


def floating(face_down):
    """Flat on the surface, face down (lifeless) or on the belly kicking:
    the whole body turned ahead at the feet, half of its depth under."""
    times = [0.0, 1.0, 2.0]
    channels = [(BONE_ROOT, "rotation", times, [turn(-90)] * 3),
                (BONE_ROOT, "translation", times,
                 [(0, 0, PERSON_DEPTH / 4), (0, 0, PERSON_DEPTH / 4 + (0 if face_down else 4.0)),
                  (0, 0, PERSON_DEPTH / 4)])]
    if not face_down:
        channels += [(BONE_LEFT_THIGH, "rotation", times, [turn(-15), turn(15), turn(-15)]),
                     (BONE_RIGHT_THIGH, "rotation", times, [turn(15), turn(-15), turn(15)])]
    return channels


def falling(length):
    """Falling over onto the ground, head ahead."""
    times = [0.0, length * 0.7, length]
    return [(BONE_ROOT, "rotation", times, [turn(0), turn(80), turn(90)]),
            (BONE_ROOT, "translation", times, [(0, 0, 0), (0, 0, PERSON_DEPTH / 4), (0, 0, PERSON_DEPTH / 2)])]


# The adults' sequences by the names the game plays them: stand, walk, run,
# carry (the equipped walks, runs and stands), kneel, lie and fall.
ADULT_SEQUENCES = {
    "idle": stand(0.0),
    "walk": swing(1.0, 25.0),
    "run": swing(0.6, 40.0, lean=8.0),
    "idleequipped": stand(8.0),
    "idleequipped2": stand(8.0),
    "idleequipped3": stand(8.0),
    "walkequipped": swing(1.1, 20.0, lean=8.0),
    "walkequipped2": swing(1.1, 20.0, lean=8.0),
    "walkequipped3": swing(1.1, 20.0, lean=8.0),
    "runequipped": swing(0.7, 32.0, lean=12.0),
    "runequipped2": swing(0.7, 32.0, lean=12.0),
    "runequipped3": swing(0.7, 32.0, lean=12.0),
    "runequipped5": swing(0.7, 32.0, lean=12.0),
    "kneeldown": kneel(True),
    "standup": kneel(False),
    "layingwounded01": lying(),
    "layingwounded02": lying(thigh=30.0),
    "layingwounded03": lying(arm=-20.0),
    "becomeunconsc": falling(1.2),
    "becomeunconsc2": falling(0.9),
    # unconscious or dead on the ground
    "unconscious01": lying(),
    "unconscious02": lying(thigh=20.0),
    "unconscious03": lying(arm=-30.0),
    # in the water: drowning (struggling with the head up, or lifeless face
    # down), swimming and treading water
    "drown1": in_water(0.3, 50.0, 10.0, 0.8),
    "drown3": floating(True),
    "swim": floating(False),
    "swimidle": in_water(0.45, 25.0, 3.0, 1.6),
}


def animal(fur, dark):
    """A four-legged animal along the box's length, the tail behind, the head
    up in front."""
    m = Mesh()
    for x in (0.15, 0.75):
        for y in (0.1, 0.6):
            m.box((x, y, 0.0), (x + 0.1, y + 0.3, 0.4), dark, "legs")
    m.box((0.1, 0.0, 0.4), (0.9, 1.0, 0.7), fur, "fur")
    m.box((0.0, 0.1, 0.55), (0.12, 0.9, 0.65), dark, "tail")
    m.box((0.8, 0.1, 0.6), (1.0, 0.9, 0.95), fur, "fur", bone=1)
    m.box((0.85, 0.3, 0.95), (0.95, 0.7, 1.0), dark, "ears", bone=1)
    return m


def house():
    m = Mesh()
    m.box((0.03, 0.03, 0.0), (0.97, 0.97, 0.68), PLASTER, "walls")
    m.prism((0.0, 0.0, 0.68), (1.0, 1.0, 1.0), ROOF, "roof")
    m.box((0.45, 0.05, 0.82), (0.55, 0.15, 0.98), BRICK, "chimney")
    # the door in front, windows on every side
    m.box((0.97, 0.42, 0.0), (1.0, 0.58, 0.38), WOOD, "door")
    for y in (0.15, 0.7):
        m.box((0.97, y, 0.3), (0.99, y + 0.15, 0.5), GLASS, "window")
        m.box((0.01, y, 0.3), (0.03, y + 0.15, 0.5), GLASS, "window")
    for x in (0.15, 0.7):
        m.box((x, 0.97, 0.3), (x + 0.15, 0.99, 0.5), GLASS, "window")
        m.box((x, 0.01, 0.3), (x + 0.15, 0.03, 0.5), GLASS, "window")
    return m


def tree():
    m = Mesh()
    m.cylinder((0.5, 0.5, 0.2), (0.12, 0.12), 0.2, BARK, material="bark")
    m.cylinder((0.5, 0.5, 0.5), (0.5, 0.5), 0.15, LEAF, material="leaves", top_radius=(0.35, 0.35))
    m.cylinder((0.5, 0.5, 0.825), (0.35, 0.35), 0.175, LEAF, material="leaves", top_radius=(0.0, 0.0))
    return m


def single(colour, accent=None, material="paint", shape="box"):
    """A small prop: one body, optionally with an accent band."""
    m = Mesh()
    if shape == "cylinder":
        m.cylinder((0.5, 0.5, 0.5), (0.5, 0.5), 0.5, colour, axis="x", material=material)
    else:
        m.box((0, 0, 0), (1, 1, 1), colour, material)
    if accent is not None:
        m.box((0.4, -0.0, 0.0), (0.6, 1.0, 1.0), accent, "accent")
    return m


def tool(handle, head, head_at=0.7):
    m = Mesh()
    m.box((0.0, 0.3, 0.3), (head_at, 0.7, 0.7), handle, "handle")
    m.box((head_at, 0.0, 0.0), (1.0, 1.0, 1.0), head, "head")
    return m


def ladder_section(rails, rungs=8):
    m = Mesh()
    for y in (0.0, 0.8):
        m.box((0.0, y, 0.0), (1.0, y + 0.2, 1.0), rails, "rails")
    for k in range(rungs):
        x = (k + 0.5) / rungs
        m.box((x - 0.01, 0.2, 0.3), (x + 0.01, 0.8, 0.7), GREY, "rungs")
    return m


def arm(colour):
    m = Mesh()
    m.box((0.0, 0.0, 0.0), (1.0, 1.0, 1.0), colour, "arm")
    m.box((0.0, -0.0, 0.4), (1.0, 1.0, 0.6), DARK, "stripe")
    return m


def traffic_light():
    m = Mesh()
    m.cylinder((0.5, 0.5, 0.35), (0.25, 0.25), 0.35, GREY, material="pole")
    m.box((0.0, 0.0, 0.7), (1.0, 1.0, 1.0), DARK, "housing")
    for k, colour in enumerate((GREEN, YELLOW, RED)):
        z = 0.72 + k * 0.09
        m.box((0.95, 0.25, z), (1.0, 0.75, z + 0.07), colour, "lamps")
    return m


def plane():
    m = Mesh()
    m.tris("backdrop", (0.7, 0.7, 0.68),
           [((0, 0, 0), (1, 0, 0), (1, 1, 0)), ((0, 0, 0), (1, 1, 0), (0, 1, 0))])
    return m


def aeroplane():
    m = Mesh()
    m.cylinder((0.5, 0.5, 0.5), (0.1, 0.5), 0.5, RED, axis="x", material="fuselage")
    m.box((0.4, 0.0, 0.45), (0.6, 1.0, 0.55), YELLOW, "wings")
    m.box((0.0, 0.35, 0.5), (0.1, 0.65, 0.55), RED, "tail")
    m.box((0.0, 0.48, 0.5), (0.1, 0.52, 1.0), RED, "tail")
    m.box((0.9, 0.46, 0.6), (0.97, 0.54, 0.85), GLASS, "glass")
    return m


def drone():
    m = Mesh()
    m.box((0.35, 0.35, 0.3), (0.65, 0.65, 0.8), DARK, "body")
    m.box((0.1, 0.45, 0.5), (0.9, 0.55, 0.7), GREY, "arms")
    m.box((0.45, 0.1, 0.5), (0.55, 0.9, 0.7), GREY, "arms")
    for x, y in ((0.15, 0.15), (0.85, 0.15), (0.15, 0.85), (0.85, 0.85)):
        m.cylinder((x, y, 0.9), (0.15, 0.15), 0.1, RED, material="rotors")
    m.box((0.45, 0.45, 0.0), (0.55, 0.55, 0.3), ORANGE, "camera")
    return m


def wheel_loader():
    m = Mesh()
    wheels(m, (0.25, 0.7), r=0.22, width=0.16)
    m.box((0.1, 0.1, 0.2), (0.75, 0.9, 0.55), YELLOW)
    m.box((0.15, 0.2, 0.55), (0.45, 0.8, 1.0), YELLOW)
    m.box((0.43, 0.25, 0.65), (0.46, 0.75, 0.9), GLASS, "glass")
    m.box((0.75, 0.4, 0.3), (0.85, 0.6, 0.5), DARK, "arm")
    m.box((0.85, 0.05, 0.05), (1.0, 0.95, 0.45), GREY, "bucket")
    m.box((0.0, 0.3, 0.25), (0.1, 0.7, 0.5), DARK, "counterweight")
    return m


def stretcher(mattress, frame=STEEL, load=None):
    m = Mesh()
    m.box((0.0, 0.0, 0.0), (1.0, 1.0, 0.35), frame, "frame")
    m.box((0.03, 0.05, 0.35), (0.97, 0.95, 0.5 if load is None else 0.6), mattress, "mattress")
    if load is not None:
        m.box((0.1, 0.25, 0.6), (0.8, 0.75, 1.0), load, "person")
        m.box((0.8, 0.35, 0.6), (0.95, 0.65, 0.9), SKIN, "skin")
    elif mattress is not None:
        m.box((0.8, 0.2, 0.5), (0.97, 0.8, 1.0), mattress, "pillow")
    return m


def medal(colour, name):
    m = Mesh()
    m.cylinder((0.5, 0.5, 0.5), (0.5, 0.5), 0.5, colour, axis="x", sides=12, material=name)
    return m


def rotor_disc(colour):
    m = Mesh()
    m.cylinder((0.5, 0.5, 0.5), (0.5, 0.5), 0.5, colour, sides=12, material="turbine")
    m.box((0.45, 0.0, 0.6), (0.55, 1.0, 1.0), DARK, "blades")
    return m


def panel():
    m = Mesh()
    m.box((0.0, 0.0, 0.0), (1.0, 1.0, 1.0), BRICK, "wall")
    for x in (0.2, 0.65):
        m.box((x, 0.0, 0.45), (x + 0.15, 1.0, 0.75), GLASS, "window")
    return m


def door():
    m = Mesh()
    m.box((0.0, 0.0, 0.0), (1.0, 1.0, 1.0), WOOD, "door")
    m.box((0.0, 0.8, 0.45), (1.0, 0.9, 0.5), DARK, "handle")
    return m


def floor():
    m = Mesh()
    m.box((0.0, 0.0, 0.0), (1.0, 1.0, 1.0), (0.5, 0.48, 0.45), "floor")
    m.box((0.0, 0.0, 0.5), (1.0, 0.02, 1.0), BRICK, "edge")
    return m


def bush_burned():
    m = Mesh()
    m.box((0.0, 0.0, 0.0), (1.0, 1.0, 0.3), (0.25, 0.2, 0.12), "ground")
    for x, y in ((0.2, 0.3), (0.6, 0.2), (0.4, 0.7), (0.75, 0.65)):
        m.cylinder((x, y, 0.65), (0.12, 0.12), 0.35, (0.15, 0.12, 0.08), material="stems",
                   top_radius=(0.0, 0.0))
    return m


def crate():
    m = Mesh()
    m.box((0.02, 0.02, 0.02), (0.98, 0.98, 0.98), WOOD, "planks")
    for z in (0.0, 0.9):
        m.box((0.0, 0.0, z), (1.0, 1.0, z + 0.1), BARK, "bands")
    return m


def buoy():
    m = Mesh()
    m.cylinder((0.5, 0.5, 0.5), (0.5, 0.5), 0.5, ORANGE, material="float")
    m.cylinder((0.5, 0.5, 0.5), (0.5, 0.5), 0.1, WHITE, material="band")
    return m


def cannon(colour=RED):
    m = Mesh()
    m.box((0.0, 0.0, 0.0), (0.35, 1.0, 1.0), colour, "mount")
    m.cylinder((0.675, 0.5, 0.5), (0.3, 0.3), 0.325, STEEL, axis="x", material="barrel")
    return m


def dlk_base():
    m = Mesh()
    m.cylinder((0.5, 0.5, 0.25), (0.5, 0.5), 0.25, GREY, sides=12, material="turntable")
    m.box((0.3, 0.2, 0.5), (0.7, 0.8, 1.0), DARK_RED, "mount")
    return m


def basket():
    m = Mesh()
    m.box((0.0, 0.0, 0.0), (1.0, 1.0, 0.15), STEEL, "floor")
    m.box((0.0, 0.0, 0.15), (1.0, 0.05, 1.0), RED, "rail")
    m.box((0.0, 0.95, 0.15), (1.0, 1.0, 1.0), RED, "rail")
    m.box((0.95, 0.05, 0.15), (1.0, 0.95, 1.0), RED, "rail")
    m.box((0.0, 0.05, 0.15), (0.05, 0.95, 1.0), RED, "rail")
    return m


def hook():
    m = Mesh()
    m.box((0.0, 0.0, 0.5), (1.0, 1.0, 1.0), YELLOW, "block")
    m.cylinder((0.5, 0.5, 0.25), (0.3, 0.3), 0.25, DARK, material="hook")
    return m


def rescue_boat():
    # the fire service's rescue boat: an orange hull with a red band, a white
    # wheelhouse and a blue beacon on its roof
    m = Mesh()
    m.box((0.1, 0.0, 0.0), (0.8, 1.0, 0.45), ORANGE)
    m.prism((0.8, 0.0, 0.0), (1.0, 1.0, 0.45), ORANGE, axis="y")
    for y in (0.0, 0.98):
        m.box((0.12, y, 0.25), (0.8, y + 0.02, 0.35), RED, "stripe")
    m.box((0.05, 0.05, 0.45), (0.85, 0.95, 0.5), WHITE, "deck")
    m.box((0.0, 0.3, 0.1), (0.1, 0.7, 0.45), DARK, "motor")
    m.box((0.4, 0.2, 0.5), (0.7, 0.8, 0.88), WHITE, "wheelhouse")
    m.box((0.69, 0.25, 0.65), (0.71, 0.75, 0.85), GLASS, "glass")
    m.box((0.5, 0.4, 0.88), (0.6, 0.6, 1.0), BLUE, "beacon")
    return m


def reserve_boat():
    # the reserve boat: an open boat of red side tubes round a grey floor,
    # an outboard motor behind and a steering console with its windscreen
    m = Mesh()
    for y in (0.12, 0.88):
        m.cylinder((0.5, y, 0.25), (0.12, 0.25), 0.42, RED, axis="x", material="tubes")
    m.prism((0.92, 0.0, 0.0), (1.0, 1.0, 0.5), RED, "bow", axis="y")
    m.box((0.08, 0.2, 0.0), (0.92, 0.8, 0.2), GREY, "floor")
    m.box((0.0, 0.4, 0.1), (0.08, 0.6, 0.7), DARK, "motor")
    m.box((0.55, 0.35, 0.2), (0.7, 0.65, 0.65), WHITE, "console")
    m.box((0.68, 0.35, 0.65), (0.7, 0.65, 1.0), GLASS, "glass")
    return m


def support():
    m = Mesh()
    m.cylinder((0.5, 0.5, 0.5), (0.5, 0.5), 0.5, GREY, material="post")
    m.cylinder((0.5, 0.5, 0.95), (0.5, 0.5), 0.05, YELLOW, material="cap")
    return m


def pontoon():
    m = Mesh()
    m.box((0.0, 0.0, 0.0), (1.0, 1.0, 0.7), GREY, "floats")
    m.box((0.02, 0.02, 0.7), (0.98, 0.98, 1.0), WOOD, "deck")
    return m


def flat_truck(body, cab):
    """A heavy truck: cab and a low platform behind."""
    m = road_vehicle(body, cab, stripe=None, cab_len=0.22, body_top=0.45, cab_top=0.75, beacon=BLUE)
    m.box((0.0, 0.1, 0.45), (0.75, 0.9, 1.0), NAVY, "load")
    return m


def crane_truck(jib=False):
    """A crane truck: the turntable behind the cab and the operator's house
    on it. The harbour's crane (jib) carries its own jib, laid forward over
    the cab with the hook block hanging from the tip; the big crane's arms
    are models of their own."""
    m = road_vehicle(BLUE, BLUE, stripe=WHITE, cab_len=0.22, body_top=0.5, cab_top=0.75, beacon=ORANGE)
    m.box((0.05, 0.3, 0.5), (0.7, 0.7, 0.62), YELLOW, "crane")
    m.cylinder((0.2, 0.5, 0.8), (0.15, 0.15), 0.2, YELLOW, material="crane")
    m.box((0.1, 0.42, 0.8), (0.3, 0.58, 1.0), YELLOW, "crane")
    if not jib:
        return m
    # the jib: a beam from the turntable to past the cab
    m.box((0.15, 0.45, 0.86), (1.0, 0.55, 0.95), YELLOW, "jib")
    m.box((0.15, 0.46, 0.95), (0.95, 0.54, 0.97), DARK, "jib")
    # its cable and hook block at the tip
    m.box((0.955, 0.495, 0.72), (0.965, 0.505, 0.86), DARK, "cable")
    m.box((0.93, 0.47, 0.66), (0.99, 0.53, 0.72), ORANGE, "hook")
    return m


def civil_car():
    # a private car: a plain colour, a roof rack where the services have beacons
    return car(CIVIL, (0.62, 0.12, 0.12), bar=None)


def civil_truck():
    # a delivery lorry: a white cab before a brown box, no beacons
    m = road_vehicle(CARGO, WHITE, stripe=None, cab_len=0.22, body_top=1.0, cab_top=0.8, beacon=None)
    m.box((0.0, 0.3, 0.3), (0.02, 0.7, 0.9), DARK, "doors")
    return m


def breathing_van():
    # the breathing apparatus van: red with a yellow band and the sets' boxes on the roof
    m = road_vehicle(RED, RED, stripe=YELLOW, cab_len=0.25, body_top=0.85, cab_top=0.85)
    for x in (0.05, 0.4):
        m.box((x, 0.15, 0.85), (x + 0.28, 0.85, 1.0), YELLOW, "sets")
    return m


def hose_truck():
    # the hose distributor: a red platform carrying three white hose drums
    m = road_vehicle(RED, RED, stripe=WHITE, cab_len=0.22, body_top=0.45, cab_top=0.8)
    for x in (0.12, 0.37, 0.62):
        m.cylinder((x, 0.5, 0.725), (0.275, 0.11), 0.4, WHITE, axis="y", material="hoses")
    return m


def fire_rescue_truck():
    # the fire service's rescue truck: red with a steel shutter and a light mast
    m = road_vehicle(RED, RED, stripe=WHITE, cab_len=0.25, body_top=0.9, cab_top=0.85)
    m.box((0.0, 0.2, 0.3), (0.02, 0.8, 0.8), STEEL, "shutter")
    m.box((0.1, 0.45, 0.9), (0.16, 0.55, 1.0), STEEL, "mast")
    m.box((0.05, 0.3, 0.96), (0.2, 0.7, 1.0), YELLOW, "lamps")
    return m


def diver_van():
    # the divers' van: red with the divers' blue band and a white and blue flag on the roof
    m = road_vehicle(RED, RED, stripe=BLUE, cab_len=0.25, body_top=0.9, cab_top=0.85)
    m.box((0.1, 0.3, 0.9), (0.5, 0.5, 1.0), WHITE, "flag")
    m.box((0.1, 0.5, 0.9), (0.5, 0.7, 1.0), BLUE, "flag")
    return m


def dog_van():
    # the rescue dogs' van: white with an orange band and the dogs' kennel behind
    m = road_vehicle(WHITE, WHITE, stripe=ORANGE, cab_len=0.25, body_top=0.75, cab_top=0.9)
    m.box((0.05, 0.15, 0.75), (0.6, 0.85, 1.0), WOOD, "kennel")
    m.box((0.0, 0.35, 0.8), (0.05, 0.65, 0.95), DARK, "grille")
    return m


def equipment_truck():
    # the engineers' equipment truck: technical blue, steel boxes on the flat and a light mast
    m = road_vehicle(BLUE, BLUE, stripe=WHITE, cab_len=0.22, body_top=0.45, cab_top=0.8, beacon=ORANGE)
    for x in (0.05, 0.38):
        m.box((x, 0.12, 0.45), (x + 0.3, 0.88, 0.75), STEEL, "boxes")
    m.box((0.5, 0.45, 0.75), (0.56, 0.55, 1.0), STEEL, "mast")
    return m


def boat_carrier():
    # the boat carrier: a blue truck with an orange boat upside down on its flat
    m = road_vehicle(BLUE, BLUE, stripe=WHITE, cab_len=0.22, body_top=0.45, cab_top=0.8, beacon=ORANGE)
    m.box((0.05, 0.1, 0.45), (0.7, 0.9, 0.55), STEEL, "rack")
    m.box((0.02, 0.05, 0.55), (0.66, 0.95, 0.85), ORANGE, "boat")
    m.prism((0.66, 0.05, 0.55), (0.78, 0.95, 0.85), ORANGE, "boat", axis="y")
    m.box((0.3, 0.45, 0.85), (0.4, 0.55, 1.0), DARK, "motor")
    return m


def prisoner_van():
    # the prisoner transport: a tall green box with barred slits, white band
    m = road_vehicle(POLICE_GREEN, WHITE, stripe=WHITE, cab_len=0.25, body_top=1.0, cab_top=0.85)
    for y in (0.0, 0.98):
        for x in (0.15, 0.45):
            m.box((x, y, 0.65), (x + 0.15, y + 0.02, 0.75), DARK, "bars")
    return m


def armoured_car():
    # the special forces' armoured car: dark green, a sloped front and a blue light
    m = Mesh()
    wheels(m, (0.2, 0.8), r=0.2, width=0.14)
    m.box((0.0, 0.0, 0.18), (0.75, 1.0, 0.9), ARMOUR)
    m.prism((0.75, 0.0, 0.18), (1.0, 1.0, 0.8), ARMOUR, "front", axis="y")
    m.box((0.6, 0.15, 0.7), (0.75, 0.85, 0.82), GLASS, "glass")
    m.box((0.3, 0.3, 0.9), (0.45, 0.7, 1.0), BLUE, "beacon")
    return m


def boat_transporter():
    # the fire service's boat transporter: a red truck with white bands, the
    # boat's yellow cradles on its low platform and the winch's mast before them
    m = road_vehicle(RED, RED, stripe=WHITE, cab_len=0.22, body_top=0.4, cab_top=0.75)
    for x in (0.1, 0.45):
        m.box((x, 0.2, 0.4), (x + 0.12, 0.8, 0.5), YELLOW, "cradle")
    m.box((0.7, 0.44, 0.4), (0.75, 0.56, 1.0), STEEL, "mast")
    m.box((0.6, 0.46, 0.92), (0.75, 0.54, 0.96), STEEL, "winch")
    return m


def bridge_truck():
    # the technical service's bridge-laying truck: blue with white bands, the
    # boat's two steel supports on its platform and the yellow frame that lifts it
    m = road_vehicle(BLUE, BLUE, stripe=WHITE, cab_len=0.22, body_top=0.45, cab_top=0.8, beacon=ORANGE)
    for x in (0.08, 0.5):
        m.box((x, 0.15, 0.45), (x + 0.08, 0.85, 0.6), STEEL, "supports")
    for y in (0.12, 0.82):
        m.box((0.02, y, 0.45), (0.08, y + 0.06, 1.0), YELLOW, "frame")
    m.box((0.02, 0.12, 0.94), (0.08, 0.88, 1.0), YELLOW, "frame")
    return m


def low_loader():
    # the technical service's low loader: a tall blue tractor before a long,
    # low grey platform with orange edges and the ramps folded up at its back
    m = Mesh()
    wheels(m, (0.12, 0.25, 0.4, 0.85), r=0.1, width=0.12)
    m.box((0.0, 0.0, 0.1), (0.75, 1.0, 0.25), GREY, "platform")
    for y in (0.0, 0.97):
        m.box((0.02, y, 0.2), (0.74, y + 0.03, 0.27), ORANGE, "edge")
    m.box((0.0, 0.1, 0.25), (0.04, 0.4, 0.55), STEEL, "ramps")
    m.box((0.0, 0.6, 0.25), (0.04, 0.9, 0.55), STEEL, "ramps")
    m.box((0.75, 0.05, 0.1), (1.0, 0.95, 0.9), BLUE, "tractor")
    m.box((0.98, 0.12, 0.5), (1.0, 0.88, 0.82), GLASS, "glass")
    for y in (0.04, 0.94):
        m.box((0.8, y, 0.5), (0.96, y + 0.02, 0.8), GLASS, "glass")
    m.box((0.76, 0.1, 0.3), (0.78, 0.9, 0.4), WHITE, "stripe")
    for y in (0.2, 0.7):
        m.box((0.8, y, 0.9), (0.9, y + 0.1, 1.0), ORANGE, "beacon")
    return m


def dlk_truck():
    return fire_truck(ladder=True)


def small_parts(colour, accent):
    m = Mesh()
    m.box((0.0, 0.0, 0.0), (1.0, 1.0, 1.0), colour, "part")
    m.box((0.45, 0.0, 0.0), (0.55, 1.0, 1.0), accent, "accent")
    return m


def transevac_door():
    m = Mesh()
    m.box((0.0, 0.0, 0.0), (1.0, 1.0, 1.0), WHITE, "door")
    m.box((0.0, 0.2, 0.55), (1.0, 0.8, 0.9), GLASS, "glass")
    m.box((0.0, 0.0, 0.3), (1.0, 1.0, 0.4), RED, "stripe")
    return m


# File name below the models folder -> how it looks. Equipment that persons
# carry keeps its size; its colour tells the tool.
MODELS = {
    "houses/house.model": house,
    "misc/plane.MODEL": plane,
    "objects/bushes/destroyedbush.MODEL": bush_burned,
    "objects/crate.model": crate,
    "objects/equipment/barriertape_01.MODEL": lambda: single(WHITE, RED),
    "objects/equipment/bottle.MODEL": lambda: single((0.2, 0.6, 0.3), WHITE, shape="cylinder"),
    "objects/equipment/chainsaw.MODEL": lambda: tool(STEEL, ORANGE, 0.55),
    "objects/equipment/dealerbag.MODEL": lambda: single((0.25, 0.2, 0.15), DARK),
    "objects/equipment/defib.MODEL": lambda: single(YELLOW, GREEN),
    "objects/equipment/demonstr_brick01.MODEL": lambda: single(BRICK, GREY),
    "objects/equipment/fireaxe.MODEL": lambda: tool(WOOD, RED, 0.75),
    "objects/equipment/fireextinguisher.MODEL": lambda: single(RED, DARK, shape="cylinder"),
    "objects/equipment/firehose01.MODEL": lambda: single(WHITE, STEEL, shape="cylinder"),
    "objects/equipment/firehose02.MODEL": lambda: single(WHITE, RED, shape="cylinder"),
    "objects/equipment/firehose_connector01.MODEL": lambda: single(STEEL, DARK, shape="cylinder"),
    "objects/equipment/firehose_connector02.MODEL": lambda: single(STEEL, RED, shape="cylinder"),
    "objects/equipment/flashgrenade.MODEL": lambda: single(POLICE_GREEN, DARK, shape="cylinder"),
    "objects/equipment/gun.MODEL": lambda: tool(DARK, (0.25, 0.25, 0.27), 0.4),
    "objects/equipment/jackhammer.MODEL": lambda: tool(DARK, YELLOW, 0.6),
    "objects/equipment/jawsoflife.MODEL": lambda: tool(YELLOW, STEEL, 0.6),
    "objects/equipment/jumppad01.MODEL": lambda: single(YELLOW, RED),
    "objects/equipment/jumppad02.MODEL": lambda: single(YELLOW, RED),
    "objects/equipment/megaphone.MODEL": lambda: tool(DARK, WHITE, 0.4),
    "objects/equipment/rifle.MODEL": lambda: tool(BARK, DARK, 0.35),
    "objects/equipment/roadblock.MODEL": lambda: single(RED, WHITE),
    "objects/equipment/roadblock02.MODEL": lambda: small_parts(WHITE, RED),
    "objects/equipment/scoop.MODEL": lambda: tool(WOOD, GREY, 0.65),
    "objects/equipment/scoutlaptop01.MODEL": lambda: single(DARK, STEEL),
    "objects/equipment/starterflag.MODEL": lambda: tool(WOOD, ORANGE, 0.5),
    "objects/equipment/stretcher.MODEL": lambda: stretcher(ORANGE),
    "objects/equipment/thwbag.MODEL": lambda: single(BLUE, WHITE),
    "objects/equipment/tvcamera.MODEL": lambda: tool(DARK, GREY, 0.3),
    "objects/equipment/vxcase.MODEL": lambda: single(STEEL, RED),
    "objects/misc/buoy01.model": buoy,
    "objects/misc/empty.MODEL": lambda: single(GREY),
    "objects/misc/medal_bronze.MODEL": lambda: medal(BRONZE, "medal_bronze"),
    "objects/misc/medal_gold.MODEL": lambda: medal(GOLD, "medal_gold"),
    "objects/misc/medal_silver.MODEL": lambda: medal(SILVER, "medal_silver"),
    "objects/objectchildren/fgr_t_liftarm01.model": lambda: arm(STEEL),
    "objects/objectchildren/fgr_t_strap01.model": lambda: single(ORANGE, DARK),
    "objects/objectchildren/fgr_t_stretcher01.model": lambda: stretcher(ORANGE),
    "objects/objectchildren/fgr_t_stretcher02.model": lambda: stretcher(ORANGE, load=SHIRT),
    "objects/objectchildren/rhc_stretcher_empty.model": lambda: stretcher(WHITE),
    "objects/objectchildren/rhc_stretcher_full.model": lambda: stretcher(WHITE, load=SHIRT),
    "objects/objectchildren/transevac_door.model": transevac_door,
    "objects/objectchildren/transevac_turbine.model": lambda: rotor_disc(GREY),
    "objects/trafficlight.model": traffic_light,
    "objects/trees/log01.MODEL": lambda: single(BARK, WOOD, material="bark", shape="cylinder"),
    "objects/trees/tree01.MODEL": tree,
    "openhouses/door.model": door,
    "openhouses/panel.model": panel,
    "openhouses/shed.model": floor,
    "vehicles/boat/boat.model": lambda: boat(ORANGE, WHITE, WHITE),
    "vehicles/boat/fireboat.model": lambda: boat(RED, WHITE, RED),
    "vehicles/boat/rescueboat.model": rescue_boat,
    "vehicles/boat/reserveboat.model": reserve_boat,
    "vehicles/boat/pontoon.model": pontoon,
    "vehicles/boat/support.model": support,
    "vehicles/boat/truck.model": lambda: flat_truck(BLUE, BLUE),
    "vehicles/fire/tfmb.model": boat_transporter,
    "vehicles/tec/fgrb.model": bridge_truck,
    "vehicles/tec/trl.model": low_loader,
    "vehicles/cannon.model": cannon,
    "vehicles/crane/arm.model": lambda: arm(YELLOW),
    "vehicles/crane/arm2.model": lambda: arm(YELLOW),
    "vehicles/crane/arm3.model": lambda: arm(YELLOW),
    "vehicles/crane/arm4.model": lambda: arm(YELLOW),
    "vehicles/crane/base.model": lambda: dlk_base(),
    "vehicles/crane/hook.model": hook,
    "vehicles/crane/truck.model": crane_truck,
    "vehicles/dlk/base.model": dlk_base,
    "vehicles/dlk/basket.model": basket,
    "vehicles/dlk/cannon.model": lambda: cannon(DARK_RED),
    "vehicles/dlk/l1.model": lambda: ladder_section(STEEL),
    "vehicles/dlk/l2.model": lambda: ladder_section(STEEL),
    "vehicles/dlk/l3.model": lambda: ladder_section(STEEL),
    "vehicles/dlk/l4.model": lambda: ladder_section(STEEL),
    "vehicles/dlk/truck.model": dlk_truck,
    "vehicles/drone/drone.model": drone,
    "vehicles/heli/heli.model": lambda: helicopter(WHITE, RED),
    "vehicles/heli/transevac.model": lambda: helicopter(YELLOW, RED),
    "vehicles/plane/lf.model": aeroplane,
    "vehicles/van.model": van,
    "vehicles/civil/car.model": civil_car,
    "vehicles/civil/truck.model": civil_truck,
    "vehicles/fire/asf.model": breathing_van,
    "vehicles/fire/gtf.model": hose_truck,
    "vehicles/fire/rw.model": fire_rescue_truck,
    "vehicles/fire/divers.model": diver_van,
    "vehicles/ambulance/rhf.model": dog_van,
    "vehicles/tec/gkw.model": equipment_truck,
    "vehicles/tec/blf.model": boat_carrier,
    "vehicles/tec/crane.model": lambda: crane_truck(jib=True),
    "vehicles/police/gtw.model": prisoner_van,
    "vehicles/police/sw.model": armoured_car,
    "vehicles/heli/bh.model": lambda: helicopter(BLUE, WHITE),
    "vehicles/heli/police.model": lambda: helicopter(POLICE_GREEN, WHITE),
    "vehicles/ambulance/rtw.model": ambulance,
    "vehicles/ambulance/nef.model": lambda: car(WHITE, WHITE, stripe=RED),
    "vehicles/fire/tlf.model": fire_truck,
    "vehicles/police/stw.model": lambda: car(POLICE_GREEN, WHITE, stripe=WHITE),
    "vehicles/police/waw.model": police_van,
    "vehicles/tec/rw.model": technical_van,
    "vehicles/van_door.model": lambda: transevac_door(),
    "vehicles/van_wheel.model": lambda: single(DARK, STEEL, shape="cylinder"),
    "vehicles/wheelloader.model": wheel_loader,
}

# Persons: the figure and the sequences of the file.
PERSONS = {
    "persons/civilian.model": (lambda: person(SHIRT, DENIM), ["wave"]),
    "persons/firefighter.model": (lambda: person(RED, NAVY, hat=YELLOW, stripe=YELLOW), ["wave"]),
    "persons/doctor.model": (lambda: person(WHITE, WHITE, stripe=RED), ["wave"]),
    "persons/police.model": (lambda: person(POLICE_GREEN, NAVY, hat=POLICE_GREEN, stripe=WHITE), ["wave"]),
    # the technical service's engineer: blue overalls with an orange band, a white helmet
    "persons/engineer.model": (lambda: person(BLUE, BLUE, hat=WHITE, stripe=ORANGE), ["wave"]),
    "persons/paramedic.model": (lambda: person(WHITE, WHITE, stripe=ORANGE), ["paramedicput"]),
    "persons/paramedics.model": (lambda: person(ORANGE, WHITE, stripe=WHITE), ["paramedicput"]),
    "persons/winterdog.model": (lambda: animal(SNOW_FUR, GREY), ["bark"]),
    "persons/wolf.model": (lambda: animal(FUR, DARK), ["howl", "attack"]),
    "persons/rescuedog.model": (lambda: animal(DOG_FUR, ORANGE), ["bark"]),
    # a gangster in a black leather jacket and a red cap, dark from head to
    # foot beside the civilians' green and blue
    "persons/gangster.model": (lambda: person(LEATHER, CHARCOAL, hat=DARK_RED), ["wave"]),
}

# The box of each model in the kit's axes (minimum, maximum): the sizes the
# prototypes were made with.
BOXES = {
    "houses/house.model": ((-150, -150, 0), (150, 150, 200)),
    "misc/plane.MODEL": ((-200, -200, 0), (200, 200, 0)),
    "objects/bushes/destroyedbush.MODEL": ((-60, -60, 0), (60, 60, 20)),
    "objects/crate.model": ((-25, -25, 0), (25, 25, 50)),
    "objects/equipment/firehose_connector01.MODEL": ((-6, -5, -5), (6, 5, 5)),
    "objects/equipment/firehose_connector02.MODEL": ((-5, -4, -4), (5, 4, 4)),
    "objects/equipment/jumppad02.MODEL": ((-150, -150, 0), (150, 150, 120)),
    "objects/equipment/roadblock02.MODEL": ((-10, -120, 0), (10, 120, 100)),
    "objects/equipment/stretcher.MODEL": ((-90, -30, -10), (90, 30, 10)),
    "objects/misc/buoy01.model": ((-12, -12, -20), (12, 12, 20)),
    "objects/misc/empty.MODEL": ((-0.5, -0.5, -0.5), (0.5, 0.5, 0.5)),
    "objects/misc/medal_bronze.MODEL": ((-1.5, -12, -12), (1.5, 12, 12)),
    "objects/misc/medal_gold.MODEL": ((-1.5, -12, -12), (1.5, 12, 12)),
    "objects/misc/medal_silver.MODEL": ((-1.5, -12, -12), (1.5, 12, 12)),
    "objects/objectchildren/fgr_t_liftarm01.model": ((-30, -4, -4), (30, 4, 4)),
    "objects/objectchildren/fgr_t_strap01.model": ((-6, -6, -2), (6, 6, 2)),
    "objects/objectchildren/fgr_t_stretcher01.model": ((-22, -9, -3), (22, 9, 3)),
    "objects/objectchildren/fgr_t_stretcher02.model": ((-22, -9, -6), (22, 9, 6)),
    "objects/objectchildren/rhc_stretcher_empty.model": ((-20, -8, -3), (20, 8, 3)),
    "objects/objectchildren/rhc_stretcher_full.model": ((-20, -8, -6), (20, 8, 6)),
    "objects/objectchildren/transevac_door.model": ((-4, -60, -40), (4, 60, 40)),
    "objects/objectchildren/transevac_turbine.model": ((-40, -40, -4), (40, 40, 4)),
    "objects/trafficlight.model": ((-10, -10, 0), (10, 10, 300)),
    "objects/trees/log01.MODEL": ((-200, -25, 0), (200, 25, 50)),
    "objects/trees/tree01.MODEL": ((-40, -40, 0), (40, 40, 600)),
    "openhouses/door.model": ((-2, -40, -100), (2, 40, 100)),
    "openhouses/panel.model": ((-300, -5, -150), (300, 5, 150)),
    "openhouses/shed.model": ((-300, -300, -5), (300, 300, 5)),
    "persons/civilian.model": PERSON_BOX,
    "persons/firefighter.model": PERSON_BOX,
    "persons/doctor.model": PERSON_BOX,
    "persons/police.model": PERSON_BOX,
    "persons/engineer.model": PERSON_BOX,
    "persons/paramedic.model": PERSON_BOX,
    "persons/paramedics.model": PERSON_BOX,
    "persons/winterdog.model": ANIMAL_BOX,
    "persons/wolf.model": ANIMAL_BOX,
    "persons/rescuedog.model": ANIMAL_BOX,
    "persons/gangster.model": PERSON_BOX,
    "vehicles/boat/boat.model": ((-150, -60, 0), (150, 60, 80)),
    "vehicles/boat/fireboat.model": ((-350, -100, 0), (350, 100, 150)),
    # the rescue and reserve boats keep the boat's box they shared
    "vehicles/boat/rescueboat.model": ((-150, -60, 0), (150, 60, 80)),
    "vehicles/boat/reserveboat.model": ((-150, -60, 0), (150, 60, 80)),
    "vehicles/boat/pontoon.model": ((-200, -100, 0), (200, 100, 40)),
    "vehicles/boat/support.model": ((-20, -20, 0), (20, 20, 100)),
    "vehicles/boat/truck.model": ((-400, -120, 0), (400, 120, 300)),
    # the kinds that had the boat truck's model keep its box
    "vehicles/fire/tfmb.model": ((-400, -120, 0), (400, 120, 300)),
    "vehicles/tec/fgrb.model": ((-400, -120, 0), (400, 120, 300)),
    "vehicles/tec/trl.model": ((-400, -120, 0), (400, 120, 300)),
    "vehicles/cannon.model": ((-40, -10, -15), (40, 10, 15)),
    "vehicles/crane/arm.model": ((0, -20, -15), (400, 20, 15)),
    "vehicles/crane/arm2.model": ((0, -16, -12), (100, 16, 12)),
    "vehicles/crane/arm3.model": ((0, -14, -10), (100, 14, 10)),
    "vehicles/crane/arm4.model": ((0, -12, -8), (100, 12, 8)),
    "vehicles/crane/base.model": ((-60, -60, 0), (60, 60, 50)),
    "vehicles/crane/hook.model": ((-10, -10, -30), (10, 10, 0)),
    "vehicles/crane/truck.model": ((-400, -120, 0), (400, 120, 300)),
    "vehicles/dlk/base.model": ((-60, -60, 0), (60, 60, 40)),
    "vehicles/dlk/basket.model": ((-40, -60, -50), (40, 60, 50)),
    "vehicles/dlk/cannon.model": ((0, -10, -10), (60, 10, 10)),
    "vehicles/dlk/l1.model": ((0, -20, -10), (400, 20, 10)),
    "vehicles/dlk/l2.model": ((0, -18, -9), (380, 18, 9)),
    "vehicles/dlk/l3.model": ((0, -16, -8), (360, 16, 8)),
    "vehicles/dlk/l4.model": ((0, -14, -7), (340, 14, 7)),
    "vehicles/dlk/truck.model": ((-400, -120, 0), (400, 120, 300)),
    "vehicles/drone/drone.model": ((-12, -12, -4), (12, 12, 4)),
    "vehicles/heli/heli.model": ((-200, -60, 0), (200, 60, 120)),
    "vehicles/heli/transevac.model": ((-300, -80, 0), (300, 80, 160)),
    "vehicles/plane/lf.model": ((-250, -200, -40), (250, 200, 40)),
    "vehicles/van.model": ((-200, -90, 0), (200, 90, 200)),
    # the kinds that had the van's model keep its box
    "vehicles/ambulance/rtw.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/ambulance/nef.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/fire/tlf.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/police/stw.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/police/waw.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/tec/rw.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/civil/car.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/civil/truck.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/fire/asf.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/fire/gtf.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/fire/rw.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/fire/divers.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/ambulance/rhf.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/tec/gkw.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/tec/blf.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/tec/crane.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/police/gtw.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/police/sw.model": ((-200, -90, 0), (200, 90, 200)),
    "vehicles/heli/bh.model": ((-200, -60, 0), (200, 60, 120)),
    "vehicles/heli/police.model": ((-200, -60, 0), (200, 60, 120)),
    "vehicles/van_door.model": ((-40, -2, -50), (40, 2, 50)),
    "vehicles/van_wheel.model": ((-30, -10, -30), (30, 10, 30)),
    "vehicles/wheelloader.model": ((-300, -120, 0), (300, 120, 280)),
}
# the hand-held equipment
SMALL_BOX = ((-8, -3, -3), (8, 3, 3))

# --- writing -------------------------------------------------------------------


def kit_to_gltf(p):
    return (p[1], p[2], p[0])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (0.0, 0.0, 1.0) if n == 0 else (v[0] / n, v[1] / n, v[2] / n)


def snap(u):
    # unit-cube fractions that are 0 or 1 up to rounding are made so
    r = round(u, 9)
    return 0.0 if r == 0 else r


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Writer:
    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def add(self, raw, count, kind, component, target=None, bounds=None):
        while len(self.data) % 4:
            self.data.append(0)
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(raw)}
        if target is not None:
            view["target"] = target
        self.views.append(view)
        self.data += raw
        acc = {"bufferView": len(self.views) - 1, "componentType": component, "count": count, "type": kind}
        if bounds is not None:
            acc["min"], acc["max"] = bounds
        self.accessors.append(acc)
        return len(self.accessors) - 1


def build(name, mesh, box, sequences=None):
    lo, hi = box
    size = [hi[i] - lo[i] for i in range(3)]
    w = Writer()
    materials, material_index = [], {}
    primitives = []
    seen_lo, seen_hi = [1e9] * 3, [-1e9] * 3
    joints_all = []
    for material, colour, triangles, bone in mesh.parts:
        key = (material or "paint", colour)
        if key not in material_index:
            material_index[key] = len(materials)
            materials.append({
                "name": key[0],
                "pbrMetallicRoughness": {"baseColorFactor": [round(c, 4) for c in colour] + [1.0],
                                         "metallicFactor": 0.0, "roughnessFactor": 1.0}})
        positions, normals = [], []
        for tri in triangles:
            kit = []
            for u in tri:
                u = [snap(c) for c in u]
                for i in range(3):
                    seen_lo[i] = min(seen_lo[i], u[i])
                    seen_hi[i] = max(seen_hi[i], u[i])
                kit.append(tuple(f32(lo[i] + u[i] * size[i]) for i in range(3)))
            # the face's normal from its corners in unit space, taken to the
            # box's scale (the inverse of the scale across the axes)
            n_unit = cross(sub(tri[1], tri[0]), sub(tri[2], tri[0]))
            flat = [i for i in range(3) if size[i] == 0]
            if any(n_unit[i] for i in flat):
                n = unit(tuple(n_unit[i] if size[i] == 0 else 0.0 for i in range(3)))
            else:
                n = unit(tuple(n_unit[i] / size[i] if size[i] else 0.0 for i in range(3)))
            for p in kit:
                positions.append(kit_to_gltf(p))
                normals.append(kit_to_gltf(n))
        count = len(positions)
        pmin = [min(p[i] for p in positions) for i in range(3)]
        pmax = [max(p[i] for p in positions) for i in range(3)]
        attrs = {
            "POSITION": w.add(struct.pack("<%df" % (3 * count), *[c for p in positions for c in p]), count,
                              "VEC3", 5126, 34962, (pmin, pmax)),
            "NORMAL": w.add(struct.pack("<%df" % (3 * count), *[round(c, 6) for p in normals for c in p]),
                            count, "VEC3", 5126, 34962),
        }
        if sequences is not None:
            attrs["JOINTS_0"] = w.add(bytes([bone, 0, 0, 0] * count), count, "VEC4", 5121, 34962)
            attrs["WEIGHTS_0"] = w.add(struct.pack("<4f", 1.0, 0.0, 0.0, 0.0) * count, count, "VEC4", 5126,
                                       34962)
            joints_all.append(bone)
        primitives.append({"attributes": attrs, "material": material_index[key[0:2]]})
    for i in range(3):
        want_lo, want_hi = (0.0, 0.0) if size[i] == 0 else (0.0, 1.0)
        if size[i] != 0 and (seen_lo[i] != want_lo or seen_hi[i] != want_hi):
            raise SystemExit("%s: the parts span %s to %s on axis %d, not the whole box" %
                             (name, seen_lo[i], seen_hi[i], i))
    doc = {"asset": {"version": "2.0", "generator": "tools/samples/make_models.py"}}
    doc["materials"] = materials
    doc["meshes"] = [{"name": Path(name).stem, "primitives": primitives}]
    if sequences is None:
        doc["nodes"] = [{"name": Path(name).stem, "mesh": 0}]
        doc["scenes"] = [{"nodes": [0]}]
    else:
        # the persons' skeleton below the body's node; each of the file's own
        # sequences lifts the root by a person's height over two seconds
        doc["nodes"] = [{"name": "Body", "mesh": 0, "skin": 0}] + skeleton_nodes(1)
        doc["skins"] = [{"joints": [1 + i for i in range(len(BONES))]}]
        doc["scenes"] = [{"nodes": [0, 1]}]
        lift = [(BONE_ROOT, "translation", [0.0, 2.0], [(0, 0, 0), (0, 0, PERSON_HEIGHT)])]
        doc["animations"] = [animation(w, s, lift, 1) for s in sequences]
    doc["scene"] = 0
    doc["buffers"] = [{"byteLength": len(w.data),
                       "uri": "data:application/octet-stream;base64," + base64.b64encode(w.data).decode()}]
    doc["bufferViews"] = w.views
    doc["accessors"] = w.accessors
    return json.dumps(doc, separators=(",", ":"), sort_keys=False) + "\n"


def skeleton_nodes(first):
    """The persons' bones as glTF nodes, the first at index first."""
    nodes = []
    for i, (bone, parent, place) in enumerate(BONES):
        node = {"name": bone}
        children = [first + k for k, b in enumerate(BONES) if b[1] == i]
        if children:
            node["children"] = children
        if any(place):
            node["translation"] = list(kit_to_gltf(place))
        nodes.append(node)
    return nodes


def animation(w, name, channels, first):
    """A sequence of channels (bone, path, times, values in kit axes for a
    translation, glTF quaternions for a rotation) on the bones' nodes from
    index first."""
    samplers, targets = [], []
    for bone, path, times, values in channels:
        t = w.add(struct.pack("<%df" % len(times), *times), len(times), "SCALAR", 5126, None,
                  ([times[0]], [times[-1]]))
        if path == "translation":
            flat = [float(c) for v in values for c in kit_to_gltf(v)]
            kind = "VEC3"
        else:
            flat = [float(c) for v in values for c in v]
            kind = "VEC4"
        v = w.add(struct.pack("<%df" % len(flat), *flat), len(values), kind, 5126)
        targets.append({"sampler": len(samplers), "target": {"node": first + bone, "path": path}})
        samplers.append({"input": t, "output": v})
    return {"name": name, "samplers": samplers, "channels": targets}


def adult_set():
    """persons/adult_anim.anim: the skeleton and the adults' sequences, no
    mesh."""
    w = Writer()
    doc = {"asset": {"version": "2.0", "generator": "tools/samples/make_models.py"}}
    doc["nodes"] = skeleton_nodes(0)
    doc["skins"] = [{"joints": list(range(len(BONES)))}]
    doc["scenes"] = [{"nodes": [0]}]
    doc["scene"] = 0
    doc["animations"] = [animation(w, name, channels, 0) for name, channels in ADULT_SEQUENCES.items()]
    doc["buffers"] = [{"byteLength": len(w.data),
                       "uri": "data:application/octet-stream;base64," + base64.b64encode(w.data).decode()}]
    doc["bufferViews"] = w.views
    doc["accessors"] = w.accessors
    return json.dumps(doc, separators=(",", ":"), sort_keys=False) + "\n"


def all_models():
    """File name -> glTF text, for every sample model."""
    out = {}
    for name, make in MODELS.items():
        out[name] = build(name, make(), BOXES.get(name, SMALL_BOX))
    for name, (make, sequences) in PERSONS.items():
        out[name] = build(name, make(), BOXES[name], sequences)
    out["persons/adult_anim.anim"] = adult_set()
    return out


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("data/data/models")
    for name, text in sorted(all_models().items()):
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
