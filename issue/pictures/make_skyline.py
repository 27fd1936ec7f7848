#!/usr/bin/env python3
"""Writes skyline.png: a city at night in pixel art, generated: three rows of towers, nearer
ones darker and more brightly lit, with antennas and their red lamps, a moon, a neon
sign, and a river that mirrors it all in broken stripes.

Every building comes from a seeded random source, so the city is the same on every run.
Drawn in 6-bit colours, then given a palette of its own (vgapic.reduce). Run it again after
changing it:
    python3 issue/pictures/make_skyline.py
Python's standard library; vgapic writes the PNG with PIL (python3-pil).
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the issue folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vgapic import ASPECT, H, W, Lcg, bayer, reduce, write_indexed  # noqa: E402

WATER = 156          # the river's edge, in rows from the top
MOON = (252, 40, 17)  # centre x, centre y, radius across


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


class Picture:
    def __init__(self):
        self.px = [[(0, 0, 0)] * W for _ in range(H)]
        self.kind = [[0] * W for _ in range(H)]   # 0 sky, 1 building, 2 light

    def set(self, x, y, c, kind=1):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c
            self.kind[y][x] = kind

    def get(self, x, y):
        return self.px[y][x]

    def add(self, x, y, c, t):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = mix(self.px[y][x], c, t)


def sky(pic, rnd):
    top, mid, low = (1, 2, 10), (8, 5, 22), (28, 12, 30)
    for y in range(WATER):
        t = y / WATER
        base = mix(top, mid, t / 0.6) if t < 0.6 else mix(mid, low, (t - 0.6) / 0.4)
        for x in range(W):
            # Ordered dither between 6-bit steps, so the gradient has no bands.
            d = bayer(x, y) - 0.5
            pic.set(x, y, (base[0] + d, base[1] + d, base[2] + d), 0)
    # The moon's halo, then the stars (fewer near the glow of the city).
    mx, my, mr = MOON
    for y in range(WATER):
        for x in range(W):
            r = math.hypot(x - mx, (y - my) * ASPECT) / mr
            if r > 1.0:
                pic.add(x, y, (40, 40, 52), 0.42 * math.exp(-(r - 1.0) * 1.6))
    for _ in range(190):
        x, y = rnd.below(W), int(WATER * rnd.random() ** 1.7)
        if math.hypot(x - mx, (y - my) * ASPECT) < mr * 2.2:
            continue
        b = rnd.random()
        c = (63, 63, 60) if b > 0.93 else (44, 46, 56) if b > 0.6 else (26, 28, 40)
        pic.set(x, y, mix(pic.get(x, y), c, 1.0 - y / WATER * 0.6), 0)
        if b > 0.975:  # a few bright ones with a small cross of light
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                pic.add(x + dx, y + dy, (50, 50, 60), 0.5)
    # The moon: a pale disc with soft seas, shaded towards its lower left.
    for y in range(my - mr, my + mr + 1):
        for x in range(mx - mr - 1, mx + mr + 2):
            dx, dy = (x - mx) / mr, (y - my) * ASPECT / mr
            r2 = dx * dx + dy * dy
            if r2 <= 1.0:
                dz = math.sqrt(1.0 - r2)
                light = max(0.0, 0.55 * dz + 0.45 * (dx * 0.5 - dy * 0.5 + 0.6))
                sea = 0.5 + 0.5 * math.sin(dx * 5.0 + 1.0) * math.sin(dy * 4.0 + 2.0 + dx * 2)
                c = mix((36, 38, 46), (63, 62, 56), min(1.0, light))
                c = mix(c, (30, 32, 42), max(0.0, sea - 0.55) * 0.9)
                edge = min(1.0, (1.0 - r2) * 8.0)
                pic.set(x, y, mix(pic.get(x, y), c, edge), 0)


WINDOW_COLOURS = [(63, 52, 24), (63, 44, 14), (60, 58, 40), (40, 54, 63), (63, 36, 20)]


def building(pic, rnd, x0, width, top, depth):
    """One tower from x0, `width` wide, its roof at row `top`. depth 0 is the nearest row."""
    body = [(3, 3, 9), (9, 7, 20), (15, 10, 28)][depth]
    light_scale = [1.0, 0.72, 0.45][depth]
    lit_share = [0.42, 0.32, 0.22][depth]
    style = rnd.below(5)
    roof = top
    # The roof line: flat, stepped, a spire or a lit crown.
    if style == 1 and width > 9:
        step_w = width // 4
        for y in range(top - 6, top):
            for x in range(x0 + step_w, x0 + width - step_w):
                pic.set(x, y, body)
        roof = top - 6
    elif style == 2 and width > 7:
        cx = x0 + width // 2
        height = 10 + rnd.below(14)
        for k in range(height):
            half = max(0, int((height - k) / height * width * 0.22))
            for x in range(cx - half, cx + half + 1):
                pic.set(x, top - 1 - k, body)
        lamp(pic, cx, top - height - 1, depth)
    elif style == 3:
        # An antenna with its warning lamp.
        ax = x0 + 2 + rnd.below(max(1, width - 4))
        height = 6 + rnd.below(12)
        for k in range(height):
            pic.set(ax, top - 1 - k, body)
        lamp(pic, ax, top - height - 1, depth)
    for y in range(top, WATER):
        for x in range(x0, x0 + width):
            pic.set(x, y, body)
    # Edge light on the side towards the moon.
    for y in range(roof, WATER):
        pic.add(x0 + width - 1, y, (30, 30, 48), 0.12 + 0.1 * (2 - depth))
    if style == 4 and depth < 2:
        # A lit band under the roof, as an office tower's crown.
        c = WINDOW_COLOURS[rnd.below(len(WINDOW_COLOURS))]
        for x in range(x0 + 1, x0 + width - 1):
            pic.set(x, top + 1, mix(body, c, 0.8 * light_scale), 2)
    # Windows: a grid with floors and columns of its own for each tower.
    wx = [2, 1, 1][depth] + rnd.below(2)
    gap = 1 + rnd.below(2)
    floor = [4, 3, 3][depth]
    colour = WINDOW_COLOURS[rnd.below(len(WINDOW_COLOURS))]
    y = top + 3
    while y < WATER - 2:
        floor_lit = rnd.random() < 0.1
        x = x0 + 2
        while x + wx <= x0 + width - 2:
            if floor_lit or rnd.random() < lit_share:
                c = colour if rnd.random() < 0.8 else WINDOW_COLOURS[rnd.below(len(WINDOW_COLOURS))]
                warmth = 0.55 + 0.45 * rnd.random()
                for k in range(wx):
                    for j in range(floor - 2 if floor > 3 else 1):
                        pic.set(x + k, y + j, mix(body, c, warmth * light_scale), 2)
            x += wx + gap
        y += floor


def lamp(pic, x, y, depth):
    pic.set(x, y, (63, 12, 8), 2)
    if depth == 0:
        for dx, dy in ((1, 0), (-1, 0), (0, -1), (0, 1)):
            pic.add(x + dx, y + dy, (63, 10, 8), 0.45)


def city(pic, rnd):
    for depth, low, high, wmin, wmax in ((2, 60, 108, 8, 18), (1, 74, 124, 9, 20), (0, 90, 140, 10, 24)):
        x = -rnd.below(8)
        while x < W:
            width = wmin + rnd.below(wmax - wmin)
            # Taller towers gather near the middle, as in a downtown.
            centre = 1.0 - abs((x + width / 2) - 150) / 200
            top = int(high - (high - low) * (rnd.random() * 0.6 + 0.4 * centre) * (0.6 + 0.4 * centre))
            if depth == 0 and rnd.random() < 0.2:
                top = WATER - 10 - rnd.below(14)  # a low block between towers
            building(pic, rnd, x, width, top, depth)
            x += width + (rnd.below(4) if depth > 0 else rnd.below(6))
    # A haze over the city's feet, lit from the streets.
    for y in range(WATER - 26, WATER):
        t = (y - (WATER - 26)) / 26
        for x in range(W):
            pic.add(x, y, (40, 18, 30), 0.28 * t * t)


# A 3x5 pixel font for the rooftop sign.
SIGN_FONT = {
    "Z": ["###", "  #", " # ", "#  ", "###"], "E": ["###", "#  ", "## ", "#  ", "###"],
    "P": ["## ", "# #", "## ", "#  ", "#  "], "H": ["# #", "# #", "###", "# #", "# #"],
    "Y": ["# #", "# #", " # ", " # ", " # "], "R": ["## ", "# #", "## ", "# #", "# #"],
    "I": ["###", " # ", " # ", " # ", "###"], "N": ["# #", "###", "###", "# #", "# #"],
}


def sign(pic):
    """A neon sign on a low roof at the left, its frame on two thin legs, glowing magenta."""
    word = "ZEPHYRINE"
    x0, y0 = 14, WATER - 30
    width = len(word) * 4 + 3
    for y in range(y0 - 1, y0 + 8):
        for x in range(x0 - 1, x0 + width):
            pic.set(x, y, (4, 2, 10))
    for leg in (x0 + 3, x0 + width - 5):
        for y in range(y0 + 8, WATER):
            pic.set(leg, y, (5, 4, 12))
    # The glow first, then the tubes over it.
    for y in range(y0 - 4, y0 + 11):
        for x in range(x0 - 4, x0 + width + 3):
            d = max(abs(x - (x0 + width / 2 - 0.5)) / (width / 2 + 3), abs(y - (y0 + 3.5)) / 7.5)
            if d < 1.0:
                pic.add(x, y, (50, 10, 44), 0.35 * (1.0 - d))
    for i, ch in enumerate(word):
        for r, line in enumerate(SIGN_FONT[ch]):
            for c, bit in enumerate(line):
                if bit == "#":
                    pic.set(x0 + 1 + i * 4 + c, y0 + 1 + r, (63, 30, 58), 2)
    for x in range(x0 - 1, x0 + width):
        pic.set(x, y0 - 1, (30, 50, 63), 2)
        pic.set(x, y0 + 7, (30, 50, 63), 2)


def river(pic):
    """Below the bank, the city upside down in moving stripes, darker with depth."""
    for y in range(WATER, H):
        depth = y - WATER
        for x in range(W):
            wobble = int(round(math.sin(y * 0.7 + math.sin(x * 0.035 + y * 0.15) * 1.8) * (0.6 + depth * 0.07)))
            sy = max(0, WATER - 1 - int(depth * 1.25))
            sx = min(W - 1, max(0, x + wobble))
            c = pic.get(sx, sy)
            lit = pic.kind[sy][sx] == 2
            dark = 0.3 + 0.35 * min(1.0, depth / 44)
            c = mix(c, (2, 3, 12), dark if lit else dark + 0.22)
            # The moon's path: a column of glints under it.
            under = math.exp(-((x - MOON[0]) / (8 + depth * 0.4)) ** 2)
            if math.sin(y * 2.3 + x * 0.8 + math.sin(x * 0.3) * 3) > 0.8 - 0.5 * under:
                c = mix(c, (50, 50, 58), 0.18 + 0.5 * under)
            pic.set(x, y, c, 0)
    for x in range(W):
        pic.set(x, WATER, mix(pic.get(x, WATER), (0, 0, 0), 0.5), 0)


def render():
    rnd = Lcg(1987)
    pic = Picture()
    sky(pic, rnd)
    city(pic, rnd)
    sign(pic)
    river(pic)
    return [pic.px[y][x] for y in range(H) for x in range(W)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    pixels, palette = reduce(render(), dither=0.5)
    write_indexed(os.path.join(here, "skyline.png"), pixels, palette)


if __name__ == "__main__":
    main()
