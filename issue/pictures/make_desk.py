#!/usr/bin/env python3
"""Writes desk.png: a desk at night in the early nineties, in pixel art made by code: a beige
PC with its monitor on top showing this magazine, a keyboard and mouse, a modem with its
lamps, floppy disks, manuals, a mug of coffee, a desk lamp, a poster and a window.

Each object is painted flat, then the room is lit: a little ambient light, the lamp's warm
pool on the desk and the wall, and the monitor's cold glow. The result is reduced to 256
colours of its own (vgapic.reduce). Run it again after changing it:
    python3 issue/pictures/make_desk.py
Python's standard library; vgapic writes the PNG with PIL (python3-pil).
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the issue folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vgapic import ASPECT, H, W, Lcg, reduce, write_indexed  # noqa: E402

DESK_Y = 132          # the desk's back edge
LAMP = (44.0, 58.0)   # the lamp's bulb
SCREEN = (118, 38, 204, 100)  # the monitor's glass: x0, y0, x1, y1


class Canvas:
    def __init__(self):
        self.albedo = [(0.0, 0.0, 0.0)] * (W * H)
        self.emit = [None] * (W * H)        # light of its own (screens, lamps), not lit
        self.shade = [1.0] * (W * H)        # extra darkening: shadows, edges

    def paint(self, x, y, c, emit=False):
        x, y = int(x), int(y)
        if 0 <= x < W and 0 <= y < H:
            i = y * W + x
            if emit:
                self.emit[i] = c
            else:
                self.albedo[i] = c
                self.emit[i] = None
                self.shade[i] = 1.0

    def rect(self, x0, y0, x1, y1, c, emit=False):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.paint(x, y, c, emit)

    def darken(self, x0, y0, x1, y1, f):
        for y in range(max(0, int(y0)), min(H, int(y1))):
            for x in range(max(0, int(x0)), min(W, int(x1))):
                self.shade[y * W + x] *= f

    def ellipse(self, cx, cy, rx, c, emit=False, ry=None):
        ry = rx / ASPECT if ry is None else ry
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                    self.paint(x, y, c, emit)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for k in range(n + 1):
            t = k / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dx in range(width):
                self.paint(x + dx, y, c)


BEIGE = (46, 43, 36)
BEIGE_DARK = (34, 31, 26)
BEIGE_LIGHT = (54, 52, 45)


def wall(cv):
    for y in range(DESK_Y):
        for x in range(W):
            stripe = 1.0 if (x // 6) % 2 else 0.93
            cv.paint(x, y, (20 * stripe, 20 * stripe, 30 * stripe))
    # A skirting shadow where the wall meets the desk.
    cv.darken(0, DESK_Y - 4, W, DESK_Y, 0.7)


def window(cv, rnd):
    x0, y0, x1, y1 = 238, 10, 308, 84
    for y in range(y0, y1):
        for x in range(x0, x1):
            t = (y - y0) / (y1 - y0)
            cv.paint(x, y, (2 + 6 * t, 3 + 5 * t, 12 + 14 * t), emit=True)
    for _ in range(28):
        cv.paint(x0 + rnd.below(x1 - x0), y0 + rnd.below(40), (40, 40, 48), emit=True)
    cv.ellipse(290, 26, 6, (58, 58, 52), emit=True)
    cv.ellipse(292.5, 24.5, 5, (4, 5, 16), emit=True)   # the shadow that makes it a crescent
    # Far city lights along the bottom of the window.
    for k in range(30):
        x = x0 + 2 + rnd.below(x1 - x0 - 4)
        y = y1 - 4 - rnd.below(10)
        cv.paint(x, y, (58, 46, 20), emit=True)
    # The frame and its cross bars.
    for x0_, y0_, x1_, y1_ in ((x0 - 3, y0 - 3, x1 + 3, y0), (x0 - 3, y1, x1 + 3, y1 + 3),
                               (x0 - 3, y0, x0, y1), (x1, y0, x1 + 3, y1),
                               ((x0 + x1) // 2 - 1, y0, (x0 + x1) // 2 + 1, y1), (x0, 46, x1, 48)):
        cv.rect(x0_, y0_, x1_, y1_, (44, 40, 34))
    cv.rect(x0 - 5, y1 + 3, x1 + 5, y1 + 6, (50, 46, 38))   # the sill


def poster(cv):
    """A poster of the magazine's cover: a sunset over the sea."""
    x0, y0, x1, y1 = 70, 8, 112, 60
    cv.rect(x0 - 2, y0 - 2, x1 + 2, y1 + 2, (50, 50, 50))
    horizon = y0 + 34
    for y in range(y0, y1):
        for x in range(x0, x1):
            if y < horizon:
                t = (y - y0) / (horizon - y0)
                c = (4 + 50 * t ** 2, 2 + 8 * t, 20 + 10 * t - 20 * t ** 3)
                if math.hypot(x + 0.5 - (x0 + x1) / 2, (y + 0.5 - horizon) * ASPECT) < 11 and (horizon - y) % 4:
                    c = (63, 56 - 30 * t, 10)
            else:
                c = (2, 1, 10)
                if (y - horizon) % 3 == 0 and abs(x - (x0 + x1) / 2) < 12 - (y - horizon):
                    c = (60, 36, 10)
            cv.paint(x, y, c)
    for i, x in enumerate(range(x0 + 5, x1 - 5, 4)):
        cv.rect(x, y0 + 4, x + 3, y0 + 7, (40, 56, 63))   # the logo, as a row of letters


def desk(cv):
    for y in range(DESK_Y, H):
        for x in range(W):
            grain = math.sin(x * 0.09 + math.sin(y * 0.7 + x * 0.01) * 2.5 + y * 0.4)
            v = 0.9 + 0.1 * grain
            cv.paint(x, y, (40 * v, 24 * v, 13 * v))
    cv.rect(0, DESK_Y, W, DESK_Y + 1, (48, 32, 18))


def lamp(cv):
    """A desk lamp at the left: base, two arms, a shade tipped towards the desk."""
    metal = (10, 20, 12)
    cv.ellipse(30, 128, 14, metal, ry=4)
    cv.line(30, 126, 22, 92, metal, 3)
    cv.line(22, 92, 40, 58, metal, 3)
    # The shade: a cone, dark outside, its mouth a bright oval.
    for k in range(22):
        t = k / 21
        cx = 30 + t * 18
        cy = 50 + t * 10
        cv.ellipse(cx, cy, 4 + t * 9, (12, 24, 14), ry=3 + t * 3)
    cv.ellipse(48, 61, 12, (63, 60, 46), emit=True, ry=3.5)


def pc(cv):
    """The case lying flat, the monitor on it, drives and lamps on the front."""
    # The case.
    cv.rect(100, 112, 222, 134, BEIGE)
    cv.rect(100, 112, 222, 114, BEIGE_LIGHT)
    cv.rect(100, 132, 222, 134, BEIGE_DARK)
    cv.rect(108, 118, 146, 124, BEIGE_DARK)      # the 5.25-inch drive
    cv.rect(110, 120, 144, 122, (8, 8, 8))
    cv.rect(152, 118, 176, 123, BEIGE_DARK)      # the 3.5-inch drive
    cv.rect(154, 120, 168, 121, (8, 8, 8))
    cv.rect(172, 120, 175, 122, (20, 20, 20))
    cv.rect(190, 125, 193, 127, (10, 63, 16), emit=True)   # power
    cv.rect(197, 125, 200, 127, (63, 46, 8), emit=True)    # disk
    cv.rect(205, 124, 216, 128, BEIGE_DARK)                 # the turbo button
    for x in range(182, 218, 3):
        cv.rect(x, 116, x + 2, 121, BEIGE_DARK)             # vents
    cv.darken(96, 134, 226, 137, 0.45)
    # The monitor: its stand, its case, the bezel round the glass.
    cv.rect(146, 104, 176, 112, BEIGE_DARK)
    cv.rect(106, 28, 216, 106, BEIGE)
    cv.rect(106, 28, 216, 30, BEIGE_LIGHT)
    cv.rect(214, 28, 216, 106, BEIGE_DARK)
    cv.rect(106, 104, 216, 106, BEIGE_DARK)
    cv.rect(114, 34, 208, 103, BEIGE_DARK)
    cv.rect(196, 102, 200, 104, (10, 63, 16), emit=True)
    screen(cv)


def screen(cv):
    """The magazine on the monitor: its title bar, a menu of the sections, a status line."""
    x0, y0, x1, y1 = SCREEN
    for y in range(y0, y1):
        for x in range(x0, x1):
            # The glass is curved: darker at its corners.
            u, v = (x - (x0 + x1) / 2) / ((x1 - x0) / 2), (y - (y0 + y1) / 2) / ((y1 - y0) / 2)
            corner = max(0.0, u * u + v * v - 0.9)
            cv.paint(x, y, (1, 1, 4 + 2 * (1 - corner)), emit=True)
    cv.rect(x0 + 2, y0 + 2, x1 - 2, y0 + 6, (42, 42, 42), emit=True)          # the title bar
    for k, w in enumerate((10, 4, 6, 5, 9, 3)):
        cv.rect(x0 + 4 + k * 6, y0 + 3, x0 + 4 + k * 6 + 3, y0 + 5, (0, 0, 40), emit=True)
    cv.rect(x0 + 6, y0 + 10, x1 - 6, y1 - 10, (0, 0, 34), emit=True)          # the menu panel
    colours = [(0, 60, 60), (60, 60, 60), (60, 60, 20), (60, 60, 60), (0, 60, 60), (60, 60, 60),
               (60, 20, 60), (60, 60, 60), (0, 60, 60)]
    lengths = [26, 18, 30, 22, 34, 20, 16, 28, 24]
    for k, (c, n) in enumerate(zip(colours, lengths)):
        y = y0 + 13 + k * 5
        cv.rect(x0 + 10, y, x0 + 12, y + 2, (60, 60, 20), emit=True)
        cv.rect(x0 + 15, y, x0 + 15 + n, y + 2, c, emit=True)
        if k == 3:   # the highlighted section
            cv.rect(x0 + 8, y - 1, x1 - 8, y + 3, (0, 42, 42), emit=True)
            cv.rect(x0 + 15, y, x0 + 15 + n, y + 2, (0, 0, 20), emit=True)
    cv.rect(x0 + 2, y1 - 6, x1 - 2, y1 - 3, (0, 42, 42), emit=True)          # the status line
    # A reflection of the lamp on the glass.
    for k in range(8):
        cv.paint(x0 + 6 + k, y0 + 6 + k // 2, (30, 28, 22), emit=True)


def keyboard(cv):
    x0, y0, x1, y1 = 92, 150, 232, 176
    for y in range(y0, y1):
        inset = (y1 - y) * 0.25
        cv.rect(x0 + inset, y, x1 - inset, y + 1, BEIGE)
    cv.rect(x0, y1, x1, y1 + 2, BEIGE_DARK)
    cv.darken(x0 - 2, y1 + 2, x1 + 2, y1 + 5, 0.5)
    rows = 5
    for r in range(rows):
        y = y0 + 3 + r * 4
        inset = (y1 - y) * 0.25 + 4
        x = x0 + inset
        while x + 5 < x1 - inset:
            wide = 30 if (r == 4 and abs(x - (x0 + x1) / 2) < 16) else 5
            cv.rect(x, y, x + wide - 1, y + 3, BEIGE_LIGHT)
            cv.rect(x, y + 2, x + wide - 1, y + 3, BEIGE_DARK)
            x += wide + 1
    cv.rect(x1 - 18, y0 + 1, x1 - 16, y0 + 2, (10, 63, 16), emit=True)   # num lock


def mouse(cv):
    cv.rect(246, 158, 292, 186, (6, 10, 30))                  # the mat
    cv.darken(246, 186, 294, 189, 0.5)
    cv.ellipse(268, 170, 8, BEIGE, ry=9)
    cv.rect(261, 162, 275, 164, BEIGE_DARK)
    cv.line(268, 161, 268, 166, BEIGE_DARK)
    cv.line(268, 161, 262, 148, (10, 10, 10))
    cv.line(262, 148, 232, 138, (10, 10, 10))


def modem(cv):
    x0, y0 = 232, 120
    cv.rect(x0, y0, x0 + 46, y0 + 12, (16, 16, 18))
    cv.rect(x0, y0, x0 + 46, y0 + 1, (26, 26, 28))
    for k, c in enumerate(((10, 63, 16), (10, 63, 16), (10, 63, 16), (20, 20, 20), (63, 12, 8), (63, 12, 8))):
        cv.rect(x0 + 6 + k * 6, y0 + 6, x0 + 9 + k * 6, y0 + 8, c, emit=c != (20, 20, 20))
    cv.darken(x0 - 2, y0 + 12, x0 + 48, y0 + 15, 0.5)


def disks(cv):
    """A small stack of 3.5-inch disks, and one lying apart."""
    colours = [(10, 10, 12), (40, 6, 6), (6, 14, 40), (40, 40, 8)]
    for k, c in enumerate(colours):
        y = 150 - k * 3
        cv.rect(52 - k, y, 78 - k, y + 3, c)
        cv.rect(52 - k, y, 78 - k, y + 1, tuple(v + 10 for v in c))
    cv.darken(48, 153, 82, 156, 0.55)
    cv.rect(40, 168, 64, 190, (6, 14, 40))
    cv.rect(46, 168, 58, 176, (44, 44, 46))                   # the shutter
    cv.rect(44, 180, 60, 189, (56, 56, 54))                   # the label
    for k in range(3):
        cv.rect(46, 182 + k * 2, 58 - k * 3, 183 + k * 2, (20, 20, 40))


def manuals(cv):
    books = [((6, 110), (40, 10, 8)), ((8, 116), (8, 24, 40)), ((4, 122), (40, 36, 10))]
    for (x, y), c in books:
        cv.rect(x, y, x + 54, y + 6, c)
        cv.rect(x, y, x + 54, y + 1, tuple(min(63, v + 14) for v in c))
        cv.rect(x + 50, y + 1, x + 54, y + 6, (56, 54, 48))      # the pages
    cv.darken(2, 128, 62, 131, 0.6)


def mug(cv):
    x0, y0 = 284, 128
    cv.rect(x0, y0, x0 + 16, y0 + 20, (44, 8, 8))
    cv.rect(x0, y0, x0 + 16, y0 + 2, (20, 10, 6))             # the coffee
    cv.rect(x0 + 16, y0 + 5, x0 + 20, y0 + 7, (44, 8, 8))
    cv.rect(x0 + 18, y0 + 5, x0 + 20, y0 + 15, (44, 8, 8))
    cv.rect(x0 + 16, y0 + 13, x0 + 20, y0 + 15, (44, 8, 8))
    cv.darken(x0 - 2, y0 + 20, x0 + 22, y0 + 23, 0.5)
    for k in range(18):   # steam
        y = y0 - 2 - k
        x = x0 + 8 + 3 * math.sin(k * 0.5)
        if k % 3 != 2:
            cv.paint(x, y, (26, 26, 30), emit=True)


def light(cv):
    """Lights the painted room: ambient, the lamp's warm pool, the screen's cold glow."""
    lx, ly = LAMP
    sx0, sy0, sx1, sy1 = SCREEN
    scx, scy = (sx0 + sx1) / 2, (sy0 + sy1) / 2
    rgb = []
    for y in range(H):
        for x in range(W):
            i = y * W + x
            if cv.emit[i] is not None:
                rgb.append(cv.emit[i])
                continue
            a = cv.albedo[i]
            # The lamp points down and right: its pool is brightest on the desk below it.
            if y >= DESK_Y:
                dx, dy = (x - (lx + 20)) / 80.0, (y - 150) * ASPECT / 50.0
                pool = 1.5 * math.exp(-(dx * dx + dy * dy) * 1.3)
            else:
                # On the wall, a softer glow round the shade.
                dx, dy = (x - lx) / 60.0, (y - ly - 10) * ASPECT / 60.0
                pool = 0.6 * math.exp(-(dx * dx + dy * dy) * 1.5)
            warm = (1.25 * pool, 1.0 * pool, 0.62 * pool)
            # The screen lights what faces it, most of all close to it.
            gx, gy = (x - scx) / 80.0, (y - scy) * ASPECT / 70.0
            glow = 0.32 * math.exp(-(gx * gx + gy * gy) * 1.4)
            cold = (0.4 * glow, 0.55 * glow, 1.0 * glow)
            amb = (0.2, 0.2, 0.28)
            s = cv.shade[i]
            rgb.append(tuple(a[k] * (amb[k] + warm[k] + cold[k]) * s * 1.25 for k in range(3)))
    return rgb


def render():
    rnd = Lcg(486)
    cv = Canvas()
    wall(cv)
    window(cv, rnd)
    poster(cv)
    desk(cv)
    manuals(cv)
    lamp(cv)
    pc(cv)
    modem(cv)
    keyboard(cv)
    mouse(cv)
    disks(cv)
    mug(cv)
    return light(cv)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    pixels, palette = reduce(render(), dither=0.5)
    write_indexed(os.path.join(here, "desk.png"), pixels, palette)


if __name__ == "__main__":
    main()
