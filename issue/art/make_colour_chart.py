#!/usr/bin/env python3
"""Writes colour-chart.ans, a reference for anyone drawing colour text for the magazine: the
sixteen colours with their numbers and ANSI codes, every foreground over every background
in the four shades, the block and shade glyphs, and the box-drawing sets.

Run it again after changing it:
    python3 issue/art/make_colour_chart.py
Standard library only.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the issue folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiart import (BLACK, BLUE, BROWN, CYAN, DARKGREY, GREEN, GREY, LBLUE, LCYAN, LGREEN,  # noqa: E402
                     LMAGENTA, LRED, MAGENTA, RED, VGA_TO_ANSI, WHITE, YELLOW, Canvas, big_text, big_width)

NAMES = ["black", "blue", "green", "cyan", "red", "magenta", "dark yellow", "grey",
         "dark grey", "light blue", "light green", "light cyan", "light red", "pink", "yellow", "white"]
RAINBOW = [LRED, YELLOW, LGREEN, LCYAN, LBLUE, LMAGENTA, WHITE]


def heading(c, y, text, colour):
    c.put(2, y, "▄▄", colour)
    c.put(5, y, text, WHITE)
    c.put(6 + len(text), y, "▄" * (78 - 6 - len(text)), DARKGREY)


def build():
    c = Canvas(62)
    word = "16 COLOURS"
    x0 = (80 - big_width(word, 2)) // 2
    # Each letter in a colour of its own, top row brightest.
    x = x0
    for i, ch in enumerate(word):
        colour = RAINBOW[i % len(RAINBOW)]
        dark = colour - 8 if colour != WHITE else GREY
        big_text(c, x, 1, ch, [colour] * 4 + [dark] * 3, spacing=2)
        x += big_width(ch) + 2
    c.centre(6, "a colour-text reference for the artists of Zephyrine", GREY)

    # The sixteen colours, in two columns of eight.
    heading(c, 8, "THE SIXTEEN COLOURS", LCYAN)
    for i in range(16):
        col = 0 if i < 8 else 40
        y = 10 + i % 8
        c.put(col + 3, y, "%2d" % i, GREY)
        c.put(col + 6, y, "██████", i)
        if i == 0:
            c.put(col + 6, y, "▐    ▌", DARKGREY)  # black, outlined so it shows
        c.put(col + 13, y, NAMES[i], i if i not in (0, 1, 8) else (DARKGREY if i == 0 else LBLUE if i == 1 else GREY))
        code = "ESC[%s3%dm" % ("1;" if i >= 8 else "0;", VGA_TO_ANSI[i & 7])
        c.put(col + 26, y, code, DARKGREY)
    c.put(3, 19, "Backgrounds take only the first eight: with iCE colours off, the", GREY)
    c.put(3, 20, "attribute's top bit makes the cell blink instead of brightening it.", GREY)

    # Every foreground on every background, in the four shades.
    heading(c, 22, "EVERY COLOUR ON EVERY BACKGROUND", LMAGENTA)
    c.put(3, 24, "bg", DARKGREY)
    for fg in range(16):
        c.put(12 + fg * 4, 24, "%2d" % fg, fg if fg else DARKGREY)
    for bg in range(8):
        y = 25 + bg
        c.put(4, y, "%d" % bg, GREY)
        c.put(6, y, "███", bg if bg else DARKGREY)
        if bg == 0:
            c.put(6, y, "▐ ▌", DARKGREY)
        for fg in range(16):
            c.put(12 + fg * 4, y, "░▒▓", fg, bg)
    c.put(3, 34, "Each sample is  ░ ▒ ▓  in the column's colour over the row's.", GREY)

    # The glyphs for drawing.
    heading(c, 36, "BLOCKS AND SHADES", YELLOW)
    glyphs = [("░", "B0", "light shade"), ("▒", "B1", "medium shade"), ("▓", "B2", "dark shade"),
              ("█", "DB", "full block"), ("▀", "DF", "upper half"), ("▄", "DC", "lower half"),
              ("▌", "DD", "left half"), ("▐", "DE", "right half"), ("■", "FE", "small square")]
    for i, (g, code, name) in enumerate(glyphs):
        col = 3 + (i % 3) * 25
        y = 38 + (i // 3) * 2
        c.put(col, y, g * 3, YELLOW, BLUE)
        c.put(col + 4, y, code, LCYAN)
        c.put(col + 7, y, name, GREY)
    c.put(3, 44, "Half blocks make a cell two pixels:", GREY)
    for i, (top, bottom) in enumerate(((LRED, RED), (YELLOW, BROWN), (LGREEN, GREEN), (LCYAN, CYAN),
                                       (LBLUE, BLUE), (LMAGENTA, MAGENTA))):
        c.put(40 + i * 2, 44, "▀", top, bottom)
        c.put(41 + i * 2, 44, "▄", top, bottom)
    c.put(54, 44, "the glyph takes the", GREY)
    c.put(3, 45, "foreground, any of the sixteen, and the rest of the cell the background.", GREY)

    # Box drawing.
    heading(c, 47, "FRAMES", LGREEN)
    sets = [("single", "┌─┬─┐", "├─┼─┤", "└─┴─┘", LCYAN),
            ("double", "╔═╦═╗", "╠═╬═╣", "╚═╩═╝", LMAGENTA),
            ("mixed", "╒═╤═╕", "╞═╪═╡", "╘═╧═╛", YELLOW),
            ("mixed", "╓─╥─╖", "╟─╫─╢", "╙─╨─╜", LGREEN)]
    for i, (name, a, b, d, colour) in enumerate(sets):
        col = 4 + i * 19
        c.put(col, 49, a, colour)
        c.put(col, 50, b, colour)
        c.put(col, 51, d, colour)
        c.put(col + 7, 50, name, GREY)
    c.put(3, 53, "Frames join only with their own kind: a double line meets a single one", GREY)
    c.put(3, 54, "through the mixed corners, as  ╟──╢  or  ╞══╡  do.", GREY)

    # A closing strip: the colours as a gradient of shades.
    ramp = [(BLACK, BLUE), (BLUE, LBLUE), (BLUE, CYAN), (CYAN, LCYAN), (CYAN, GREEN), (GREEN, LGREEN),
            (GREEN, BROWN), (BROWN, YELLOW), (BROWN, RED), (RED, LRED), (RED, MAGENTA), (MAGENTA, LMAGENTA)]
    x = 4
    for bg, fg in ramp:
        for g in " ░▒▓":
            if x < 76:
                c.put(x, 56, g if g != " " else " ", fg, bg)
            x += 1
        x += 2
    c.put(4, 58, "Colour 6 is a dark yellow in the magazine's palette, not a brown:", GREY)
    c.put(4, 59, "draw with it as you see it here.", GREY)
    c.put(56, 61, "art: the Zephyrine team", DARKGREY)
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    rows = build().save(os.path.join(here, "colour-chart.ans"), "Zephyrine colour chart")
    print("colour-chart.ans:", rows, "rows")


if __name__ == "__main__":
    main()
