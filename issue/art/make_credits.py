#!/usr/bin/env python3
"""Writes credits.ans, the issue's credits and greetings: a ringed planet in a field of stars,
the roll of who made what (all of it the Zephyrine team), greetings to the people a magazine
like this is for, and a sunrise to close on, answering the cover's sunset.

Run it again after changing it:
    python3 issue/art/make_credits.py
Standard library only.
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the issue folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiart import (BLACK, BLUE, BROWN, CYAN, DARKGREY, GREY, LBLUE, LCYAN, LMAGENTA, LRED,  # noqa: E402
                     MAGENTA, RED, WHITE, YELLOW, Canvas, Lcg, big_text, big_width, draw_layer)

ROLES = [
    ("editing", "the Zephyrine team"),
    ("articles", "the Zephyrine team"),
    ("the reader program", "the Zephyrine team"),
    ("the packer", "the Zephyrine team"),
    ("the five designs", "the Zephyrine team"),
    ("fonts, tuned by hand", "the Zephyrine team"),
    ("music", "the Zephyrine team"),
    ("pictures", "the Zephyrine team"),
    ("colour text", "the Zephyrine team"),
    ("testing, and more testing", "the Zephyrine team"),
    ("the coffee", "the Zephyrine team"),
]

GREETINGS = [
    "every sysop who kept a line open all night",
    "everyone who waited out a download at 2400 baud",
    "the callers who leave a message when they sign off",
    "all who draw with blocks, one cell at a time",
    "and you, for reading the first issue",
]

# Lines of the roll fade in from dark, brighten, and fade out again, as an end scroller does.
FADE = [GREY, GREY, WHITE, WHITE, YELLOW, WHITE, WHITE, GREY, GREY]


def planet():
    """A ringed planet, as pixels (two a cell): the ring's far half behind the globe, its
    near half in front, the globe, a cold one, in bands and lit from the upper left."""
    cx, cy, r = 15.0, 11.0, 8.5
    tilt = 0.3
    ring = {}
    for step in range(1440):
        a = step * math.pi / 720
        for radius, colour in ((15.5, BROWN), (14.0, YELLOW), (12.8, YELLOW)):
            x = int(cx + math.cos(a) * radius)
            y = int(cy + math.sin(a) * radius * tilt * 1.2)
            ring[(x, y)] = (colour, math.sin(a) < 0)
    layer = {}
    for (x, y), (colour, behind) in ring.items():
        if behind:
            layer[(x, y)] = colour
    for y in range(0, 24):
        for x in range(0, 32):
            dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) * 1.2 / r
            d2 = dx * dx + dy * dy
            if d2 >= 1.0:
                continue
            light = -dx * 0.6 - dy * 0.5 + math.sqrt(1 - d2) * 0.62
            band = int((dy + 1.0) * 3.5) % 2
            if light > 0.7:
                colour = WHITE
            elif light > 0.4:
                colour = LCYAN
            elif light > 0.12:
                colour = CYAN if band else LCYAN
            elif light > -0.15:
                colour = BLUE if band else CYAN
            else:
                colour = BLACK if band else BLUE
            layer[(x, y)] = colour
    for (x, y), (colour, behind) in ring.items():
        if not behind:
            layer[(x, y)] = colour
    return layer


def sunrise(width, height):
    """The closing strip: a sun rising out of a calm sea, in half-block pixels, cut by bands
    as the cover's sunset is."""
    layer = {}
    horizon = height - 6
    cx = width / 2
    for y in range(height):
        for x in range(width):
            if y < horizon:
                t = (y + 0.5) / horizon
                c = BLACK if t < 0.35 else BLUE if t < 0.62 else MAGENTA
                d = math.hypot(x + 0.5 - cx, (y + 0.5 - horizon) * 1.2)
                if d < 13 and not (y > horizon - 5 and (horizon - y) % 2 == 0):
                    c = YELLOW if y < horizon - 4 else LRED
            else:
                below = y - horizon
                c = BLACK
                half = 11 - below * 1.6 + math.sin(below * 2.0)
                if below % 2 == 0 and abs(x + 0.5 - cx) < half:
                    c = YELLOW if below < 2 else LRED if below < 4 else RED
                elif below % 2 == 1 and 4 < abs(x + 0.5 - cx) < 36 and (x + below * 5) % 9 < 3:
                    c = BLUE
            layer[(x, y)] = c
    return layer


def build():
    c = Canvas(70)
    rnd = Lcg(42)
    for _ in range(70):
        x, y = rnd.below(80), rnd.below(12)
        c.put(x, y, "·.∙"[rnd.below(3)] if rnd.below(12) else "*", [DARKGREY, GREY, WHITE, LBLUE][rnd.below(4)])
    # A shooting star across the upper left, its trail fading behind it.
    for i in range(9):
        c.put(6 + i * 3, 1 + i // 3, "·" if i < 4 else "∙" if i < 8 else "☼", [DARKGREY, GREY, WHITE][min(2, i // 3)])
    draw_layer(c, 49, 0, planet())
    silver = [WHITE, WHITE, LCYAN, LCYAN, CYAN, LBLUE, BLUE]
    big_text(c, 2, 5, "CREDITS", silver)

    y = 13
    for i, (role, who) in enumerate(ROLES):
        colour = FADE[min(len(FADE) - 1, i * len(FADE) // len(ROLES))]
        c.put(37 - len(role), y + i * 2, role, CYAN if colour == GREY else LCYAN)
        c.put(39, y + i * 2, "·", LMAGENTA)
        c.put(41, y + i * 2, who, colour)
    y += len(ROLES) * 2 + 1

    word = "GREETINGS"
    warm = [YELLOW, YELLOW, YELLOW, LRED, LRED, RED, RED]
    big_text(c, (80 - big_width(word)) // 2, y, word, warm)
    y += 5
    c.centre(y, "to", DARKGREY)
    y += 2
    for i, line in enumerate(GREETINGS):
        c.centre(y + i * 2, line, [GREY, WHITE, YELLOW, WHITE, LCYAN][i])
    y += len(GREETINGS) * 2 + 1

    draw_layer(c, 0, y, sunrise(80, 16))
    c.centre(y + 9, "see you in issue two", WHITE)
    c.put(56, y + 11, "art: the Zephyrine team", YELLOW)
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    rows = build().save(os.path.join(here, "credits.ans"), "Zephyrine credits")
    print("credits.ans:", rows, "rows")


if __name__ == "__main__":
    main()
