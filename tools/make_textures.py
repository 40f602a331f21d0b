#!/usr/bin/env python3
"""Draws the house's surface pictures from tools/textures/textures.json: for each entry an
albedo (sRGB colour), a normal map (tangent space, +x along the picture's width, +y up it) and
a roughness map (grey, 0 glossy .. 255 rough), all tiling, into data/resources/<folder>.

    tools/make_textures.py            # every entry
    tools/make_textures.py Planks     # only the ones named
"""
import json
import math
import random
import sys
from pathlib import Path

from png_writer import write_png

ROOT = Path(__file__).resolve().parent.parent
DESCRIPTION = Path(__file__).resolve().parent / "textures" / "textures.json"


class Noise:
    """Value noise on a lattice that wraps, so every pattern made of it tiles; `across` cells
    along u and `down` along v (more down than across streaks it along u, as wood grain)."""

    def __init__(self, rng, across, down=None):
        self.across, self.down = across, down or across
        self.values = [[rng.random() for _ in range(self.across)] for _ in range(self.down)]

    def at(self, u, v):
        """u, v in 0..1 (any real: it wraps)."""
        x, y = u * self.across, v * self.down
        x0, y0 = math.floor(x), math.floor(y)
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        w, h = self.across, self.down
        a = self.values[y0 % h][x0 % w]
        b = self.values[y0 % h][(x0 + 1) % w]
        d = self.values[(y0 + 1) % h][x0 % w]
        e = self.values[(y0 + 1) % h][(x0 + 1) % w]
        return (a * (1 - fx) + b * fx) * (1 - fy) + (d * (1 - fx) + e * fx) * fy


class Fbm:
    """Octaves of wrapping noise, doubling in detail and halving in weight: 0..1."""

    def __init__(self, rng, across, octaves=4, down=None):
        down = down or across
        self.layers = [Noise(rng, across << i, down << i) for i in range(octaves)]

    def at(self, u, v):
        total, weight, norm = 0.0, 1.0, 0.0
        for layer in self.layers:
            total += layer.at(u, v) * weight
            norm += weight
            weight *= 0.5
        return total / norm


def mix(a, b, t):
    return [x + (y - x) * t for x, y in zip(a, b)]


def smooth(e0, e1, x):
    t = min(max((x - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def wrapped_gap(a, b):
    d = abs(a - b) % 1.0
    return min(d, 1 - d)


# Each pattern maps (u, v) to (colour, height 0..1, roughness share 0..1).

def planks(e, rng):
    boards = e["boards"]
    grain = Fbm(rng, 1, 4, 24)
    fine = Noise(rng, 4, 96)
    tones = [rng.uniform(-0.25, 0.25) for _ in range(boards)]
    joints = [rng.random() for _ in range(boards)]

    def at(u, v):
        row = min(int(v * boards), boards - 1)
        across = v * boards - row
        along = (u + joints[row]) % 1.0
        seam = min(smooth(0.0, 0.06, across), smooth(0.0, 0.06, 1 - across), smooth(0.0, 0.01, min(along, 1 - along)))
        streak = grain.at(u + joints[row], v)
        wood = 0.5 + tones[row] + (streak - 0.5) * 1.4 + (fine.at(u, v) - 0.5) * 0.3
        colour = mix(e["dark"], e["colour"], min(max(wood, 0), 1.2))
        colour = mix(e["dark"], colour, 0.35 + 0.65 * seam)
        return colour, 0.2 + 0.6 * seam + 0.1 * streak, 1 - seam * (0.6 + 0.4 * streak)
    return at


def plaster(e, rng):
    mottle = Fbm(rng, 4)
    grit = Noise(rng, 64)
    blots = [(rng.random(), rng.random(), rng.uniform(0.1, 0.3)) for _ in range(e["stains"])]
    edge = Fbm(rng, 4, 4)

    def at(u, v):
        stain = 0.0
        for (cu, cv, r) in blots:
            d = math.hypot(wrapped_gap(u, cu), wrapped_gap(v, cv) * 0.6) / r + (edge.at(u, v) - 0.5) * 1.2
            stain = max(stain, (1 - smooth(0.3, 1.0, d)) * (0.5 + 0.5 * edge.at(v, u)))
        m = mottle.at(u, v)
        colour = [c * (0.88 + 0.24 * m) for c in e["colour"]]
        colour = mix(colour, e["stain"], stain * 0.7)
        g = grit.at(u, v)
        return colour, 0.5 + 0.3 * (m - 0.5) + 0.25 * (g - 0.5), 0.7 + 0.3 * g
    return at


def tiles(e, rng):
    n = e["tiles"]
    tone = {(i, j): rng.uniform(-0.08, 0.08) for i in range(n) for j in range(n)}
    dirt = Fbm(rng, 4)

    def at(u, v):
        i, j = int(u * n) % n, int(v * n) % n
        fu, fv = u * n - math.floor(u * n), v * n - math.floor(v * n)
        inside = min(smooth(0.02, 0.06, fu), smooth(0.02, 0.06, 1 - fu), smooth(0.02, 0.06, fv), smooth(0.02, 0.06, 1 - fv))
        d = dirt.at(u, v)
        colour = [c * (1 + tone[(i, j)] - 0.15 * d) for c in e["colour"]]
        colour = mix(e["grout"], colour, inside)
        return colour, 0.3 + 0.6 * inside, 1 - inside * (1 - 0.5 * d)
    return at


def brick(e, rng):
    rows = e["rows"]
    per_row = rows // 2
    tone = {(i, j): rng.uniform(-0.18, 0.18) for i in range(per_row * 2) for j in range(rows)}
    rough = Fbm(rng, 8, 3)

    def at(u, v):
        j = int(v * rows) % rows
        shift = 0.5 / per_row if j % 2 else 0.0
        x = (u + shift) * per_row
        i = int(x) % per_row
        fu, fv = x - math.floor(x), v * rows - math.floor(v * rows)
        inside = min(smooth(0.02, 0.05, fu), smooth(0.02, 0.05, 1 - fu), smooth(0.04, 0.1, fv), smooth(0.04, 0.1, 1 - fv))
        r = rough.at(u, v)
        colour = [c * (1 + tone[(i, j)] + 0.3 * (r - 0.5)) for c in e["colour"]]
        colour = mix(e["mortar"], colour, inside)
        return colour, 0.25 + 0.55 * inside + 0.2 * r, 0.9
    return at


def rust(e, rng):
    patches = Fbm(rng, 4)
    pits = Noise(rng, 48)
    brushed = Noise(rng, 4, 64)

    def at(u, v):
        p = patches.at(u, v)
        amount = smooth(0.45, 0.62, p + 0.15 * (pits.at(u, v) - 0.5))
        metal = [c * (0.9 + 0.2 * brushed.at(u, v)) for c in e["colour"]]
        colour = mix(metal, [c * (0.75 + 0.5 * pits.at(u, v)) for c in e["rust"]], amount)
        return colour, 0.5 + 0.35 * amount * pits.at(u, v), amount
    return at


def fabric(e, rng):
    k = e["threads"]
    slub = Fbm(rng, 8, 3)

    def at(u, v):
        warp = 0.5 + 0.5 * math.sin(2 * math.pi * u * k)
        weft = 0.5 + 0.5 * math.sin(2 * math.pi * v * k)
        over = warp if (int(u * k * 2) + int(v * k * 2)) % 2 else weft
        s = slub.at(u, v)
        colour = [c * (0.75 + 0.3 * over + 0.15 * (s - 0.5)) for c in e["colour"]]
        return colour, 0.3 + 0.5 * over, 1.0
    return at


def dirt(e, rng):
    ground = Fbm(rng, 4)
    stones = Noise(rng, 24)
    crumbs = Noise(rng, 96)

    def at(u, v):
        g = ground.at(u, v)
        s = smooth(0.7, 0.78, stones.at(u, v))
        c = crumbs.at(u, v)
        colour = mix(e["dark"], e["colour"], min(max(g * 1.3 - 0.15 + 0.2 * (c - 0.5), 0), 1))
        colour = mix(colour, [c2 * 1.4 for c2 in e["dark"]], s * 0.8)
        return colour, 0.4 * g + 0.4 * s + 0.2 * c, 1.0 - 0.2 * s
    return at


def wallpaper(e, rng):
    stripes = e["stripes"]
    fade = Fbm(rng, 4)
    blots = [(rng.random(), rng.random(), rng.uniform(0.08, 0.2)) for _ in range(3)]

    def at(u, v):
        x = u * stripes
        fx = x - math.floor(x)
        stripe = smooth(0.05, 0.1, fx) * smooth(0.05, 0.1, 0.5 - fx) if fx < 0.5 else 0.0
        # A small diamond print between the stripes, two to a stripe's height.
        dx, dy = abs((fx - 0.75) * 4), abs(((v * stripes) % 1.0) - 0.5) * 2
        motif = 1 - smooth(0.55, 0.7, dx + dy)
        printed = max(stripe * 0.6, motif * (1 if fx >= 0.5 else 0))
        f = fade.at(u, v)
        colour = mix(e["colour"], e["print"], printed * (0.6 + 0.4 * f))
        stain = 0.0
        for (cu, cv, r) in blots:
            stain = max(stain, 1 - smooth(0.5, 1.0, math.hypot(wrapped_gap(u, cu), wrapped_gap(v, cv)) / r + (f - 0.5)))
        colour = mix(colour, e["stain"], stain * 0.45)
        return [c * (0.92 + 0.16 * f) for c in colour], 0.5 + 0.3 * printed, 0.8
    return at


PATTERNS = {f.__name__: f for f in (planks, plaster, tiles, brick, rust, fabric, dirt, wallpaper)}


def byte(x):
    return max(0, min(255, int(round(x))))


def draw(name, entry, size, out_folder):
    at = PATTERNS[entry["pattern"]](entry, random.Random(entry["seed"]))
    colour, height, rough = [], [], []
    for y in range(size):
        crow, hrow, rrow = [], [], []
        for x in range(size):
            c, h, r = at((x + 0.5) / size, (y + 0.5) / size)
            crow.append(tuple(byte(v) for v in c))
            hrow.append(h)
            rrow.append(r)
        colour.append(crow)
        height.append(hrow)
        rough.append(rrow)
    low, high = entry["roughness"]
    bump = entry["bump"]
    normals = []
    for y in range(size):
        row = []
        for x in range(size):
            # Rows run down the picture; its +y runs up it.
            du = (height[y][(x + 1) % size] - height[y][(x - 1) % size]) * 0.5 * bump * size / 32
            dv = (height[(y - 1) % size][x] - height[(y + 1) % size][x]) * 0.5 * bump * size / 32
            n = (-du, -dv, 1.0)
            length = math.sqrt(n[0] ** 2 + n[1] ** 2 + 1.0)
            row.append(tuple(byte((c / length * 0.5 + 0.5) * 255) for c in n))
        normals.append(row)
    roughness = [[(byte((low + (high - low) * r) * 255),) * 3 for r in row] for row in rough]
    out_folder.mkdir(parents=True, exist_ok=True)
    write_png(out_folder / f"{name}_albedo.png", colour)
    write_png(out_folder / f"{name}_normal.png", normals)
    write_png(out_folder / f"{name}_roughness.png", roughness)


def main():
    description = json.loads(DESCRIPTION.read_text())
    wanted = sys.argv[1:] or list(description["textures"])
    out_folder = ROOT / "data" / "resources" / description["folder"]
    for name in wanted:
        entry = description["textures"].get(name)
        if entry is None:
            sys.exit(f"{DESCRIPTION}: no texture \"{name}\"")
        draw(name, entry, description["size"], out_folder)
        print(f"{out_folder / name}_*.png")


if __name__ == "__main__":
    main()
