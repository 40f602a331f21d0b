#!/usr/bin/env python3
"""Draws the classic item icons and the inventory cell frame as small PNGs.

Each picture is a list of shapes given as signed distance functions (negative inside), so
every edge is anti-aliased and every shape gets the same dark outline that keeps it readable
on the dark cells. Only the standard library is used. Run from anywhere:

    python3 tools/draw_item_icons.py            # writes data/resources/Icons/...
"""

import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 64
OUTLINE = 2.0  # pixels of dark edge around every shape
INK = (24, 20, 18)

ROOT = Path(__file__).resolve().parent.parent
ITEM_FOLDER = ROOT / "data" / "resources" / "Icons" / "Items"
UI_FOLDER = ROOT / "data" / "resources" / "Icons" / "UI"


# ---- distance functions (pixel units, y down) ---------------------------------------------

def segment(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def sdf(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r

    return sdf


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def sdf(x, y):
        u, v = (x - cx) * c + (y - cy) * s, -(x - cx) * s + (y - cy) * c
        return (math.hypot(u / rx, v / ry) - 1.0) * min(rx, ry)

    return sdf


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(cx, cy, w, h, angle=0.0, corner=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    hw, hh = w / 2 - corner, h / 2 - corner

    def sdf(x, y):
        u, v = (x - cx) * c + (y - cy) * s, -(x - cx) * s + (y - cy) * c
        qx, qy = abs(u) - hw, abs(v) - hh
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - corner

    return sdf


def polygon(points):
    edges = list(zip(points, points[1:] + points[:1]))

    def sdf(x, y):
        inside = False
        nearest = float("inf")
        for (ax, ay), (bx, by) in edges:
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
            nearest = min(nearest, segment(ax, ay, bx, by, 0)(x, y))
        return -nearest if inside else nearest

    return sdf


def cut(shape, keep):
    """The part of `shape` inside `keep`."""
    return lambda x, y: max(shape(x, y), keep(x, y))


def half_plane(nx, ny, d):
    """Points with nx*x + ny*y < d."""
    length = math.hypot(nx, ny)
    return lambda x, y: (nx * x + ny * y - d) / length


# ---- painting ----------------------------------------------------------------------------

def coverage(distance):
    return max(0.0, min(1.0, 0.5 - distance))


def paint(layers):
    """layers: list of (sdf, (r, g, b), outlined). Returns rows of RGBA bytes."""
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            x, y = px + 0.5, py + 0.5
            r = g = b = a = 0.0
            for sdf, colour, outlined in layers:
                d = sdf(x, y)
                for fill, cover in (((INK), coverage(d - OUTLINE)) if outlined else (None, 0.0), (colour, coverage(d))):
                    if fill is None or cover <= 0:
                        continue
                    # "over" compositing in straight alpha
                    out_a = cover + a * (1 - cover)
                    r = (fill[0] * cover + r * a * (1 - cover)) / out_a
                    g = (fill[1] * cover + g * a * (1 - cover)) / out_a
                    b = (fill[2] * cover + b * a * (1 - cover)) / out_a
                    a = out_a
            row += bytes((round(r), round(g), round(b), round(a * 255)))
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, len(rows), 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)


# ---- pictograms --------------------------------------------------------------------------

WOOD = (164, 112, 64)
WOOD_DARK = (110, 70, 38)
STEEL = (168, 172, 180)
STEEL_DARK = (104, 108, 118)
RED = (190, 40, 36)


def key(metal, bit_teeth):
    """A key lying corner to corner: the bow top left, the bit's teeth below the far end."""
    layers = [(ring(19, 19, 10, 6), metal, True)]
    for i, length in enumerate(bit_teeth):
        t = 39 + i * 4.5
        layers.append((segment(t, t, t - length * 0.7, t + length * 0.7, 2.2), metal, True))
    layers.append((segment(26, 26, 51, 51, 3), metal, True))
    return layers


def plank():
    return [
        (box(32, 32, 60, 14, -35, 2), WOOD, True),
        (segment(12, 44, 50, 17, 0.7), WOOD_DARK, False),
        (segment(16, 48, 54, 21, 0.7), WOOD_DARK, False),
        (circle(14, 43, 2), STEEL_DARK, False),
        (circle(50, 20, 2), STEEL_DARK, False),
    ]


def spoon():
    return [
        (segment(30, 30, 54, 54, 3), STEEL, True),
        (ellipse(21, 21, 12, 8, 45), STEEL, True),
        (ellipse(20, 20, 7, 4, 45), STEEL_DARK, False),
    ]


def hook_pole():
    hook = cut(ring(18, 18, 9, 4), half_plane(1, 1, 36))
    return [
        (segment(24, 27, 56, 58, 3), WOOD, True),
        (hook, STEEL, True),
        (segment(24, 27, 27, 18, 2), STEEL, True),
    ]


def cutters():
    return [
        (segment(24, 28, 10, 58, 5), RED, True),
        (segment(32, 30, 50, 58, 5), RED, True),
        (segment(28, 30, 22, 6, 4), STEEL, True),
        (segment(28, 30, 38, 7, 4), STEEL, True),
        (circle(28, 30, 4), STEEL_DARK, True),
    ]


def hammer():
    return [
        (segment(30, 28, 50, 58, 4), WOOD, True),
        (box(26, 20, 34, 12, 33, 2), STEEL, True),
        (box(13, 12, 7, 14, 33, 1), STEEL_DARK, False),
    ]


def rag():
    cloth = (212, 196, 160)
    outline = [(10, 16), (22, 9), (34, 14), (48, 8), (56, 22), (50, 34), (56, 48), (42, 56), (28, 50), (14, 56), (8, 40), (14, 28)]
    return [
        (polygon(outline), cloth, True),
        (segment(14, 26, 50, 18, 1.6), (150, 60, 50), False),
        (segment(12, 40, 52, 34, 1.6), (150, 60, 50), False),
        (segment(20, 50, 48, 46, 1.6), (150, 60, 50), False),
    ]


def crowbar():
    claw = cut(ring(16, 18, 9, 6), half_plane(-1, 1, 0))
    return [
        (segment(20, 26, 50, 56, 3.5), RED, True),
        (claw, RED, True),
        (segment(50, 56, 57, 52, 3), RED, True),
    ]


def valve_handle():
    red = (200, 44, 40)
    layers = [(ring(32, 32, 21, 6), red, True)]
    for angle in (0, 60, 120):
        a = math.radians(angle)
        layers.append((segment(32 - 21 * math.cos(a), 32 - 21 * math.sin(a), 32 + 21 * math.cos(a), 32 + 21 * math.sin(a), 2.5), red, True))
    layers.append((circle(32, 32, 6), STEEL, True))
    return layers


def rope():
    hemp = (196, 160, 96)
    layers = [(ring(30, 30, r, 4), hemp, True) for r in (20, 13, 6)]
    layers.append((segment(44, 44, 58, 58, 2.5), hemp, True))
    return layers


def beam():
    face = (150, 100, 56)
    return [
        (polygon([(6, 26), (42, 26), (42, 52), (6, 52)]), face, True),
        (polygon([(6, 26), (18, 14), (54, 14), (42, 26)]), (186, 132, 80), True),
        (polygon([(42, 26), (54, 14), (54, 40), (42, 52)]), (120, 78, 40), True),
        (ring(48, 33, 4, 1.2), WOOD_DARK, False),
        (segment(10, 34, 38, 34, 0.7), WOOD_DARK, False),
        (segment(10, 44, 38, 44, 0.7), WOOD_DARK, False),
    ]


def safe_handle():
    chrome = (200, 204, 212)
    layers = []
    for angle in (-90, 30, 150):
        a = math.radians(angle)
        ex, ey = 32 + 20 * math.cos(a), 32 + 20 * math.sin(a)
        layers.append((segment(32, 32, ex, ey, 3), chrome, True))
        layers.append((circle(ex, ey, 6), (40, 40, 44), True))
    layers.append((circle(32, 32, 9), chrome, True))
    layers.append((circle(32, 32, 3), STEEL_DARK, False))
    return layers


def fuel_can():
    can = (196, 36, 32)
    return [
        (box(30, 38, 36, 40, 0, 4), can, True),
        (segment(44, 16, 54, 8, 3), STEEL, True),
        (box(24, 14, 16, 6, 0, 2), can, True),
        (segment(18, 24, 42, 52, 1.5), (140, 24, 22), False),
        (segment(42, 24, 18, 52, 1.5), (140, 24, 22), False),
    ]


def pills():
    return [
        (box(26, 36, 26, 34, 0, 3), (222, 130, 40), True),
        (box(26, 16, 28, 8, 0, 2), (240, 240, 236), True),
        (box(26, 38, 20, 12, 0, 1), (250, 248, 236), False),
        (segment(44, 50, 56, 40, 4.5), (250, 250, 250), True),
        (cut(segment(44, 50, 56, 40, 4.5), half_plane(12, -10, 12 * 50 - 10 * 45)), (60, 120, 200), False),
    ]


def photos():
    paper = (246, 244, 236)
    return [
        (box(26, 30, 34, 28, -12, 1), paper, True),
        (box(38, 36, 34, 28, 10, 1), paper, True),
        (box(38, 35, 28, 19, 10), (96, 150, 210), False),
        (cut(circle(34, 52, 14), box(38, 35, 28, 19, 10)), (70, 140, 70), False),
        (circle(45, 29, 3), (250, 220, 80), False),
    ]


def ledger():
    cover = (36, 92, 60)
    return [
        (box(34, 33, 36, 46, 0, 2), (236, 232, 214), True),
        (box(31, 32, 36, 46, 0, 2), cover, True),
        (box(15, 32, 5, 46), (24, 64, 40), False),
        (box(33, 24, 18, 8, 0, 1), (214, 180, 90), False),
    ]


def id_cards():
    card = (232, 236, 244)
    return [
        (box(30, 26, 40, 26, -8, 3), (150, 170, 200), True),
        (box(34, 38, 40, 26, 4, 3), card, True),
        (box(24, 38, 10, 13, 4, 1), (120, 130, 150), False),
        (segment(33, 33, 48, 34, 1.2), (90, 100, 120), False),
        (segment(33, 39, 48, 40, 1.2), (90, 100, 120), False),
        (segment(33, 45, 44, 46, 1.2), (90, 100, 120), False),
    ]


def cell_frame():
    return [(cut(box(32, 32, 60, 60, 0, 8), lambda x, y: -box(32, 32, 50, 50, 0, 4)(x, y)), (255, 255, 255), False)]


BRASS = (206, 164, 60)
IRON = (132, 136, 146)
BRONZE = (184, 112, 62)
SILVER = (196, 208, 220)

ITEMS = {
    "Plank": plank(),
    "Spoon": spoon(),
    "HookPole": hook_pole(),
    "BackKey": key(BRASS, (9, 5, 8)),
    "GateKey": key(IRON, (10, 10)),
    "Cutters": cutters(),
    "Hammer": hammer(),
    "Rag": rag(),
    "Crowbar": crowbar(),
    "YardKey": key(BRONZE, (6, 10, 6)),
    "ValveHandle": valve_handle(),
    "Rope": rope(),
    "Beam": beam(),
    "SafeHandle": safe_handle(),
    "ShutterKey": key(SILVER, (8, 5, 10)),
    "Fuel": fuel_can(),
    "Pills": pills(),
    "Photos": photos(),
    "Ledger": ledger(),
    "IDCards": id_cards(),
}


def main():
    for name, layers in ITEMS.items():
        write_png(ITEM_FOLDER / (name + ".png"), paint(layers))
    write_png(UI_FOLDER / "CellFrame.png", paint(cell_frame()))
    print(f"{len(ITEMS)} item icons in {ITEM_FOLDER.relative_to(ROOT)}, cell frame in {UI_FOLDER.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
