"""Design 4, "Art deco": silver bands with stepped ends, a gilt sunburst behind tall thin gold
letters, pinstripes, and fields set out in steps like the face of a skyscraper."""

import math

from zart import Canvas, Pixels, SPACE, DARK, FULL, LOWER, UPPER, LEFT, RIGHT
import letters
from common import text_window, CREDIT, logo, labels, gaps, hints, hint_width, MENU_KEYS
from layout import SCROLL_WIDTH

SILVER, GOLD, BRASS = 7, 14, 6


def band(cv, row, x0, x1):
    """A silver band round a label row, stepping down at each end in two stages."""
    cv.hline(x0, row - 1, x1 - x0 + 1, LOWER, SILVER, 0)
    cv.hline(x0, row, x1 - x0 + 1, SPACE, 0, SILVER)
    cv.hline(x0, row + 1, x1 - x0 + 1, UPPER, SILVER, 0)
    for x, step in ((x0 - 1, 1), (x0 - 2, 1), (x1 + 1, 1), (x1 + 2, 1)):
        cv.put(x, row, SPACE, 0, SILVER)
    cv.put(x0 - 3, row, RIGHT, SILVER, 0)
    cv.put(x1 + 3, row, LEFT, SILVER, 0)
    # gilt pinstripes running out from the steps
    for x in range(0, x0 - 3):
        cv.put(x, row, 0xCD, BRASS, 0)
    for x in range(x1 + 4, 80):
        cv.put(x, row, 0xCD, BRASS, 0)


def sunrise(cv, cx, cy, r0, r1, rays, top, skip=()):
    """Rays of a rising sun drawn as thin lines, fanning up from a hub at (cx, cy) (cell
    units; cells are 9 x 16 dots, so angles are measured on that grid), the glyph of each
    cell chosen by the slope of its ray."""
    for k in range(rays):
        a = -math.pi / 2 + math.pi * (k + 0.5) / rays       # left horizon to right horizon
        sx, sy = math.sin(a), math.cos(a)
        deg = math.degrees(a)
        if abs(deg) < 20:
            ch = 0xB3
        elif abs(deg) > 72:
            ch = 0xC4
        else:
            ch = '/' if deg > 0 else '\\'
        r = r0
        while r < r1:
            x = cx + sx * r * 16 / 9
            y = cy - sy * r
            X, Y = int(math.floor(x)), int(math.floor(y))
            r += 0.25
            if Y < top or not cv.inside(X, Y) or (X, Y) in skip:
                continue
            if cv.get(X, Y)[0] != SPACE and cv.get(X, Y)[0] != (ch if isinstance(ch, int)
                                                               else ord(ch)):
                continue
            near = r < r0 + (r1 - r0) * 0.35
            cv.put(X, Y, ch, GOLD if near else BRASS, 0)


def deco_logo(cv, y):
    """The name in tall thin letters of polished silver, a bright band across them, with a
    dark gold shadow."""
    # halves sharing a cell are rows 0-1, 2-3, ...; no pair holds two bright colours
    shade = {0: 15, 1: 15, 2: 7, 3: 7, 4: 15, 5: 7, 6: 7, 7: 7, 8: 8, 9: 7, 10: 7, 11: 8,
             12: 8, 13: 8}
    px = logo(letters.DECO, "ZEPHYRINE", 2, lambda x_, y_, w, h: shade[y_], shadow=BRASS,
              shadow_dx=1, shadow_dy=1)
    # the letters' own gap takes the shadow, so the picture is no wider than the word
    px.w -= 1
    x = (80 - px.w) // 2
    px.render(cv, x, y, under=0)
    return x, px.w


def tower(cv, x, top, bottom, flip):
    """A stepped tower, seven cells wide: silver on the lit face, dark grey on the other, a
    gold spire, and gold lights in a few windows."""
    steps = [(top + 2, 2, 4), (top + 6, 1, 5), (top + 10, 0, 6)]
    for y in range(top + 1, bottom + 1):
        lo, hi = 3, 3
        for sy, a, b in steps:
            if y >= sy:
                lo, hi = a, b
        for i in range(lo, hi + 1):
            X = x + (6 - i if flip else i)
            lit = i > 3                     # the faces towards the sun are lit
            if i == 3:
                cell = (0xB3, 15, 8 - 8)
            elif lit:
                cell = (SPACE, 0, 7)
                if (y + i) % 3 == 0:
                    cell = (0xFA, GOLD, 7) if (y * 7 + i) % 5 else (0xFA, 8, 7)
            else:
                cell = (DARK, 8, 0)
                if (y + i) % 3 == 0 and (y * 5 + i) % 4 == 0:
                    cell = (0xFA, BRASS, 0)
            cv.put(X, y, *cell)
        # the ledge at each step catches the light
    for sy, a, b in steps:
        for i in range(a, b + 1):
            X = x + (6 - i if flip else i)
            ch, at = cv.get(X, sy)
            cv.put(X, sy, UPPER, 15 if i > 3 else 7, at >> 4)
    cv.put(x + 3, top, 0x1E, GOLD, 0)


def menu(d):
    cv = Canvas(80, 25)
    band(cv, 2, 4, 75)
    band(cv, 22, 4, 75)
    for row in (2, 22):
        for a, b in gaps(d, row):
            cv.put((a + b) // 2, row, 0xFE, BRASS, SILVER)
    labels(cv, d)

    lx, lw = deco_logo(cv, 5)
    tag = "T H E   E L E C T R O N I C   M A G A Z I N E"
    cv.fill((80 - len(tag)) // 2 - 2, 14, len(tag) + 4, 1, SPACE, 7, 0)
    cv.ctext(14, tag, SILVER, 0)
    cv.put((80 - len(tag)) // 2 - 2, 14, 0xFE, GOLD, 0)
    cv.put((80 + len(tag)) // 2 + 1, 14, 0xFE, GOLD, 0)
    # the sun rising behind the lower band, ringed by arcs of gold fading out to grey
    sun = Pixels(80, 14)
    cx, cy = 40.0, 14.0
    rings = [(6.5, 8.0, 14), (9.5, 11.0, 6), (12.5, 14.0, 6), (15.5, 16.5, 8)]
    for j in range(14):
        for i in range(80):
            r = math.hypot((i + 0.5 - cx) * 9 / 8, cy - j - 0.5)
            if r < 5.0:
                sun.set(i, j, 15 if j < 10 else 14)
            for a, b, c in rings:
                if a <= r < b:
                    sun.set(i, j, c)
    sun.render(cv, 0, 15, under=0)
    tower(cv, 0, 5, 20, flip=False)
    tower(cv, 73, 5, 20, flip=True)
    cv.fill(0, 24, 80, 1, SPACE, 7, 0)
    hints(cv, (80 - hint_width(MENU_KEYS)) // 2, 24, MENU_KEYS, GOLD, 8)
    cv.hline(0, 0, 80, SPACE, 7, 0)
    cv.ctext(0, CREDIT, 8, 0)
    return cv


def frieze(cv, y, x0, x1, bg=0):
    """A gilt edge: a double line, gold in the middle fading to dark gold, with a stepped
    block at its centre."""
    n = x1 - x0 + 1
    for i in range(n):
        d = abs(i - (n - 1) / 2) / (n / 2)
        cv.put(x0 + i, y, 0xCD, GOLD if d < 0.45 else BRASS, bg)
    mid = x0 + n // 2
    for dx, ch in ((-3, 0xB9), (-2, LOWER), (-1, FULL), (0, FULL), (1, LOWER), (2, 0xCC)):
        cv.put(mid + dx, y, ch, GOLD, bg)


def window(d):
    W, H = d.windowWidth, d.windowHeight
    cv = Canvas(W, H, SPACE, 0, SILVER)
    frieze(cv, 0, 0, W - 1)
    frieze(cv, H - 1, 0, W - 1)
    for y in range(1, H - 1):
        cv.put(0, y, 0xBA, BRASS, 0)
        cv.put(W - 1, y, 0xBA, BRASS, 0)
    for x, ch in ((0, 0xC9), (W - 1, 0xBB)):
        cv.put(x, 0, ch, GOLD, 0)
    for x, ch in ((0, 0xC8), (W - 1, 0xBC)):
        cv.put(x, H - 1, ch, BRASS, 0)
    # a rule under the title, stepping up at its ends
    cv.hline(1, d.listTitleY + 1, W - 2, 0xC4, 8, SILVER)
    cv.put(0, d.listTitleY + 1, 0xC7, BRASS, 0)
    cv.put(W - 1, d.listTitleY + 1, 0xB6, BRASS, 0)
    for i, c in enumerate([8, BRASS, GOLD]):
        cv.put(W - 8 + 2 * i, d.listTitleY, 0xFE, c, SILVER)
    hint = " Enter read · Esc close "
    cv.fill(W - len(hint) - 3, H - 1, len(hint) + 2, 1, SPACE, 0, 0)
    cv.text(W - len(hint) - 2, H - 1, hint, SILVER, 0)
    return cv


def reader(d):
    cv = Canvas(80, 25)
    # the crown: a silver band stepping up to the name at its centre
    cv.hline(28, 0, 24, SPACE, 0, SILVER)
    cv.hline(20, 0, 8, LOWER, SILVER, 0)
    cv.hline(52, 0, 8, LOWER, SILVER, 0)
    cv.hline(0, 1, 80, SPACE, 0, SILVER)
    cv.hline(0, 2, 80, UPPER, SILVER, 0)
    name = "Z E P H Y R I N E"
    cv.text(40 - len(name) // 2, 0, name, 0, SILVER)
    cv.text(40 - len("the electronic magazine") // 2, 1, "the electronic magazine", 8,
            SILVER)
    for x, c in ((2, BRASS), (4, GOLD), (6, BRASS), (73, BRASS), (75, GOLD), (77, BRASS)):
        cv.put(x, 1, 0xFE, c, SILVER)
    # the gauge hangs from the band in a gilt frame
    bx = d.scrollBarX - 1
    cv.vline(bx, d.scrollBarY, 1, 0xBA, GOLD, 0)
    cv.vline(bx + SCROLL_WIDTH + 1, d.scrollBarY, 1, 0xBA, GOLD, 0)
    cv.hline(bx, d.scrollBarY + 1, SCROLL_WIDTH + 2, 0xCD, GOLD, 0)
    cv.put(bx, d.scrollBarY + 1, 0xC8, GOLD, 0)
    cv.put(bx + SCROLL_WIDTH + 1, d.scrollBarY + 1, 0xBC, GOLD, 0)
    cv.text(bx + 6, d.scrollBarY + 1, " read ", BRASS, 0)
    for x in (bx, bx + SCROLL_WIDTH + 1):
        cv.put(x, 2, 0xDF, SILVER, 0)
    cv.fill(d.scrollBarX, d.scrollBarY, SCROLL_WIDTH, 1, SPACE, 9, 1)

    # captions set out in steps, as the fields are
    cv.text(d.titleX - 6, d.titleY, "Title", GOLD, 0)
    cv.text(d.authorX - 7, d.authorY, "Author", BRASS, 0)
    # a stepped rule above the text
    cv.hline(0, 6, 80, 0xC4, 8, 0)
    cv.hline(12, 6, 56, 0xC4, BRASS, 0)
    cv.hline(26, 6, 28, 0xCD, GOLD, 0)
    for x, ch, c in ((11, 0xC4, 8), (25, 0xC6, GOLD), (54, 0xB5, GOLD)):
        cv.put(x, 6, ch, c, 0)

    frieze(cv, 23, 0, 79)
    keys = [("\x18\x19", "line"), ("PgUp/PgDn", "page"), ("Home/End", "start/end"),
            ("Esc", "back"), ("F1", "help"), ("F2", "interface")]
    hints(cv, (80 - hint_width(keys)) // 2, 24, keys, GOLD, 7)
    text_window(cv, d)
    return cv


MAKERS = (menu, window, reader)
