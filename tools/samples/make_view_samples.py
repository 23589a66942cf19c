#!/usr/bin/env python3
"""Writes the samples of the 3-D views and window frames: the preview's
backdrop plane (data/data/models/misc/plane.MODEL, a 400 x 400 square on the
ground), the thermal view's noise pictures (data/data/vbase/perlinnoise.dds
and AlphaNoise256.dds, uncompressed 32-bit, from a fixed seed) and the
pieces of the sample window frame (data/data/gui/frames/: corners, edges and
the inside, each a flat colour). Run from the repository root."""

import base64
import json
import random
import struct
from pathlib import Path

DATA = Path("data/data")


def dds_rgba(width, height, pixels):
    # DDSD_CAPS | HEIGHT | WIDTH | PITCH | PIXELFORMAT
    flags = 0x1 | 0x2 | 0x4 | 0x8 | 0x1000
    # DDPF_RGB | DDPF_ALPHAPIXELS, 32 bits, masks of B, G, R, A bytes
    pixel_format = struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32, 0x00FF0000, 0x0000FF00, 0x000000FF,
                               0xFF000000)
    caps = struct.pack("<IIII", 0x1000, 0, 0, 0)
    header = (b"DDS " + struct.pack("<IIIIIII", 124, flags, height, width, width * 4, 0, 0) + b"\0" * 44
              + pixel_format + caps + b"\0" * 4)
    body = bytearray()
    for r, g, b, a in pixels:
        body += bytes((b, g, r, a))
    return header + bytes(body)


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def plane():
    # the kit's x, y, z are glTF's z, x, y
    half = 200.0
    corners = [(-half, -half), (half, -half), (-half, half), (half, half)]
    positions = b"".join(struct.pack("<3f", y, 0.0, x) for x, y in corners)
    normals = b"".join(struct.pack("<3f", 0.0, 1.0, 0.0) for _ in corners)
    indices = struct.pack("<6H", 0, 1, 2, 1, 3, 2)
    blob = positions + normals + indices
    doc = {
        "asset": {"version": "2.0"},
        "materials": [{"name": "backdrop"}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2, "material": 0}]}],
        "nodes": [{"mesh": 0}],
        "scenes": [{"nodes": [0]}],
        "scene": 0,
        "buffers": [{"byteLength": len(blob),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(blob).decode()}],
        "bufferViews": [
            {"buffer": 0, "byteOffset": 0, "byteLength": len(positions)},
            {"buffer": 0, "byteOffset": len(positions), "byteLength": len(normals)},
            {"buffer": 0, "byteOffset": len(positions) + len(normals), "byteLength": len(indices)},
        ],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
             "min": [-half, 0.0, -half], "max": [half, 0.0, half]},
            {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5123, "count": 6, "type": "SCALAR"},
        ],
    }
    write(DATA / "models/misc/plane.MODEL", json.dumps(doc, separators=(",", ":")).encode())


def noise():
    rng = random.Random(4100)
    # smooth grey noise: a coarse lattice blended bilinearly
    size, cell = 128, 16
    lattice = [[rng.random() for _ in range(size // cell + 1)] for _ in range(size // cell + 1)]
    pixels = []
    for y in range(size):
        for x in range(size):
            gx, gy = x / cell, y / cell
            ix, iy = int(gx), int(gy)
            fx, fy = gx - ix, gy - iy
            top = lattice[iy][ix] * (1 - fx) + lattice[iy][ix + 1] * fx
            bottom = lattice[iy + 1][ix] * (1 - fx) + lattice[iy + 1][ix + 1] * fx
            v = int(255 * (top * (1 - fy) + bottom * fy))
            pixels.append((v, v, v, 255))
    write(DATA / "vbase/perlinnoise.dds", dds_rgba(size, size, pixels))
    # white with random alpha
    size = 256
    pixels = [(255, 255, 255, rng.randrange(256)) for _ in range(size * size)]
    write(DATA / "vbase/AlphaNoise256.dds", dds_rgba(size, size, pixels))


def frame_pieces():
    pieces = {
        "corner_tl.dds": (16, 16, (200, 40, 40, 255)),
        "corner_tr.dds": (16, 16, (40, 200, 40, 255)),
        "corner_bl.dds": (16, 16, (40, 40, 200, 255)),
        "corner_br.dds": (16, 16, (200, 200, 40, 255)),
        "edge_h.dds": (8, 16, (120, 120, 120, 255)),
        "edge_v.dds": (16, 8, (90, 90, 90, 255)),
        "inside.dds": (8, 8, (20, 20, 30, 200)),
    }
    for name, (w, h, colour) in pieces.items():
        write(DATA / "gui/frames" / name, dds_rgba(w, h, [colour] * (w * h)))


plane()
noise()
frame_pieces()
