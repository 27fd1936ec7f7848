#!/usr/bin/env python3
"""Writes fire.png: one frame of the demo-scene fire effect, flames rising from the bottom of
the screen and from a steel ZEPHYRINE in front of them.

The fire is simulated as a demo would run it: each frame, the bottom row and the letters'
tops are fed random heat, and every cell takes the mean of the cells below it less a
little cooling, so heat climbs and fades. After enough frames for the flames to settle, that
frame is the picture. Palette entries 0-191 are the fire (black, red, orange, yellow,
white), 192-255 the steel of the letters. Run it again after changing it:
    python3 issue/pictures/make_fire.py
Python's standard library; vgapic writes the PNG with PIL (python3-pil).
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the issue folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vgapic import H, W, Lcg, ramp, write_indexed  # noqa: E402

FIRE = 192            # fire colours 0..FIRE-1
FRAMES = 160
SCALE_X, SCALE_Y = 4, 5

FONT = {
    "Z": ["#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "P": ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    "H": ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "Y": ["#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "I": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"],
    "N": ["#   #", "##  #", "# # #", "# # #", "#  ##", "#   #", "#   #"],
}


def palette():
    fire = ramp([(0.0, (0, 0, 0)), (0.18, (14, 0, 2)), (0.38, (42, 4, 0)), (0.55, (60, 20, 0)),
                 (0.72, (63, 42, 4)), (0.88, (63, 60, 26)), (1.0, (63, 63, 58))], FIRE)
    steel = ramp([(0.0, (8, 10, 22)), (0.3, (22, 28, 44)), (0.55, (44, 50, 60)), (0.7, (60, 62, 63)),
                  (0.85, (30, 36, 52)), (1.0, (12, 14, 30))], 256 - FIRE)
    return fire + steel


def letters():
    """A mask of the word in the lower middle of the screen: None outside, else the letter's
    local row position 0..1 and whether the pixel is on a lit (top or left) edge."""
    word = "ZEPHYRINE"
    cell_w = 6 * SCALE_X
    total = len(word) * cell_w - SCALE_X
    x0 = (W - total) // 2
    y0 = 118
    mask = {}
    for i, ch in enumerate(word):
        for r, row in enumerate(FONT[ch]):
            for c, bit in enumerate(row):
                if bit != "#":
                    continue
                for dy in range(SCALE_Y):
                    for dx in range(SCALE_X):
                        mask[(x0 + i * cell_w + c * SCALE_X + dx, y0 + r * SCALE_Y + dy)] = 1
    height = 7 * SCALE_Y
    out = {}
    for (x, y) in mask:
        t = (y - y0) / (height - 1)
        top = (x, y - 1) not in mask or (x - 1, y) not in mask
        bottom = (x, y + 1) not in mask or (x + 1, y) not in mask
        out[(x, y)] = (t, 1 if top else -1 if bottom else 0)
    return out, y0


def simulate(mask):
    rnd = Lcg(31337)
    rows = H + 2
    heat = [[0.0] * W for _ in range(rows)]
    tops = [(x, y) for (x, y), (_, edge) in mask.items() if (x, y - 1) not in mask]
    # A cooling map that drifts up with the flames breaks them into tongues.
    coarse = [[rnd.random() for _ in range(W // 10 + 2)] for _ in range(rows // 12 + 2)]
    fine = [[rnd.random() for _ in range(W)] for _ in range(rows)]
    cool = []
    for y in range(rows):
        gy, fy = divmod(y, 12)
        row = []
        for x in range(W):
            gx, fx = divmod(x, 10)
            u, v = fx / 10, fy / 12
            a = coarse[gy][gx] + (coarse[gy][gx + 1] - coarse[gy][gx]) * u
            b = coarse[gy + 1][gx] + (coarse[gy + 1][gx + 1] - coarse[gy + 1][gx]) * u
            row.append((a + (b - a) * v) ** 2 * 0.8 + fine[y][x] * 0.35)
        cool.append(row)
    # The bottom is fed in clumps that come and go, which grow into separate tongues.
    clumps = [rnd.random() for _ in range(W // 8 + 2)]
    for frame in range(FRAMES):
        if frame % 3 == 0:
            clumps = [c * 0.6 + rnd.random() * 0.4 for c in clumps]
        for x in range(W):
            k, f = divmod(x, 8)
            level = clumps[k] + (clumps[k + 1] - clumps[k]) * f / 8
            v = FIRE - 1 if rnd.random() < level * 1.1 else 0
            heat[rows - 1][x] = v
            heat[rows - 2][x] = (heat[rows - 2][x] + v) / 2
        for (x, y) in tops:
            if rnd.below(100) < 40:
                heat[y][x] = FIRE * (0.6 + 0.4 * rnd.random())
        shift = frame % rows
        new = [row[:] for row in heat]
        for y in range(rows - 2):
            below, below2 = heat[y + 1], heat[y + 2]
            crow = cool[(y + shift) % rows]
            out = new[y]
            # The whole row sways a little, as if in a draught.
            sway = int(round(math.sin(y * 0.11 + frame * 0.7) * 1.2))
            for x in range(2, W - 2):
                s = x + sway
                v = (below[s - 1] + below[s] + below[s + 1] + below2[x]) * 0.25 - crow[x] * 2.7 - 0.3
                out[x] = v if v > 0 else 0.0
        # The letters do not burn through: their cells stay as the feed left them.
        for (x, y) in tops:
            new[y][x] = heat[y][x]
        heat = new
    return heat


def render():
    mask, y0 = letters()
    heat = simulate(mask)
    pixels = bytearray(W * H)
    for y in range(H):
        for x in range(W):
            m = mask.get((x, y))
            if m is not None:
                t, edge = m
                k = int(t * (255 - FIRE - 1))
                if edge > 0:
                    k = max(0, k - 14)        # lit edges take the paler steel above
                elif edge < 0:
                    k = min(255 - FIRE, k + 10)
                pixels[y * W + x] = FIRE + k
            else:
                # A black drop shadow under and right of the letters keeps them apart from the fire.
                if (x - 2, y - 2) in mask:
                    pixels[y * W + x] = int(heat[y][x] * 0.25)
                else:
                    pixels[y * W + x] = min(FIRE - 1, int(heat[y][x]))
    return pixels


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write_indexed(os.path.join(here, "fire.png"), render(), palette())


if __name__ == "__main__":
    main()
