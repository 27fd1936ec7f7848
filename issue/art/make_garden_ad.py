#!/usr/bin/env python3
"""Writes garden-ad.ans, an ad for a fictional board, The Circuit Garden: the board's name
silk-screened on a circuit board, its copper traces running off the edge and down into
a bed of flowers, and the board's facts below.

The board, its number (in the 555 range kept for fiction) and its sysop are made up.
Run it again after changing it:
    python3 issue/art/make_garden_ad.py
Standard library only.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the issue folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiart import (BLACK, BROWN, DARKGREY, GREEN, GREY, LGREEN, LMAGENTA, LRED, MAGENTA,  # noqa: E402
                     RED, WHITE, YELLOW, Canvas, big_text, big_width)

PCB_ROWS = 15

# Box-drawing glyphs by the directions they join: N, E, S, W.
JOIN = {
    (0, 1, 0, 1): "─", (1, 0, 1, 0): "│", (0, 1, 1, 0): "┌", (0, 0, 1, 1): "┐",
    (1, 1, 0, 0): "└", (1, 0, 0, 1): "┘", (1, 1, 1, 0): "├", (1, 0, 1, 1): "┤",
    (0, 1, 1, 1): "┬", (1, 1, 0, 1): "┴", (1, 1, 1, 1): "┼",
    (0, 1, 0, 0): "─", (0, 0, 0, 1): "─", (1, 0, 0, 0): "│", (0, 0, 1, 0): "│",
}


class Traces:
    """Copper traces as links between cells; each cell's glyph follows from its links."""

    def __init__(self):
        self.links = {}
        self.pads = set()

    def path(self, points):
        """A trace through the corner points, each leg straight across or down."""
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            assert x0 == x1 or y0 == y1, "trace legs are straight"
            dx = (x1 > x0) - (x1 < x0)
            dy = (y1 > y0) - (y1 < y0)
            x, y = x0, y0
            while (x, y) != (x1, y1):
                self._link(x, y, dx, dy)
                x, y = x + dx, y + dy
        self.pads.add(points[0])
        self.pads.add(points[-1])

    def _link(self, x, y, dx, dy):
        a = self.links.setdefault((x, y), [0, 0, 0, 0])
        b = self.links.setdefault((x + dx, y + dy), [0, 0, 0, 0])
        if dx == 1:
            a[1], b[3] = 1, 1
        elif dx == -1:
            a[3], b[1] = 1, 1
        elif dy == 1:
            a[2], b[0] = 1, 1
        else:
            a[0], b[2] = 1, 1

    def draw(self, c, fg, bg_at):
        for (x, y), flags in self.links.items():
            if c.inside(x, y):
                c.put(x, y, JOIN[tuple(flags)], fg, bg_at(y))
        for (x, y) in self.pads:
            if c.inside(x, y) and 0 < x < 79 and y < PCB_ROWS - 1:
                c.put(x, y, "■", YELLOW, bg_at(y))


def chip(c, x0, y0, pins, label):
    """A chip seen from above: a black body, legs on both long sides, a notch, a label."""
    width = pins * 2 + 1
    c.fill(x0, y0 + 1, x0 + width - 1, y0 + 3, " ", GREY, BLACK)
    for i in range(pins):
        c.put(x0 + 1 + i * 2, y0, "╥", GREY, BLACK)
        c.put(x0 + 1 + i * 2, y0 + 4, "╨", GREY, BLACK)
    c.put(x0, y0 + 2, "◄", DARKGREY, BLACK)
    c.put(x0 + (width - len(label)) // 2, y0 + 2, label, WHITE, BLACK)


def flowers(c, top):
    """A bed of flowers under the board: stems grow from the traces that leave its edge."""
    blooms = [(6, LMAGENTA), (15, YELLOW), (24, LRED), (33, LMAGENTA), (46, YELLOW),
              (55, LRED), (64, LMAGENTA), (73, YELLOW)]
    for i, (x, colour) in enumerate(blooms):
        height = 3 + (i * 5) % 3
        stem_top = top + 5 - height
        for y in range(stem_top + 1, top + 6):
            c.put(x, y, "│", GREEN)
        # Leaves on alternate sides.
        c.put(x + (1 if i % 2 else -1), top + 4 - (i % 2), "♣", LGREEN if i % 2 else GREEN)
        # The bloom: petals round a centre.
        dark = {LMAGENTA: MAGENTA, YELLOW: BROWN, LRED: RED}[colour]
        c.put(x - 1, stem_top - 1, "▄█▄", colour)
        c.put(x - 2, stem_top, "▐", colour)
        c.put(x - 1, stem_top, "█", colour)
        c.put(x, stem_top, "☼", YELLOW if colour != YELLOW else LRED, dark)
        c.put(x + 1, stem_top, "█", colour)
        c.put(x + 2, stem_top, "▌", colour)
        c.put(x - 1, stem_top + 1, "▀", colour)
        c.put(x, stem_top + 1, "▀", colour, GREEN)  # the top of the stem under the bloom
        c.put(x + 1, stem_top + 1, "▀", colour)
    # The soil.
    for x in range(80):
        c.put(x, top + 6, "▀▓▒"[(x * 7) % 3] if x % 4 else "▄", BROWN if x % 3 else RED)


def build():
    c = Canvas(36)
    # The board: a dark green weave, with mounting holes in its corners.
    c.fill(0, 0, 79, PCB_ROWS - 1, "░", GREEN, BLACK)
    for x, y in ((1, 0), (78, 0), (1, PCB_ROWS - 1), (78, PCB_ROWS - 1)):
        c.put(x, y, "◘", GREY, BLACK)

    t = Traces()
    # Across the top: the two chips joined, and lines off the board's edges.
    t.path([(6, 3), (6, 1), (67, 1), (67, 5)])
    t.path([(8, 3), (8, 2), (14, 2)])
    t.path([(2, 3), (2, 2), (0, 2)])
    t.path([(4, 3), (4, 3)])
    t.path([(10, 3), (10, 3)])
    t.path([(69, 5), (69, 2), (79, 2)])
    t.path([(71, 5), (71, 3), (65, 3)])
    t.path([(73, 5), (73, 4), (79, 4)])
    t.path([(75, 5), (75, 5)])
    # Below the chips, traces run down off the board to become the flowers' stems.
    t.path([(2, 9), (2, 11), (0, 11)])
    t.path([(4, 9), (4, 11), (6, 11), (6, 14)])
    t.path([(8, 9), (8, 12), (15, 12), (15, 14)])
    t.path([(10, 9), (10, 10), (13, 10)])
    t.path([(67, 11), (67, 12), (64, 12), (64, 14)])
    t.path([(69, 11), (69, 11)])
    t.path([(71, 11), (71, 12), (73, 12), (73, 14)])
    t.path([(75, 11), (75, 13), (79, 13)])
    t.path([(24, 14), (24, 11), (55, 11), (55, 14)])
    t.path([(33, 13), (33, 14)])
    t.path([(46, 13), (46, 14)])
    t.path([(39, 11), (39, 11)])
    t.draw(c, BROWN, lambda y: BLACK)
    chip(c, 1, 4, 5, "ZG-1")
    chip(c, 66, 6, 5, "ZG-2")

    silk = [WHITE, WHITE, WHITE, WHITE, GREY, GREY, GREY]
    word1, word2 = "CIRCUIT", "GARDEN"
    big_text(c, (80 - big_width(word1)) // 2, 2, word1, silk, shadow=BLACK)
    big_text(c, (80 - big_width(word2)) // 2, 7, word2, silk, shadow=BLACK)
    c.centre(12, " where good code grows ", LGREEN, BLACK)

    flowers(c, PCB_ROWS)

    top = PCB_ROWS + 8
    c.box(4, top, 75, top + 11, GREEN, BLACK, "double")
    c.put(6, top, "╡", GREEN)
    c.put(7, top, " PLANT A CALL ", LGREEN)
    c.put(21, top, "╞", GREEN)
    rows = [
        ("Number", "(503) 555-0117", "2400 to 14,400 baud, 8N1"),
        ("Hours", "around the clock", "except Sundays 6 to 8 am"),
        ("Sysop", "the Gardener", "who answers every question"),
    ]
    for i, (label, value, note) in enumerate(rows):
        y = top + 1 + i
        c.put(7, y, label, GREEN)
        c.put(14, y, "►", LGREEN)
        c.put(16, y, value, WHITE)
        c.put(35, y, note, GREY)
    c.put(5, top + 4, "─" * 70, GREEN)
    c.put(4, top + 4, "╟", GREEN)
    c.put(75, top + 4, "╢", GREEN)
    beds = [
        "source code in C, Pascal and assembler, sorted by what it does",
        "a message base for every question, and patient people to answer",
        "the Seedbed: share a program you wrote, get an hour of time",
        "circuit diagrams for modems, joysticks and printer cables",
        "no ratios on documentation: read as much as you like",
        "monthly contest: the smallest program that still does something",
    ]
    for i, line in enumerate(beds):
        c.put(7, top + 5 + i, "♣", LGREEN if i % 2 == 0 else GREEN)
        c.put(9, top + 5 + i, line, WHITE if i % 2 == 0 else GREY)
    c.put(5, top + 12, "bring a seed, take a seed", DARKGREY)
    c.put(53, top + 12, "art: the Zephyrine team", GREEN)
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    rows = build().save(os.path.join(here, "garden-ad.ans"), "The Circuit Garden BBS")
    print("garden-ad.ans:", rows, "rows")


if __name__ == "__main__":
    main()
