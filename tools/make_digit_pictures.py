#!/usr/bin/env python3
"""Draws the digit pictures the code puzzles show in the level (data/resources/Sprites/Digits/
0.png .. 9.png; small PNG files, committed; this records how they were made). Each is a pale,
thick digit with a dark rim on a near-black slate: the puzzles' pictures are drawn unlit, and
this contrast keeps them readable from a few metres in the darkest room. Standard library only.
Run from the project folder: python3 tools/make_digit_pictures.py"""
import math
from pathlib import Path

from png_writer import write_png

WIDTH, HEIGHT = 96, 128
OUT = Path("data/resources/Sprites/Digits")
SLATE = (22, 24, 28)
RIM = (6, 6, 8)
PAINT = (236, 226, 196)
STROKE = 8.5  # half-width of a stroke, pixels
EDGE = 3.0    # the dark rim around it

# Each digit as strokes (polylines) on a 0..4 by 0..6 grid, y down; arcs are short chords.
def arc(cx, cy, rx, ry, start, end, steps=10):
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + ry * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]

DIGITS = {
    "0": [arc(2, 3, 1.7, 2.7, 0, 360, 24)],
    "1": [[(1.0, 1.4), (2.3, 0.3), (2.3, 5.7)], [(1.2, 5.7), (3.4, 5.7)]],
    "2": [arc(2, 1.9, 1.6, 1.5, 200, 380, 10) + [(0.4, 5.7), (3.7, 5.7)]],
    "3": [arc(2, 1.6, 1.5, 1.3, 200, 450, 12), arc(2, 4.3, 1.6, 1.4, 270, 520, 12)],
    "4": [[(2.9, 5.7), (2.9, 0.3), (0.3, 4.1), (3.8, 4.1)]],
    "5": [[(3.5, 0.3), (0.8, 0.3), (0.6, 2.6)] + arc(1.9, 3.9, 1.8, 1.8, 225, 490, 14)],
    "6": [arc(2.2, 3.2, 2.0, 2.8, 250, 180, 8) + arc(2.1, 4.2, 1.6, 1.5, 180, 540, 16)],
    "7": [[(0.3, 0.3), (3.7, 0.3), (1.6, 5.7)], [(1.2, 3.0), (3.0, 3.0)]],
    "8": [arc(2, 1.6, 1.3, 1.3, 0, 360, 18), arc(2, 4.3, 1.6, 1.4, 0, 360, 18)],
    "9": [arc(1.9, 1.8, 1.6, 1.5, 0, 360, 16), arc(1.8, 2.8, 1.7, 2.9, 0, 110, 8)],
}


def segment_distance(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def to_pixels(point):
    # The 4 by 6 grid in the picture, with a margin.
    return 16 + point[0] * 16, 16 + point[1] * 16


def digit_picture(strokes):
    segments = []
    for line in strokes:
        pts = [to_pixels(p) for p in line]
        segments += list(zip(pts, pts[1:]))
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            d = min(segment_distance(x + 0.5, y + 0.5, a, b) for a, b in segments)
            if d <= STROKE:
                row.append(PAINT)
            elif d <= STROKE + EDGE:
                row.append(RIM)
            else:
                row.append(SLATE)
        rows.append(row)
    return rows



def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, strokes in DIGITS.items():
        write_png(OUT / (name + ".png"), digit_picture(strokes))


if __name__ == "__main__":
    main()
