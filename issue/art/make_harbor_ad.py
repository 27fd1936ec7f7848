#!/usr/bin/env python3
"""Writes harbor-ad.ans, an ad for a fictional board, Midnight Harbor: a lighthouse on its
rock at night, its beam sweeping over the board's name and the sea, and the board's facts
below in a frame the colour of deep water.

The board, its numbers (in the 555 range kept for fiction) and its sysop are made up.
Run it again after changing it:
    python3 issue/art/make_harbor_ad.py
Standard library only.
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the issue folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiart import (BLACK, BLUE, CYAN, DARKGREY, GREY, LBLUE, LCYAN, RED, WHITE, YELLOW,  # noqa: E402
                     Canvas, Lcg, big_text, draw_layer)

SCENE = 17             # rows of the night scene
SEA = 12               # the row of the horizon
LAMP = (69.5, 3.5)     # the lamp, in cells


def sky(c):
    rnd = Lcg(207)
    for _ in range(55):
        x, y = rnd.below(80), rnd.below(SEA - 1)
        c.put(x, y, "·.∙"[rnd.below(3)], [GREY, WHITE, LBLUE][rnd.below(3)])
    # Haze over the horizon.
    for x in range(80):
        c.put(x, SEA - 1, "░", BLUE, BLACK)


def beam(c):
    """The lighthouse's beam: a wedge of light reaching left, in shade glyphs that thin out."""
    lx, ly = LAMP
    for y in range(0, SEA):
        for x in range(0, 66):
            dx, dy = lx - (x + 0.5), (y + 0.5 - ly) * 2.0
            if dx <= 0:
                continue
            spread = abs(math.atan2(dy, dx) - 0.06)
            width = 0.09 + 0.0008 * dx
            if spread < width:
                fade = 1.0 - dx / 85.0
                edge = 1.0 - spread / width
                level = fade * (0.4 + 0.6 * edge)
                bg = c.cells[y][x][2]
                if level > 0.62:
                    c.put(x, y, "▒", LCYAN, bg)
                elif level > 0.38:
                    c.put(x, y, "░", LCYAN, bg)
                elif level > 0.18:
                    c.put(x, y, "░", CYAN, bg)


def sea(c):
    """The sea: a line of horizon, then rows of waves, their crests lit nearer the light."""
    for x in range(80):
        c.put(x, SEA, "▄", BLUE, BLACK)
    for y in range(SEA + 1, SCENE):
        depth = y - SEA
        for x in range(80):
            c.put(x, y, " ", BLUE, BLUE)
            # Crests where two slow waves meet, more and brighter nearer the light.
            v = math.sin(x * (0.55 - depth * 0.06) + depth * 2.1) + 0.6 * math.sin(x * 0.23 - depth)
            near = abs(x - LAMP[0]) < 14 + depth * 4
            if v > 0.85:
                c.put(x, y, "≈", LCYAN if near else CYAN, BLUE)
            elif v > 0.45:
                c.put(x, y, "~", CYAN if near else LBLUE, BLUE)
    # The lamp's light broken on the water below it.
    for y in range(SEA + 1, SCENE):
        half = 2 + (y - SEA) * 2
        for x in range(int(LAMP[0]) - half, int(LAMP[0]) + half + 1):
            if (x + y) % 2 == 0:
                c.put(x, y, "─", YELLOW if y - SEA < 3 else WHITE, BLUE)


def lighthouse():
    """The tower on its rock as pixels (two a cell), its origin at the scene's top left."""
    p = {}
    cx = 69    # the tower's axis, in columns
    # Roof and lamp room.
    for x in range(cx - 2, cx + 3):
        p[(x, 1)] = RED
    for x in range(cx - 3, cx + 4):
        p[(x, 2)] = RED
    for y in (3, 4, 5):
        for x in range(cx - 2, cx + 3):
            p[(x, y)] = YELLOW
        p[(cx - 3, y)] = DARKGREY
        p[(cx + 3, y)] = DARKGREY
    p[(cx, 4)] = WHITE
    p[(cx, 3)] = WHITE
    for x in range(cx - 4, cx + 5):
        p[(x, 6)] = DARKGREY
    # The tower, widening towards its foot, in red and white bands.
    for y in range(7, 22):
        half = 2 + (y - 7) // 5
        band = WHITE if ((y - 7) // 4) % 2 == 0 else RED
        for x in range(cx - half, cx + half + 1):
            p[(x, y)] = band
        # The side away from the moon is in shade.
        p[(cx + half, y)] = GREY if band == WHITE else RED
    p[(cx, 12)] = YELLOW      # a window
    p[(cx, 20)] = YELLOW
    # The rock it stands on.
    rows = [(22, 63, 76), (23, 60, 79), (24, 58, 80), (25, 56, 80)]
    for y, x0, x1 in rows:
        for x in range(x0, x1):
            p[(x, y)] = DARKGREY if (x + y) % 5 else GREY
    return p


def build():
    c = Canvas(32)
    sky(c)
    beam(c)
    sea(c)
    draw_layer(c, 0, 0, lighthouse())
    night = [WHITE, WHITE, LCYAN, LCYAN, CYAN, LBLUE, BLUE]
    big_text(c, 3, 1, "MIDNIGHT", night)
    big_text(c, 13, 6, "HARBOR", night)
    c.put(14, 10, "a safe port for your packets", LCYAN)

    top = SCENE + 1
    c.box(2, top, 77, top + 11, LBLUE, BLACK, "single")
    c.put(4, top, "┤", LBLUE)
    c.put(5, top, " DIAL IN ", WHITE)
    c.put(14, top, "├", LBLUE)
    lines = [
        ("Line 1", "(207) 555-0188", "9600 and 14,400 baud"),
        ("Line 2", "(207) 555-0189", "1200 and 2400 baud"),
        ("Open", "24 hours", "the harbor never closes"),
        ("Sysop", "the Harbormaster", "ask for a berth: new users welcome"),
    ]
    for i, (label, value, note) in enumerate(lines):
        y = top + 1 + i
        c.put(5, y, label, CYAN)
        c.put(12, y, "»", LBLUE)
        c.put(14, y, value, WHITE)
        c.put(33, y, note, GREY)
    c.put(3, top + 5, "─" * 74, BLUE)
    c.put(2, top + 5, "├", LBLUE)
    c.put(77, top + 5, "┤", LBLUE)
    cargo = [
        ("Echo mail", "from twelve boards along the coast, twice a night"),
        ("Files", "5,200 in 30 areas; uploads earn double time"),
        ("Doors", "Tide Tables, Salvage Run, Lighthouse Keeper"),
        ("Chat", "the sysop keeps the late watch: page after 1 am"),
        ("Logbook", "leave a line in the ship's log when you sign off"),
    ]
    for i, (label, text) in enumerate(cargo):
        y = top + 6 + i
        c.put(5, y, "■", CYAN if i % 2 else LCYAN)
        c.put(7, y, label, LCYAN)
        c.put(17, y, text, GREY if i % 2 else WHITE)
    c.put(3, top + 12, "fair winds and clean lines", DARKGREY)
    c.put(54, top + 12, "art: the Zephyrine team", CYAN)
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    rows = build().save(os.path.join(here, "harbor-ad.ans"), "Midnight Harbor BBS")
    print("harbor-ad.ans:", rows, "rows")


if __name__ == "__main__":
    main()
