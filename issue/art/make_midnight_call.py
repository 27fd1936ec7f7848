#!/usr/bin/env python3
"""Writes midnight-call.ans, a colour-text comic in three panels: a PC on a desk at night,
its modem dialling a board, and the screen as the call goes through, minute by minute.

Each panel is the same room drawn again: the monitor and its glow, the modem and its lamps,
the keyboard, a mug going cold, the window and the moon. Run it again after changing it:
    python3 issue/art/make_midnight_call.py
Standard library only.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the issue folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansiart import (BLACK, BLUE, BROWN, CYAN, DARKGREY, GREY, LCYAN, LGREEN, LRED, MAGENTA,  # noqa: E402
                     RED, WHITE, YELLOW, Canvas, draw_layer)

PANEL = 21      # rows a panel takes, its caption and frame included
MON_X, MON_W = 20, 40


def room(c, y0, moon_x):
    """The wall, the window and the desk of one panel; y0 is the panel's top frame row."""
    # The window, upper right, with the moon a little further along in each panel.
    wx, wy = 64, y0 + 2
    c.box(wx, wy, wx + 13, wy + 7, DARKGREY, BLACK, "single")
    for x in range(wx + 1, wx + 13):
        c.put(x, wy + 4, "─", DARKGREY)
    for y in range(wy + 1, wy + 7):
        c.put(wx + 6, y, "│", DARKGREY)
    c.put(wx + 6, wy, "┬", DARKGREY)
    c.put(wx + 6, wy + 7, "┴", DARKGREY)
    c.put(wx, wy + 4, "├", DARKGREY)
    c.put(wx + 13, wy + 4, "┤", DARKGREY)
    c.put(wx + 6, wy + 4, "┼", DARKGREY)
    for x, y in ((wx + 2, wy + 1), (wx + 9, wy + 2), (wx + 4, wy + 5), (wx + 11, wy + 6), (wx + 8, wy + 5)):
        c.put(x, y, "·", GREY)
    c.put(moon_x, wy + 1, "▄█▄", WHITE)
    c.put(moon_x, wy + 2, "▀█▀", WHITE)
    c.put(moon_x + 2, wy + 1, "▄", GREY)
    c.put(moon_x + 2, wy + 2, "▀", GREY)
    # A poster on the left wall: a sunset over the sea, like the magazine's cover.
    px, py = 3, y0 + 2
    c.box(px, py, px + 12, py + 7, DARKGREY, BLACK, "single")
    layer = {}
    for y in range(12):
        for x in range(11):
            sky = BLUE if y < 3 else MAGENTA if y < 6 else RED
            if y < 8 and (x - 5) ** 2 + ((y - 7.5) * 1.2) ** 2 < 13:
                sky = YELLOW if y < 6 else LRED
            if y >= 8:
                sky = YELLOW if y % 2 == 0 and abs(x - 5) < 5 - (y - 8) else BLUE if y < 10 else BLACK
            layer[(x, y)] = sky
    draw_layer(c, px + 1, py + 1, layer)
    # The desk: its edge, and the wood below it, lit in front of the screen.
    desk = y0 + 16
    c.put(1, desk, "▄" * 78, BROWN)
    for y in range(desk + 1, y0 + PANEL - 2):
        for x in range(1, 79):
            lit = MON_X - 4 <= x < MON_X + MON_W + 4
            grain = (x * 3 + y * 11) % 17 < 3
            c.put(x, y, "▒" if grain else "░", BROWN if lit else RED, RED if lit else BLACK)


def monitor(c, y0, lines, status):
    """A beige monitor: its case, bezel, the screen with `lines`, a status line, its stand."""
    x0, top = MON_X, y0 + 1
    w = MON_W
    c.put(x0 + 1, top, "▄" * (w - 2), GREY)
    for y in range(top + 1, top + 13):
        c.put(x0, y, "█", GREY)
        c.fill(x0 + 1, y, x0 + w - 3, y, " ", GREY, GREY)
        c.put(x0 + w - 2, y, "█", GREY)
        c.put(x0 + w - 1, y, "▌", DARKGREY)
    c.put(x0 + 1, top + 13, "▀" * (w - 3), GREY)
    c.put(x0 + w - 2, top + 13, "▀▀", DARKGREY)
    # The screen, black glass with rounded corners, inside the bezel.
    sx0, sy0, sx1, sy1 = x0 + 3, top + 1, x0 + w - 5, top + 10
    c.fill(sx0, sy0, sx1, sy1, " ", GREY, BLACK)
    for x, y, g in ((sx0, sy0, "▄"), (sx1, sy0, "▄"), (sx0, sy1, "▀"), (sx1, sy1, "▀")):
        c.put(x, y, g, BLACK, GREY)
    for i, (text, colour) in enumerate(lines):
        c.put(sx0 + 2, sy0 + 1 + i, text, colour, BLACK)
    c.fill(sx0 + 1, sy1 - 1, sx1 - 1, sy1 - 1, " ", WHITE, BLUE)
    c.put(sx0 + 2, sy1 - 1, status, LCYAN, BLUE)
    # The bezel's foot: a badge and the power lamp.
    c.put(x0 + 3, top + 11, "ZEPHYR 14", DARKGREY, GREY)
    c.put(x0 + w - 7, top + 11, "■", LGREEN, GREY)
    c.put(x0 + w - 5, top + 11, "··", DARKGREY, GREY)
    # The stand.
    c.put(x0 + w // 2 - 5, top + 14, "▄██████████▄", DARKGREY)


def modem(c, y0, lamps):
    """An external modem on the desk to the left, its lamps lit as given."""
    x0, y = 3, y0 + 13
    c.put(x0, y, "▄" * 14, GREY)
    c.fill(x0, y + 1, x0 + 13, y + 1, " ", GREY, GREY)
    c.put(x0, y + 2, "▀" * 14, DARKGREY)
    # Lamps: high speed, auto answer, carrier, off hook, then receive and send in red.
    for i, on in enumerate(lamps):
        c.put(x0 + 1 + i * 2, y + 1, "■", (LRED if i in (4, 5) else LGREEN) if on else DARKGREY, GREY)
    c.put(x0, y - 1, "modem", DARKGREY)


def mug(c, y0, steam):
    x0, y = 66, y0 + 13
    if steam:
        c.put(x0 + 1, y - 2, ")", DARKGREY)
        c.put(x0 + 2, y - 1, "(", GREY)
    c.put(x0, y, "▄▄▄", RED)
    c.put(x0, y + 1, "███", RED)
    c.put(x0 + 3, y + 1, "▐", RED)
    c.put(x0, y + 2, "▀▀▀", RED)


def keyboard(c, y0):
    """A beige keyboard on the desk in front of the monitor: a row of keycaps."""
    y = y0 + 17
    x0, x1 = MON_X + 2, MON_X + MON_W - 3
    c.put(x0, y, "▄" * (x1 - x0 + 1), GREY, RED)
    c.fill(x0, y + 1, x1, y + 1, " ", GREY, GREY)
    for x in range(x0 + 1, x1, 2):
        c.put(x, y + 1, "■", WHITE, GREY)
    mid = (x0 + x1) // 2
    c.put(mid - 6, y + 1, " ▬▬▬▬▬▬▬▬▬▬▬ ", WHITE, GREY)   # the space bar


def panel(c, y0, caption, time, lines, status, lamps, moon_x, steam):
    c.box(0, y0, 79, y0 + PANEL - 1, CYAN, BLACK, "double")
    room(c, y0, moon_x)
    monitor(c, y0, lines, status)
    modem(c, y0, lamps)
    mug(c, y0, steam)
    keyboard(c, y0)
    # The caption, in a box of its own at the foot of the panel.
    cy = y0 + PANEL - 2
    c.fill(1, cy, 78, cy, " ", GREY, BLACK)
    c.put(2, cy, time, YELLOW)
    c.put(3 + len(time), cy, "─", CYAN)
    c.put(5 + len(time), cy, caption, WHITE)


def build():
    c = Canvas(PANEL * 3 + 5)
    c.centre(0, "▄▄▄  THE MIDNIGHT CALL  ▄▄▄", LCYAN)
    c.centre(1, "a comic in three panels", DARKGREY)
    y = 3
    panel(c, y, "Everyone else is asleep. The line is free.", "11:58 pm",
          [("ATZ", GREY), ("OK", WHITE), ("ATDT 555-0142", GREY), ("", GREY), ("dialling...", LGREEN)],
          "OFFLINE", [1, 1, 0, 1, 0, 0], 71, True)
    y += PANEL
    panel(c, y, "The modem sings. Somewhere, a phone rings once.", "11:59 pm",
          [("ATDT 555-0142", GREY), ("CONNECT 2400", WHITE), ("", GREY),
           ("The Copper Lantern", YELLOW), ("node 1 of 2", BROWN)],
          "ONLINE 00:00:04  2400 8N1", [1, 1, 1, 1, 1, 1], 72, True)
    y += PANEL
    panel(c, y, "Home.", "12:00 am",
          [("Welcome back, night owl.", YELLOW), ("You have 3 new letters.", WHITE), ("", GREY),
           ("[R]ead [F]iles [G]oodbye", LCYAN), ("Command: █", GREY)],
          "ONLINE 00:01:10  2400 8N1", [1, 1, 1, 1, 0, 1], 73, False)
    y += PANEL
    c.put(55, y + 1, "art: the Zephyrine team", CYAN)
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    rows = build().save(os.path.join(here, "midnight-call.ans"), "The midnight call")
    print("midnight-call.ans:", rows, "rows")


if __name__ == "__main__":
    main()
