#!/usr/bin/env python3
"""Draws the loading screens' spinner under data/resources/Sprites/Menu (a small RGBA PNG,
committed; this records how it was made). Standard library only. Run from the project
folder: python3 tools/make_menu_pictures.py"""
import math
from pathlib import Path

from png_writer import write_png

SIZE = 128
OUT = Path("data/resources/Sprites/Menu")
OUTER, INNER = 60, 44          # ring radii in pixels
ARC = 0.8                      # the share of the turn the ring covers, fading towards its tail



def spinner():
    rows = []
    centre = (SIZE - 1) / 2
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = x - centre, centre - y
            r = math.hypot(dx, dy)
            # Clockwise from the top: the tail fades in from the top, the head leads a clockwise turn.
            turn = (math.atan2(dx, dy) / (2 * math.pi)) % 1.0
            edge = min(1.0, max(0.0, OUTER - r + 0.5), max(0.0, r - INNER + 0.5))
            fade = turn / ARC if turn <= ARC else 0.0
            alpha = int(255 * edge * fade)
            row.append((242, 230, 204, alpha))
        rows.append(row)
    return rows


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    write_png(OUT / "Spinner.png", spinner())
    print(OUT / "Spinner.png")
