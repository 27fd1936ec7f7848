#!/usr/bin/env python3
"""Writes cover.ans, the issue's cover: the ZEPHYRINE logo in chrome over a sunset sea, and
below it the nine sections of the issue in a frame.

The sunset is drawn in the sixteen colours at two pixels a cell, with half blocks, its bands
blended by an ordered dither; the logo is the pixel font of ansiart.py over it. Run it again after changing it:
    python3 issue/art/make_cover.py
Standard library only.
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the issue folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiart import (BLACK, BLUE, BROWN, CYAN, DARKGREY, GREY, LBLUE, LCYAN, LMAGENTA, LRED,  # noqa: E402
                     MAGENTA, RED, WHITE, YELLOW, Canvas, big_text, big_width, draw_layer)

SCENE_ROWS = 22
HORIZON = 32          # in pixels (two a row) from the top of the scene
SUN = (40.0, 30.0, 17.0)  # centre x, y in pixels, radius in columns


BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]

# The sky from the top down, as bands of the sixteen colours.
SKY = [BLACK, BLACK, BLUE, MAGENTA]
SKY_AT = [0.0, 0.38, 0.6, 0.86]  # where each band is at its fullest


def sky(x, y):
    t = (y + 0.5) / HORIZON
    k = 0
    while k + 1 < len(SKY_AT) and SKY_AT[k + 1] <= t:
        k += 1
    if k + 1 >= len(SKY):
        return SKY[-1]
    u = (t - SKY_AT[k]) / (SKY_AT[k + 1] - SKY_AT[k])
    # Ordered dither, sharpened so each band gives way to the next over a pixel or two.
    u = min(1.0, max(0.0, (u - 0.5) * 2.2 + 0.5))
    return SKY[k + 1] if u * 16 > BAYER[y & 3][x & 3] + 0.5 else SKY[k]


def sun(x, y):
    sx, sy, r = SUN
    # On a 4:3 screen a half-cell pixel (9x8 of 720x400) is 1.2 times as tall as wide.
    d = math.hypot(x + 0.5 - sx, (y + 0.5 - sy) * 1.2)
    if d >= r:
        return None
    # Bands cut the lower half, widening towards the horizon.
    below = y - (sy - r / 1.2)
    if y > sy - 6 and (HORIZON - y) % 3 == 0:
        return None
    return YELLOW if below < 6 else LRED


def sea(x, y):
    """Below the horizon: a dark sea, and the sun's path broken into lines."""
    below = y - HORIZON
    half = 12 - below * 0.85 + 2.5 * math.sin(below * 1.9)
    off = 2 * math.sin(below * 2.3)
    if below % 2 == 0 and abs(x + 0.5 - SUN[0] - off) < half:
        return YELLOW if below < 3 else LRED if below < 7 else RED
    if below % 3 == 1 and 3 < abs(x + 0.5 - SUN[0]) < 34 - below and (x + below * 5) % 9 < 3:
        return BLUE
    return BLACK


def scene():
    layer = {}
    for y in range(SCENE_ROWS * 2):
        for x in range(80):
            if y < HORIZON:
                c = sun(x, y)
                layer[(x, y)] = sky(x, y) if c is None else c
            else:
                layer[(x, y)] = sea(x, y)
    return layer


SECTIONS = [
    ("Introduction", "where to begin"),
    ("uRQ", "the questions you would ask"),
    ("Group Politics", "how a team makes a magazine"),
    ("Area Code Reports", "news from around the dial"),
    ("Game Reviews", "what kept us up at night"),
    ("Miscellaneous Articles", "pictures, odds and ends"),
    ("BBS Ads", "boards worth the call"),
    ("Interviews", "the team, in its own words"),
    ("Conclusion", "until the next issue"),
]


def build():
    c = Canvas(52)
    draw_layer(c, 0, 0, scene())
    # Stars in the upper sky, on cells that stayed plain.
    seed = 5
    for _ in range(40):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x, y = seed % 80, (seed >> 12) % 10
        if c.cells[y][x][0] == 0x20:
            c.put(x, y, "·." [seed >> 20 & 1], WHITE if seed >> 21 & 1 else GREY)
    word = "ZEPHYRINE"
    w = big_width(word, 2)
    chrome = [WHITE, WHITE, LCYAN, LCYAN, CYAN, LBLUE, BLUE]
    big_text(c, (80 - w) // 2, 1, word, chrome, shadow=BLUE, spacing=2)
    c.centre(6, " an electronic magazine for the IBM PC and compatibles ", YELLOW, BLACK)

    # Below the scene: the issue line and the table of sections.
    y0 = SCENE_ROWS
    c.put(0, y0, "▀" * 80, DARKGREY, BLACK)
    c.centre(y0 + 2, "ISSUE ONE", WHITE)
    c.centre(y0 + 3, "─────────", MAGENTA)
    top = y0 + 5
    c.box(8, top, 71, top + len(SECTIONS) * 2 + 2, MAGENTA, BLACK, "double")
    c.put(11, top, "╡ ", MAGENTA)
    c.put(13, top, "IN THIS ISSUE", LMAGENTA)
    c.put(26, top, " ╞", MAGENTA)
    for i, (name, blurb) in enumerate(SECTIONS):
        y = top + 2 + i * 2
        c.put(11, y, "%d" % (i + 1), YELLOW)
        c.put(13, y, "▐", RED)
        c.put(15, y, name, WHITE)
        right = 69 - len(blurb)
        c.put(16 + len(name), y, "·" * (right - 17 - len(name)), DARKGREY)
        c.put(right, y, blurb, CYAN if i % 2 == 0 else LCYAN)
    c.centre(top + len(SECTIONS) * 2 + 4, "press Enter on a section to open it, Esc to come back", GREY)
    c.put(57, top + len(SECTIONS) * 2 + 6, "art: the Zephyrine team", BROWN)
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    rows = build().save(os.path.join(here, "cover.ans"), "Zephyrine: the cover")
    print("cover.ans:", rows, "rows")


if __name__ == "__main__":
    main()
