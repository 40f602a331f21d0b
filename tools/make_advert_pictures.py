#!/usr/bin/env python3
"""Draws the house advert's pictures under data/resources/Sprites/Adverts (small PNG files,
committed; this records how they were made). Standard library only. Run from the project
folder: python3 tools/make_advert_pictures.py"""
import math
from pathlib import Path

from png_writer import write_png

WIDTH, HEIGHT = 320, 180
OUT = Path("data/resources/Sprites/Adverts")



def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def canvas(top, bottom):
    return [[mix(top, bottom, y / (HEIGHT - 1))] * WIDTH for y in range(HEIGHT)]


def fill(pixels, inside, colour):
    for y in range(HEIGHT):
        row = list(pixels[y])
        for x in range(WIDTH):
            if inside(x, y):
                row[x] = colour
        pixels[y] = row


def glow(pixels, cx, cy, radius, colour):
    for y in range(HEIGHT):
        row = list(pixels[y])
        for x in range(WIDTH):
            d = math.hypot(x - cx, y - cy)
            if d < radius:
                row[x] = mix(row[x], colour, (1 - d / radius) ** 2)
        pixels[y] = row


def house_at_night():
    p = canvas((8, 10, 28), (40, 30, 50))
    glow(p, 250, 40, 60, (200, 210, 255))
    fill(p, lambda x, y: math.hypot(x - 250, y - 40) < 16, (235, 235, 220))
    fill(p, lambda x, y: y > 150, (14, 12, 12))
    fill(p, lambda x, y: 70 <= x <= 190 and 80 <= y <= 150, (20, 16, 18))
    fill(p, lambda x, y: y >= 40 and y < 80 and abs(x - 130) <= (y - 40) * 1.6, (24, 18, 20))
    fill(p, lambda x, y: 95 <= x <= 115 and 95 <= y <= 115, (255, 190, 80))
    fill(p, lambda x, y: 145 <= x <= 165 and 95 <= y <= 115, (60, 20, 20))
    fill(p, lambda x, y: 122 <= x <= 138 and 125 <= y <= 150, (50, 34, 24))
    return p


def cellar_door():
    p = canvas((30, 22, 18), (10, 8, 8))
    glow(p, 160, 40, 90, (255, 170, 70))
    fill(p, lambda x, y: 110 <= x <= 210 and 60 <= y <= 170, (58, 38, 26))
    for plank in range(110, 211, 20):
        fill(p, lambda x, y, plank=plank: x == plank and 60 <= y <= 170, (30, 20, 14))
    fill(p, lambda x, y: 190 <= x <= 198 and 110 <= y <= 118, (180, 160, 90))
    fill(p, lambda x, y: math.hypot(x - 160, y - 40) < 7, (255, 230, 170))
    fill(p, lambda x, y: y > 170, (6, 5, 5))
    return p


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    write_png(OUT / "House_Night.png", house_at_night())
    write_png(OUT / "Cellar_Door.png", cellar_door())
