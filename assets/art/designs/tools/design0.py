"""Design 0, "Chrome and ice": steel-grey bars, chrome block letters with a dark horizon
line, a frozen mountain range, and a list window that unrolls from a chrome cylinder."""

from zart import Canvas, SPACE, LIGHT, MEDIUM, DARK, FULL, LOWER, UPPER, LEFT, RIGHT, stretch
import letters
from common import text_window, CREDIT, logo, labels, gaps, hints, hint_width, MENU_KEYS
from layout import SCROLL_WIDTH

# Chrome: sky above the horizon line, ground below. The logo's outline shifts it a pixel, so
# the pairs sharing a cell are rows 1-2, 3-4, ...; no pair is two bright colours.
CHROME = {0: 15, 1: 15, 2: 7, 3: 11, 4: 3, 5: 1, 6: 9, 7: 3, 8: 11, 9: 15}


def chrome_bar(cv, row):
    """A raised grey bar around a label row, lit from above."""
    cv.hline(1, row - 1, 78, LOWER, 15, 0)
    cv.hline(1, row, 78, SPACE, 0, 7)
    cv.hline(1, row + 1, 78, UPPER, 8, 0)
    # bevelled end caps
    for x, ch in ((0, RIGHT), (79, LEFT)):
        cv.put(x, row - 1, LOWER, 7, 0)
        cv.put(x, row, ch, 8, 0)
        cv.put(x, row + 1, UPPER, 8, 0)


def glow_line(cv, y, x0, x1, glyph, colours):
    """A line that brightens towards its middle: colours run from the ends inwards."""
    n = x1 - x0 + 1
    half = stretch(colours, (n + 1) // 2)
    row = half + list(reversed(half[:n // 2]))
    for i, c in enumerate(row):
        cv.put(x0 + i, y, glyph, c, 0)


def mountains(cv, top, rows, peaks, x0=0, x1=80):
    """A frozen range: the skyline in half blocks, the slopes filled with shade glyphs, a lit
    face left of each ridge line and a face in shadow right of it, snow on the heights."""
    H = rows * 2
    snowline = H - 2 * rows + 3           # pixels from the top still under snow

    def height(x):
        best, shade = 0.0, False
        for p, h, slope in peaks:
            v = h - abs(x - p) / slope
            if v > best:
                best, shade = v, x > p
        return int(round(best)), shade

    # body colours by height above the valley floor (a cell row each), lit and shadowed face
    lit = [(DARK, 11, 7), (DARK, 11, 3), (MEDIUM, 11, 3), (SPACE, 0, 3), (MEDIUM, 3, 1),
           (MEDIUM, 1, 0)]
    dark = [(MEDIUM, 7, 1), (MEDIUM, 9, 1), (LIGHT, 9, 1), (SPACE, 0, 1), (DARK, 1, 0),
            (MEDIUM, 1, 0)]
    if rows < len(lit):                     # a lower range keeps the top and the foot
        pick = [round(i * (len(lit) - 1) / (rows - 1)) for i in range(rows)]
        lit = [lit[i] for i in pick]
        dark = [dark[i] for i in pick]
    for x in range(x0, x1):
        h, shade = height(x)
        if h <= 0:
            continue
        sky = H - h                         # first mountain pixel
        cy = sky // 2
        ramp_ = dark if shade else lit
        for r in range(cy, rows):
            y = top + r
            ch, f, b = ramp_[r]
            if r == cy:
                # a cap of snow along the skyline
                col = 15 if not shade else 7
                if sky % 2 == 1:
                    cv.put(x, y, LOWER, col, 0)
                else:
                    cv.put(x, y, UPPER, col, b)
            else:
                cv.put(x, y, ch, f, b)


def lake(cv, y):
    """A frozen lake under the range: dark ice with streaks of reflected light."""
    for x in range(80):
        cv.put(x, y, LIGHT, 1, 0)
    for x0, n, c in [(3, 5, 3), (14, 3, 9), (24, 7, 11), (37, 4, 3), (45, 3, 9), (53, 6, 11),
                     (64, 3, 9), (71, 6, 3)]:
        for i in range(n):
            cv.put(x0 + i, y, 0xC4, c if 0 < i < n - 1 else 9, 0)


def menu(d):
    cv = Canvas(80, 25)
    chrome_bar(cv, 1)
    chrome_bar(cv, 23)
    for row in (1, 23):
        for a, b in gaps(d, row):
            cv.put((a + b) // 2, row, 0xF9, 8, 7)
    labels(cv, d)

    # chrome letters outlined in dark blue, with a faint reflection below
    px = logo(letters.NARROW, "ZEPHYRINE", 3, lambda x, y, w, h: CHROME[y], outline=1,
              shadow_dx=0, shadow_dy=0)
    lx, ly = (80 - px.w) // 2, 3
    px.h += px.h % 2
    px.render(cv, lx, ly)
    w, h, ink = letters.word(letters.NARROW, "ZEPHYRINE", 3)
    ry = ly + 6
    for x in range(w):
        if (x, 9) in ink or (x, 8) in ink:
            cv.put(lx + 1 + x, ry, LIGHT, 9, 0)

    # the tagline between two lines fading into the dark
    tag = "the electronic magazine"
    ty = 11
    tx = (80 - len(tag)) // 2
    cols = [3, 11, 15, 11, 3]
    for i, c in enumerate(tag):
        k = round(i * (len(cols) - 1) / (len(tag) - 1))
        cv.put(tx + i, ty, c, cols[k], 0)
    for i, c in enumerate(stretch([1, 1, 9, 9, 3, 11], tx - 5)):
        cv.put(3 + i, ty, 0xC4, c, 0)
        cv.put(79 - 3 - i, ty, 0xC4, c, 0)
    cv.put(tx - 2, ty, 0xFE, 11, 0)
    cv.put(tx + len(tag) + 1, ty, 0xFE, 11, 0)

    # a few stars over the peaks
    for x, y, ch, fg in [(6, 13, 0xFA, 9), (15, 14, '+', 1), (27, 13, 0xF9, 3),
                         (35, 15, 0xFA, 1), (44, 13, '*', 9), (58, 14, 0xFA, 3),
                         (66, 13, '+', 9), (74, 14, 0xF9, 1)]:
        cv.put(x, y, ch, fg, 0)

    lake(cv, 20)
    mountains(cv, 14, 6, [(-4, 9, 1.1), (9, 11, 1.3), (22, 8, 1.2), (35, 12, 1.6),
                          (47, 9, 1.3), (60, 13, 1.4), (72, 9, 1.2), (83, 11, 1.1)])
    hx = (80 - hint_width(MENU_KEYS)) // 2
    cv.hline(0, 21, 80, SPACE, 7, 0)
    hints(cv, hx, 21, MENU_KEYS, 11, 7)
    return cv


def window(d):
    W, H, E = d.windowWidth, d.windowHeight, d.slideEdge
    cv = Canvas(W, H)
    # the sheet: frosted glass with clear black panes for the title and the rows
    cv.fill(E, 1, W - E - 1, H - 2, LIGHT, 1, 0)
    cv.fill(d.listTitleX - 4, d.listTitleY, 22 + 6, 1, SPACE, 7, 0)
    cv.fill(d.listX - 1, d.listY - 1, 42, d.listRows + 1, SPACE, 7, 0)
    cv.hline(d.listX - 1, d.listY - 1, 42, 0xC4, 1, 0)
    cv.text(d.listTitleX - 3, d.listTitleY, "\x10", 11, 0)
    # edges: light off the roll fading along the top and bottom, a chrome bar leading
    for i, c in enumerate(stretch([15, 11, 11, 3, 3, 9, 9, 1, 1, 1], W - E - 1)):
        cv.put(E + i, 0, 0xCD, c, 0)
    for i, c in enumerate(stretch([11, 3, 9, 9, 1, 1, 1, 1, 1], W - E - 1)):
        cv.put(E + i, H - 1, 0xCD, c, 0)
    # the rolled edge the sheet comes off: a cylinder lit from the left
    for y in range(H):
        cv.put(0, y, MEDIUM, 11, 3)
        cv.put(1, y, FULL, 15, 0)
        cv.put(2, y, DARK, 3, 1)
        cv.put(W - 1, y, MEDIUM, 11, 1)
    for x, f in ((0, 3), (1, 15), (2, 3)):
        cv.put(x, 0, LOWER, f, 0)
        cv.put(x, H - 1, UPPER, f, 0)
    cv.put(W - 1, 0, LOWER, 11, 0)
    cv.put(W - 1, H - 1, UPPER, 3, 0)
    # the name written down the right-hand margin, fading into the dark
    nx = d.listX + 40 + 3
    for i, c in enumerate("ZEPHYRINE"):
        cv.put(nx, d.listY + 1 + i, c, [15, 11, 11, 3, 3, 9, 9, 1, 1][i], 0)
    cv.put(nx, d.listY, SPACE, 7, 0)
    cv.put(nx, d.listY + 10, SPACE, 7, 0)
    cv.text(W - 24, H - 1, " Enter read · Esc close ", 7, 0)
    return cv


def small_chrome_logo(cv, x, y):
    """The name in small chrome capitals, three cell rows tall."""
    shades = {0: 15, 1: 7, 2: 11, 3: 3, 4: 9}
    px = logo(letters.SMALL, "ZEPHYRINE", 1, lambda x_, y_, w, h: shades[y_],
              shadow_dx=0, shadow_dy=1)     # a pixel of room on top
    px.p.insert(0, px.p.pop())
    px.render(cv, x, y, under=0)
    return px.w


def reader(d):
    cv = Canvas(80, 25)
    # header: the same raised bar as the menu's
    chrome_bar(cv, 1)
    cv.text(3, 1, "Z E P H Y R I N E", 1, 7)
    cv.text(21, 1, "│", 8, 7)
    cv.text(23, 1, "reader", 8, 7)
    tag = "the electronic magazine"
    cv.text(77 - len(tag), 1, tag, 8, 7)

    cv.text(d.titleX - 7, d.titleY, "Title:", 11, 0)
    cv.text(d.authorX - 8, d.authorY, "Author:", 3, 0)
    # the gauge between chrome end caps, a scale under it
    cv.fill(d.scrollBarX, d.scrollBarY, SCROLL_WIDTH, 1, SPACE, 9, 1)
    cv.put(d.scrollBarX - 1, d.scrollBarY, RIGHT, 15, 0)
    cv.put(d.scrollBarX - 2, d.scrollBarY, RIGHT, 3, 0)
    cv.put(d.scrollBarX + SCROLL_WIDTH, d.scrollBarY, LEFT, 3, 0)
    cv.put(d.scrollBarX + SCROLL_WIDTH + 1, d.scrollBarY, LEFT, 1, 0)
    cv.text(d.scrollBarX, d.scrollBarY + 1, "0%    50%   100%", 8, 0)

    keys = [("\x18\x19", "line"), ("PgUp/PgDn", "page"), ("Home/End", "start/end"),
            ("Esc", "back"), ("F1", "help"), ("F10", "quit")]
    hints(cv, (80 - hint_width(keys)) // 2, 6, keys, 11, 7)
    glow_line(cv, 7, 0, 79, 0xC4, [1, 1, 9, 9, 3, 11, 15])

    # footer: the name in small chrome capitals, the other keys and the credit beside it
    small_chrome_logo(cv, 3, 22)
    more = [("F2", "interface"), ("F3", "font"), ("F4", "music")]
    hints(cv, 77 - hint_width(more), 23, more, 3, 8)
    cv.text(77 - len(CREDIT), 24, CREDIT, 8, 0)
    text_window(cv, d)
    return cv


MAKERS = (menu, window, reader)
