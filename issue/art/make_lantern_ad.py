#!/usr/bin/env python3
"""Writes lantern-ad.ans, an ad for a fictional board, The Copper Lantern: a lantern in
half-block pixels glowing beside the board's name, and the board's facts in a copper frame.

The board, its number (in the 555 range kept for fiction) and its sysop are made up.
Run it again after changing it:
    python3 issue/art/make_lantern_ad.py
Standard library only.
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the issue folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiart import (BLACK, BROWN, DARKGREY, GREY, LRED, RED, WHITE, YELLOW, Canvas,  # noqa: E402
                     big_text, draw_layer)

LANTERN_X, LANTERN_Y = 3, 1     # top-left cell of the lantern


def lantern():
    """The lantern as pixels (two a cell), 18 wide and 32 tall: a copper cap and base, an
    iron frame, and glass full of the flame's light."""
    p = {}

    def rect(x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                p[(x, y)] = c

    # The ring it hangs from.
    for x, y in ((7, 0), (8, 0), (9, 0), (10, 0), (6, 1), (11, 1), (6, 2), (11, 2), (7, 3), (10, 3)):
        p[(x, y)] = DARKGREY
    # The cap: a roof of copper, lit along its upper edges.
    rect(8, 4, 9, 4, LRED)
    rect(6, 5, 11, 5, LRED)
    rect(4, 6, 13, 6, RED)
    rect(5, 6, 8, 6, LRED)
    rect(3, 7, 14, 7, RED)
    rect(2, 8, 15, 8, LRED)
    rect(2, 9, 15, 9, RED)
    # The flame (the glass behind it is drawn in shade glyphs, see glass()): white at its
    # heart, on a short dark wick. Its pixels pair up within cells, so no cell needs two
    # bright colours.
    for x, y in ((8, 12), (8, 13), (8, 14), (9, 14), (8, 15), (9, 15), (7, 16), (8, 16), (9, 16), (10, 16),
                 (7, 17), (8, 17), (9, 17), (10, 17), (7, 18), (8, 18), (9, 18), (10, 18), (7, 19), (8, 19),
                 (9, 19), (10, 19), (8, 20), (9, 20), (8, 21), (9, 21)):
        p[(x, y)] = YELLOW
    for x, y in ((8, 16), (8, 17), (8, 18), (9, 18), (8, 19), (9, 19)):
        p[(x, y)] = WHITE
    rect(8, 22, 9, 23, DARKGREY)
    # The iron frame: corner posts, a bar across, and a glint on the glass.
    for y in range(10, 28):
        p[(2, y)] = DARKGREY
        p[(15, y)] = DARKGREY
    for x in range(2, 16):
        p[(x, 24)] = DARKGREY
    for y in range(12, 16):
        p[(4, y)] = WHITE
    # The base, in two steps of copper.
    rect(2, 28, 15, 28, LRED)
    rect(1, 29, 16, 29, RED)
    rect(1, 30, 16, 30, RED)
    rect(3, 31, 14, 31, DARKGREY)
    return p


def glass(c):
    """The lantern's glass at cell resolution: the flame's light in shade glyphs, yellow
    through orange to the red of the far corners."""
    cx, cy = LANTERN_X + 9.0, LANTERN_Y + 9.0
    for y in range(LANTERN_Y + 5, LANTERN_Y + 14):
        for x in range(LANTERN_X + 3, LANTERN_X + 15):
            d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.9)
            if d < 3.2:
                c.put(x, y, "▓", YELLOW, RED)
            elif d < 4.4:
                c.put(x, y, "▒", YELLOW, RED)
            elif d < 5.6:
                c.put(x, y, "▓", LRED, RED)
            elif d < 6.8:
                c.put(x, y, "▒", LRED, RED)
            elif d < 8.0:
                c.put(x, y, "░", LRED, RED)
            else:
                c.put(x, y, " ", RED, RED)


def build():
    c = Canvas(30)
    glass(c)
    draw_layer(c, LANTERN_X, LANTERN_Y, lantern())
    warm = [YELLOW, YELLOW, YELLOW, LRED, LRED, LRED, RED]
    big_text(c, 28, 2, "COPPER", warm)
    big_text(c, 28, 7, "LANTERN", warm)
    c.put(28, 12, "▀" * 48, RED)
    c.put(28, 13, "a warm light on a cold line", YELLOW)
    c.put(65, 13, "est. 1991", LRED)
    c.put(28, 15, "a bulletin board for people who stay up late", GREY)

    top = 18
    c.box(1, top, 78, top + 10, RED, BLACK, "double")
    c.put(3, top, "╡", RED)
    c.put(4, top, " CALL ", YELLOW)
    c.put(10, top, "╞", RED)
    facts = [
        ("Node 1", "(212) 555-0142", "300 to 14,400 baud"),
        ("Node 2", "(212) 555-0143", "2400 baud, for the patient"),
        ("Hours", "10 pm to 7 am", "every night, Eastern time"),
        ("Sysop", "Lamplighter", "co-sysop Wick Trimmer"),
    ]
    for i, (label, value, note) in enumerate(facts):
        y = top + 1 + i
        c.put(4, y, label, LRED)
        c.put(12, y, "·", RED)
        c.put(14, y, value, WHITE if i < 2 else YELLOW)
        c.put(32, y, note, GREY)
    c.put(2, top + 5, "─" * 76, BROWN)
    c.put(1, top + 5, "╟", RED)
    c.put(78, top + 5, "╢", RED)
    offers = [
        "∙ 24 message bases, from lantern-making to late-night philosophy",
        "∙ 3,800 files, all checked by hand before they are posted",
        "∙ doors: Lantern Quest, Copper Mine, and a slow game of chess",
        "∙ new callers get 45 minutes a night and a free download each week",
    ]
    for i, line in enumerate(offers):
        c.put(4, top + 6 + i, line, LRED if i % 2 == 0 else YELLOW)
        c.put(4, top + 6 + i, "∙", WHITE)
    c.put(2, top + 11, "leave the light on for us", DARKGREY)
    c.put(56, top + 11, "art: the Zephyrine team", BROWN)
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    rows = build().save(os.path.join(here, "lantern-ad.ans"), "The Copper Lantern BBS")
    print("lantern-ad.ans:", rows, "rows")


if __name__ == "__main__":
    main()
