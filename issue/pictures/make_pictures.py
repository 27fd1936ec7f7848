#!/usr/bin/env python3
"""Writes two of the sample issue's pictures, both 320x200 and indexed, so zephy-pack keeps
their palettes as they are:

  aurora.png  an aurora over mountains and a glowing grid, drawn in true colour with nine
              samples a pixel and reduced to 256 colours of its own (vgapic.reduce).
  plasma.png  the classic plasma: sums of sine waves, read through a cyclic palette of
              sunset colours.

Run it again after changing it:  python3 issue/pictures/make_pictures.py
Python's standard library; vgapic writes the PNG with PIL (python3-pil).
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the issue folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vgapic import H, W, ramp, reduce, write_indexed  # noqa: E402

HORIZON = 132


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def ridge(x):
    """Height of the mountains above the horizon at column x."""
    return 14 + 9 * math.sin(x / 23.0) + 5 * math.sin(x / 7.3 + 1.0) + 3 * math.sin(x / 3.1)


def curtain(x, y, edge, phase, height):
    """One curtain of the aurora: a sharp lower edge along `edge`, fading upwards, broken
    into rays that lean with the height."""
    above = edge - y
    if above < -4:
        return 0.0, 0.0
    lean = x + above * 0.35
    rays = 0.5 + 0.5 * math.sin(lean / 3.3 + phase + 2.2 * math.sin(lean / 19.0 + phase))
    rays = rays * 0.7 + 0.3 * (0.5 + 0.5 * math.sin(lean / 1.7 + phase * 3))
    if above < 0:
        strength = math.exp(above / 1.6)
    else:
        strength = math.exp(-above / height)
    return strength * rays, max(0.0, above) / (height * 2.5)


FOCAL = 160.0      # the ground's perspective: screen columns per world unit at distance 1
EYE = 3.0          # how high the eye is above the grid


def aurora_sample(x, y):
    """The colour, in 6-bit units, at a point of the screen (x, y fractional)."""
    if y < HORIZON:
        t = y / HORIZON
        colour = mix((1, 2, 9), (20, 7, 28), t ** 1.7)
        total = (0.0, 0.0, 0.0)
        for edge, phase, height, weight in (
                (70 + 14 * math.sin(x / 37.0) + 6 * math.sin(x / 11.0 + 0.7), 0.0, 26.0, 1.0),
                (44 + 10 * math.sin(x / 29.0 + 2.0) + 4 * math.sin(x / 8.0), 1.7, 18.0, 0.55)):
            glow, high = curtain(x, y, edge, phase, height)
            # Green low down, shading to violet where the curtain reaches high.
            light = mix((14, 63, 38), (44, 18, 58), min(1.0, high))
            total = tuple(total[i] + light[i] * glow * weight for i in range(3))
        colour = tuple(min(63.0, colour[i] + total[i]) for i in range(3))
        if y >= HORIZON - ridge(x):
            shade = 0.5 + 0.3 * math.sin(x / 13.0)
            colour = (2.5 * shade + 1, 2 * shade + 1, 6 * shade + 2)
        return colour
    # The ground: a grid in perspective, magenta lines on near-black. Each sample finds the
    # point of the ground it sees, and a line covers it by its width in screen pixels.
    below = y - HORIZON + 0.5
    z = EYE * FOCAL / below * 0.75
    wx = (x - W / 2) * z / FOCAL
    px_x = z / FOCAL                      # world units per screen column there
    px_z = EYE * FOCAL * 0.75 / below ** 2  # world units per screen row there
    # A line is about a pixel wide close by, and a fixed width far off, where it covers less
    # than a pixel and so fades instead of filling the distance.
    line = 0.0
    if abs(wx - round(wx)) < max(0.5 * px_x, 0.03):
        line = 1.0
    if abs(z - round(z)) < min(0.5 * px_z, 0.03 + 0.5 * px_z / (1 + px_z * 6)):
        line = 1.0
    near = min(1.0, below / (H - HORIZON))
    ground = mix((3, 1, 6), (7, 2, 11), near)
    # Far lines blur into a glow along the horizon; near ones stay crisp and bright.
    haze = math.exp(-below / 3.5)
    c = mix(ground, (63, 16, 50), line * (0.35 + 0.65 * near))
    return mix(c, (36, 10, 40), haze * 0.7)


def aurora():
    seed, stars = 12345, []
    for _ in range(170):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        stars.append((seed % W, (seed >> 9) % HORIZON, (seed >> 20) % 3))
    offsets = [(i + 0.5) / 3 for i in range(3)]
    img = []
    for y in range(H):
        for x in range(W):
            acc = [0.0, 0.0, 0.0]
            for oy in offsets:
                for ox in offsets:
                    c = aurora_sample(x + ox, y + oy)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            img.append([v / 9 for v in acc])
    for x, y, kind in stars:
        if y < HORIZON - ridge(x) - 1:
            p = img[y * W + x]
            star = [(60, 60, 63), (40, 42, 52), (24, 26, 36)][kind]
            img[y * W + x] = [max(p[i], star[i]) for i in range(3)]
    return reduce([tuple(p) for p in img], dither=0.6)


def plasma():
    """Four sine waves, two of them round, give each pixel a phase; the palette is a cycle of
    sunset colours, so the plasma's hills and valleys come out as bands of light."""
    pixels = bytearray(W * H)
    for y in range(H):
        for x in range(W):
            v = (math.sin(x / 21.0) + math.sin(y / 13.0 + math.sin(x / 37.0))
                 + math.sin(math.hypot(x - 110, (y - 70) * 1.2) / 11.0)
                 + math.sin(math.hypot(x - 250, (y - 150) * 1.2) / 17.0))
            pixels[y * W + x] = int((v + 4) * 256 / 8 * 2) & 0xFF
    stops = [(0.0, (4, 2, 16)), (0.18, (30, 4, 36)), (0.34, (58, 14, 30)), (0.48, (63, 40, 10)),
             (0.56, (63, 60, 36)), (0.64, (20, 50, 44)), (0.8, (4, 18, 40)), (1.0, (4, 2, 16))]
    return pixels, ramp(stops, 257)[:256]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    pixels, palette = aurora()
    write_indexed(os.path.join(here, "aurora.png"), pixels, palette)
    pixels, palette = plasma()
    write_indexed(os.path.join(here, "plasma.png"), pixels, palette)


if __name__ == "__main__":
    main()
