"""Design 2, "Midnight sea": deep blue panels in double-line frames, a night sky with a yellow
moon over the water, moonlit letters, and a list that unfurls from its mast like a sail."""

from zart import Canvas, Pixels, SPACE, LIGHT, stretch
import letters
from common import text_window, CREDIT, logo, labels, gaps, hints, hint_width, MENU_KEYS
from layout import SCROLL_WIDTH

NAVY = 1
MOON_R = 6.3          # pixels


def panel(cv, x, y, w, h):
    """A navy panel in a double frame, lit at its top left corner."""
    cv.box(x, y, w, h, 'double', 3, NAVY, fill=NAVY)
    for i, c in enumerate(stretch([11, 11, 3], 9)):
        cv.put(x + 1 + i, y, 0xCD, c, NAVY)
    cv.put(x, y, 0xC9, 15, NAVY)
    cv.put(x, y + 1, 0xBA, 11, NAVY)


BOAT = [".........",
        "....F....",
        "...7FF...",
        "..77FFF..",
        ".777FFFF.",
        "....8....",
        "888888888",
        ".8888888."]


def boat(cv, x, y):
    """A small sailing boat, moonlit on its right side."""
    px = Pixels(9, len(BOAT))
    for j, r in enumerate(BOAT):
        for i, c in enumerate(r):
            if c != '.':
                px.set(i, j, int(c, 16))
    px.render(cv, x, y)


def stars(cv, area, seed, density=23, skip=()):
    """A sprinkle of stars on the black sky of `area` (x, y, w, h)."""
    x0, y0, w, h = area
    n = seed
    kinds = [(0xFA, 8), (0xFA, 7), (0xF9, 7), (0xF9, 15), ('+', 8), ('*', 7), (0x0F, 11),
             (0xFA, 9), (0xFA, 3)]
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            n = (n * 1103515245 + 12345) & 0x7FFFFFFF
            if (n >> 16) % density == 0 and cv.get(x, y) == (SPACE, 0x07) and (x, y) not in skip:
                ch, c = kinds[(n >> 8) % len(kinds)]
                cv.put(x, y, ch, c, 0)


def moon(cv, x, y):
    """A full moon, 14 pixels across: white where the light is strongest, yellow, and dark
    yellow seas and rim towards the lower right."""
    n = 14
    c = (n - 1) / 2
    px = Pixels(n, n)
    seas = {(5, 5), (6, 5), (5, 6), (8, 8), (9, 8), (9, 9), (9, 4)}
    for j in range(n):
        for i in range(n):
            dx, dy = i - c, j - c
            r = (dx * dx + dy * dy) ** 0.5
            if r > MOON_R:
                continue
            col = 14
            if dx + dy < -6:
                col = 15
            if r > MOON_R - 1.2 and dx + dy > 2:
                col = 6
            if (i, j) in seas:
                col = 6
            px.set(i, j, col)
    px.render(cv, x, y, under=0)


def sea(cv, top, rows, moon_x):
    """Calm water under the horizon: navy darkening into the distance, a few wave crests, and
    the moon's path, widening towards the viewer."""
    for r in range(rows):
        y = top + r
        cv.hline(0, y, 80, LIGHT if r == 0 else SPACE, 9, NAVY)
        n = 5 + r * 13
        for x in range(80):
            n = (n * 75 + 74) % 65537
            if n % (11 - 2 * r) == 0:
                cv.put(x, y, 0xC4 if r < 2 else '~', 9 if r < 2 else 3, NAVY)
        half = 1 + r
        for x in range(moon_x - half, moon_x + half + 1):
            if (x + r) % 2 == 0 or abs(x - moon_x) < 1:
                cv.put(x, y, 0xC4 if r < 2 else 0xCD, 14 if abs(x - moon_x) < half else 6,
                       NAVY)


def menu(d):
    cv = Canvas(80, 25)
    panel(cv, 2, 1, 76, 3)
    panel(cv, 2, 20, 76, 3)
    for row in (2, 21):
        for a, b in gaps(d, row):
            cv.put((a + b) // 2, row, 0xFA, 3, NAVY)
    labels(cv, d)

    # letters in moonlit stripes, white at the top, through cyan into the dark
    light = {0: 15, 1: 15, 2: 11, 3: 3, 4: 11, 5: 3, 6: 9, 7: NAVY, 8: 9, 9: NAVY}
    px = logo(letters.NARROW, "ZEPHYRINE", 2, lambda x, y, w, h: light[y], shadow_dx=0,
              shadow_dy=0)
    lx = (80 - px.w) // 2
    px.render(cv, lx, 5)
    tag = "the electronic magazine"
    cv.text(lx + 2, 11, tag, 3, 0)
    # the moon rising over the water, and its path
    moon(cv, 61, 10)
    sea(cv, 16, 4, 68)
    boat(cv, 15, 13)
    halo = {(x, y) for x in range(58, 78) for y in range(8, 17)}
    halo |= {(x, y) for x in range(13, 26) for y in range(12, 16)}
    stars(cv, (0, 4, 80, 12), seed=11, density=21, skip=halo)
    hints(cv, (80 - hint_width(MENU_KEYS)) // 2, 23, MENU_KEYS, 11, 7)
    cv.ctext(24, CREDIT, 8, 0)
    return cv


def window(d):
    W, H, E = d.windowWidth, d.windowHeight, d.slideEdge
    cv = Canvas(W, H)
    # the pane: navy in a double frame, lit along the top
    cv.box(E - 1, 0, W - E + 1, H, 'double', 3, NAVY, fill=NAVY)
    for i, c in enumerate(stretch([15, 11, 11, 3, 3, 3, 3, 3, 3, 9], W - E - 1)):
        cv.put(E + i, 0, 0xCD, c, NAVY)
    cv.put(d.listTitleX - 2, d.listTitleY, 0x0F, 14, NAVY)
    cv.hline(E, d.listTitleY + 1, W - E - 1, 0xC4, 3, NAVY)
    cv.put(W - 1, d.listTitleY + 1, 0xB6, 3, NAVY)
    hint = " Enter read · Esc close "
    cv.text(W - len(hint) - 2, H - 1, hint, 11, NAVY)
    # the fixed side piece it slides out of: a column with the name written down it
    cv.fill(0, 0, E, H, SPACE, 3, NAVY)
    cv.vline(0, 1, H - 2, 0xBA, 3, NAVY)
    cv.put(0, 0, 0xC9, 11, NAVY)
    cv.put(0, H - 1, 0xC8, 3, NAVY)
    cv.hline(1, 0, E - 2, 0xCD, 11, NAVY)
    cv.hline(1, H - 1, E - 2, 0xCD, 3, NAVY)
    cv.put(E - 1, 0, 0xCB, 11, NAVY)
    cv.put(E - 1, H - 1, 0xCA, 3, NAVY)
    cv.vline(E - 1, 1, H - 2, 0xBA, 3, NAVY)
    cv.put(E - 1, d.listTitleY + 1, 0xC7, 3, NAVY)
    for i, (c, f) in enumerate(zip("ZEPHYRINE", [15, 11, 11, 3, 3, 3, 11, 11, 15])):
        cv.put(2, 1 + i, c, f, NAVY)
    cv.put(2, H - 2, 0x0F, 14, NAVY)
    return cv


def reader(d):
    cv = Canvas(80, 25)
    panel(cv, 0, 0, 80, 5)
    cv.text(d.titleX - 7, d.titleY, "Title:", 3, NAVY)
    cv.text(d.authorX - 8, d.authorY, "Author:", 3, NAVY)
    cv.text(d.titleX, 3, "Zephyrine · the electronic magazine", 3, NAVY)
    # the gauge in a frame of its own, named on its top edge
    bx = d.scrollBarX - 1
    cv.box(bx, d.scrollBarY - 1, SCROLL_WIDTH + 2, 3, 'single', 3, NAVY)
    cv.text(bx + 2, d.scrollBarY - 1, " read ", 11, NAVY)
    cv.fill(d.scrollBarX, d.scrollBarY, SCROLL_WIDTH, 1, SPACE, 15, 7)
    cv.put(bx, d.scrollBarY, 0xC3, 3, NAVY)
    cv.put(bx + SCROLL_WIDTH + 1, d.scrollBarY, 0xB4, 3, NAVY)
    # stars in the corners
    cv.put(3, 2, 0x0F, 14, NAVY)
    cv.put(1, 1, 0xFA, 3, NAVY)
    cv.put(5, 3, 0xFA, 9, NAVY)
    for x, y in ((73, 1), (77, 2), (75, 3)):
        cv.put(x, y, 0xFA, 11, NAVY)

    panel(cv, 0, 22, 80, 3)
    keys = [("\x18\x19", "line"), ("PgUp/PgDn", "page"), ("Home/End", "start/end"),
            ("Esc", "back"), ("F1", "help"), ("F2", "interface")]
    hints(cv, (80 - hint_width(keys)) // 2, 23, keys, 11, 7, NAVY)
    text_window(cv, d)
    return cv


MAKERS = (menu, window, reader)
