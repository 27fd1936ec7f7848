"""Design 3, "Inferno": a band of red-hot iron across the middle of the screen, letters fresh
from the forge, and flames drawn with the shade glyphs (yellow dithered on red makes orange)."""

import math

from zart import Canvas, Pixels, SPACE, LIGHT, MEDIUM, DARK, FULL, LOWER, UPPER, LEFT, RIGHT
import letters
from common import text_window, CREDIT, logo, labels, gaps, hints, hint_width, MENU_KEYS
from layout import SCROLL_WIDTH

RED = 4

# Heat, coldest first: black, dark red through red, light red, orange (yellow on red) to
# yellow and white.
FIRE = [(SPACE, 0, 0), (LIGHT, 4, 0), (MEDIUM, 4, 0), (DARK, 4, 0), (SPACE, 0, 4),
        (LIGHT, 12, 4), (MEDIUM, 12, 4), (DARK, 12, 4), (LIGHT, 14, 4), (MEDIUM, 14, 4),
        (DARK, 14, 4), (FULL, 14, 0), (DARK, 15, 6), (FULL, 15, 0)]


class Rng:
    """A small fixed random sequence, so the fire comes out the same every run."""

    def __init__(self, seed):
        self.n = seed

    def next(self):
        self.n = (self.n * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.n >> 8) / float(1 << 23)


# A flame is four nested tongues: dark red outside, light red, yellow, a white core.
LAYERS = [(1.0, 1.0, 4), (0.8, 0.72, 12), (0.55, 0.48, 14), (0.3, 0.22, 15)]


def fire_mix(top, bottom):
    """Cells where two bright layers meet: orange for red over yellow, and so on."""
    pair = {top, bottom}
    if pair == {12, 14}:
        return (MEDIUM, 14, 4)
    if pair == {14, 15}:
        return (FULL, 14, 0)
    if pair == {12, 15}:
        return (DARK, 14, 4)
    return (FULL, max(top, bottom), 0)


def tongues(w, base, seed, count, tall, wide, bed=(14, 12, 12, 4)):
    """Pixels of a row of flames standing on pixel row `base`."""
    rng = Rng(seed)
    px = Pixels(w, base + 1)
    flames_ = []
    x = -2.0
    while x < w + 2:
        ht = tall * (0.45 + 0.55 * rng.next())
        wd = wide * (0.7 + 0.6 * rng.next())
        lean = (rng.next() - 0.5) * wd * 0.9
        flames_.append((x, ht, wd, lean))
        x += wd * (0.45 + 0.3 * rng.next())
    # tallest first, so that shorter ones in front keep their colours
    flames_.sort(key=lambda f: -f[1])
    for layer, (sh, sw, col) in enumerate(LAYERS):
        for cx, ht, wd, lean in flames_:
            h = ht * sh
            for up in range(int(h) + 1):
                f = up / max(h, 1.0)
                half = wd * sw / 2 * (1 - f) ** 0.75 * (0.75 + 0.25 * math.sin(f * 3.0))
                mid = cx + lean * f * f
                for xx in range(int(mid - half - 1), int(mid + half + 2)):
                    if abs(xx + 0.5 - mid) <= half:
                        px.set(xx, base - up, col)
    # the bed of embers they stand on
    rank = {None: 0, 4: 1, 12: 2, 14: 3, 15: 4}
    for x in range(w):
        for up, col in enumerate(bed):
            y = base - up
            if rank[px.get(x, y)] < rank[col]:
                px.set(x, y, col)
    return px


def flames(cv, x0, x1, top, bottom, seed=1, keep=None):
    """Flames standing on row `bottom`, their tips reaching up to about row `top`."""
    w = x1 - x0 + 1
    h = bottom - top + 1
    px = tongues(w, 2 * h - 1, seed, 0, tall=2 * h * 0.95, wide=6.5)
    if keep:
        for (X, Y) in keep:
            for k in (0, 1):
                px.set(X - x0, 2 * (Y - top) + k, None)
    px.render(cv, x0, top, mix=fire_mix)


def embers(cv, area, seed, every=17, skip=()):
    x0, y0, w, h = area
    n = seed
    kinds = [(0xFA, 4), (0xFA, 12), (0xF9, 12), (0xFA, 14), (0xF9, 6), ('.', 4)]
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            n = (n * 1103515245 + 12345) & 0x7FFFFFFF
            if (n >> 16) % every == 0 and cv.get(x, y) == (SPACE, 0x07) and (x, y) not in skip:
                ch, c = kinds[(n >> 8) % len(kinds)]
                cv.put(x, y, ch, c, 0)


def iron_band(cv, y0, y1, x0, x1):
    """Red-hot iron: solid red rows with edges half a cell high and ends cooling into the
    dark through the shades."""
    cv.fill(x0, y0, x1 - x0 + 1, y1 - y0 + 1, SPACE, 0, RED)
    cv.hline(x0, y0 - 1, x1 - x0 + 1, LOWER, RED, 0)
    cv.hline(x0, y1 + 1, x1 - x0 + 1, UPPER, RED, 0)
    for x in range(x0, x1 + 1, 1):
        if (x * 7) % 5 == 0:
            cv.put(x, y0 - 1, LOWER, 12, 0)            # glowing spots on the top edge
    for i, cell in enumerate([(DARK, 4, 0), (MEDIUM, 4, 0), (LIGHT, 4, 0)]):
        for y in range(y0, y1 + 1):
            cv.put(x0 - 1 - i, y, *cell)
            cv.put(x1 + 1 + i, y, *cell)


def forged(cv, x, y, font=letters.NARROW, gap=3):
    """The name in white-hot letters with a dark red rim, flames licking up from their tops."""
    heat = {j: 15 for j in range(10)}
    w, h, ink = letters.word(font, "ZEPHYRINE", gap)
    lift = 7
    px = Pixels(w + 2, h + lift)
    fire = tongues(w + 2, lift - 2, 21, 0, tall=7, wide=3.2, bed=(12,))
    tops = {i for (i, j) in ink if j == 0}
    for yy in range(lift + 2):
        for xx in range(w + 2):
            c = fire.get(xx, yy)
            if c is not None and any(abs(xx - 1 - t) <= 1 for t in tops):
                px.set(xx, yy, c)
    for (i, j) in ink:
        px.set(i + 1, j + lift, heat[j])
        if (i, j - 1) not in ink:
            px.set(i + 1, j + lift - 1, RED)
    # a dark red rim along the letters' right and lower edges
    for (i, j) in ink:
        for dx, dy in ((1, 0), (0, 1), (1, 1)):
            if (i + dx, j + dy) not in ink and px.get(i + 1 + dx, j + lift + dy) is None:
                px.set(i + 1 + dx, j + lift + dy, RED)
    if x is None:
        x = (80 - w) // 2 - 1
    px.render(cv, x, y, mix=fire_mix)
    return w


def menu(d):
    cv = Canvas(80, 25)
    iron_band(cv, 13, 14, 4, 75)
    for row in (13, 14):
        for a, b in gaps(d, row):
            cv.put((a + b) // 2, row, 0xFA, 12, RED)
    labels(cv, d)

    forged(cv, None, 1)
    tag = "the electronic magazine"
    cv.ctext(10, tag, 12, 0)
    cv.put((80 - len(tag)) // 2 - 2, 10, 0xC4, 4, 0)
    cv.put((80 + len(tag)) // 2 + 1, 10, 0xC4, 4, 0)

    flames(cv, 0, 79, 16, 24, seed=4)
    embers(cv, (0, 1, 80, 11), seed=5, every=29)
    embers(cv, (0, 16, 80, 5), seed=9, every=11)
    covered_hints(cv, d, MENU_KEYS, 12, 8)
    return cv


def covered_hints(cv, d, keys, key_fg, text_fg):
    """The key hints on the top row in three groups: the first ends beside the list window's
    left edge, the last stands beside its right, the rest lie under it, so that the open window
    hides a hint whole or not at all."""
    left, right = d.windowX, d.windowX + d.windowWidth    # the window covers left .. right-1
    first, middle, last = keys[:1], keys[1:-1], keys[-1:]
    first_x = left - hint_width(first)
    last_x = 80 - 2 - hint_width(last)
    # the middle group with as even a gap either side as the columns allow
    mid_x = (left + last_x - hint_width(middle)) // 2
    assert first_x >= 0 and last_x >= right, 'the outer hints do not fit beside the window'
    assert mid_x >= left and mid_x + hint_width(middle) <= right, 'the middle hints stick out'
    hints(cv, first_x, 0, first, key_fg, text_fg)
    hints(cv, mid_x, 0, middle, key_fg, text_fg)
    hints(cv, last_x, 0, last, key_fg, text_fg)


def window(d):
    W, H = d.windowWidth, d.windowHeight
    cv = Canvas(W, H, SPACE, 0, RED)
    # fire along the foot of the plate, under the rows
    flames(cv, 1, W - 2, d.listY + d.listRows + 1, H - 2, seed=3)
    cv.box(0, 0, W, H, 'double', 14, RED)
    cv.put(0, 0, 0xC9, 15, RED)
    cv.hline(1, 0, 12, 0xCD, 15, RED)
    # the name in small white-hot capitals at the head
    heat = {0: 15, 1: 15, 2: 15, 3: 14, 4: 14}
    px = logo(letters.SMALL, "ZEPHYRINE", 2, lambda x_, y_, w, h: heat[y_], shadow_dx=0,
              shadow_dy=0)
    px.render(cv, (W - px.w) // 2, 1)
    # title between flourishes, and a rule
    cv.put(d.listTitleX - 2, d.listTitleY, 0x10, 14, RED)
    cv.hline(2, d.listTitleY + 1, W - 4, 0xC4, 12, RED)
    hint = " Enter read · Esc close "
    cv.text(W - len(hint) - 2, H - 1, hint, 14, RED)
    return cv


def reader(d):
    cv = Canvas(80, 25)
    # hints on a rule right under the text
    cv.hline(0, 14, 80, 0xC4, RED, 0)
    keys = [("\x18\x19", "line"), ("PgUp/PgDn", "page"), ("Home/End", "start/end"),
            ("Esc", "back"), ("F1", "help")]
    hx = (80 - hint_width(keys)) // 2
    cv.put(hx - 2, 14, 0xB4, RED, 0)
    cv.hline(hx - 1, 14, hint_width(keys) + 2, SPACE, 7, 0)
    cv.put(hx + hint_width(keys) + 1, 14, 0xC3, RED, 0)
    hints(cv, hx, 14, keys, 12, 7)

    flames(cv, 0, 79, 16, 24, seed=7)
    # a plate of iron for the title and author, bolted at the corners
    px0, px1, py0, py1 = 1, 52, 15, 19
    cv.fill(px0, py0, px1 - px0 + 1, py1 - py0 + 1, SPACE, 0, 7)
    cv.hline(px0, py0, px1 - px0 + 1, UPPER, 15, 7)
    cv.hline(px0, py1, px1 - px0 + 1, LOWER, 8, 7)
    cv.vline(px1, py0 + 1, py1 - py0 - 1, RIGHT, 8, 7)
    cv.vline(px0, py0 + 1, py1 - py0 - 1, LEFT, 15, 7)
    for x, y in ((px0 + 1, py0), (px1 - 1, py0), (px0 + 1, py1), (px1 - 1, py1)):
        cv.put(x, y, 0x07, 8, 7)
    cv.text(px1 - len(CREDIT) - 1, py1 - 1, CREDIT, 8, 7)
    cv.text(d.titleX - 7, d.titleY, "Title:", 0, 7)
    cv.text(d.authorX - 8, d.authorY, "Author:", 0, 7)
    # the gauge, glowing in a frame
    bx = d.scrollBarX - 1
    cv.box(bx, d.scrollBarY - 1, SCROLL_WIDTH + 2, 3, 'double', 14, 0)
    cv.fill(d.scrollBarX, d.scrollBarY, SCROLL_WIDTH, 1, SPACE, 12, RED)
    cv.text(bx + 2, d.scrollBarY - 1, " heat ", 12, 0)
    text_window(cv, d)
    return cv


MAKERS = (menu, window, reader)
