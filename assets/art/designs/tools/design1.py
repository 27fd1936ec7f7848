"""Design 1, "Parchment": paper banners between wooden rods, a hanging scroll with the name in
ink behind a gilded initial and a wax seal, and a list that unrolls from its rod."""

from zart import Canvas, Pixels, SPACE, MEDIUM, DARK, FULL, LOWER, UPPER, LEFT, RIGHT
import letters
from common import text_window, CREDIT, logo, labels, gaps, hints, hint_width, MENU_KEYS
from layout import SCROLL_WIDTH

PAPER = 7
INK = 1
WOOD, BRASS, GOLD = 4, 6, 14


def banner(cv, row, x0, x1):
    """A strip of paper on a label row, its edges half a cell above and below, curling under at
    the ends into a rod."""
    cv.hline(x0, row - 1, x1 - x0 + 1, LOWER, PAPER, 0)
    cv.hline(x0, row, x1 - x0 + 1, SPACE, 0, PAPER)
    cv.hline(x0, row + 1, x1 - x0 + 1, UPPER, PAPER, 0)
    # shadow of the paper's lower edge, a little to the right
    for x in range(x0 + 1, x1 + 1):
        cv.put(x, row + 1, UPPER, PAPER, 0)
    for x in (x0, x1):
        cv.put(x, row, MEDIUM, 8, PAPER)
    vrod(cv, x0 - 2, row - 1, 3)
    vrod(cv, x1 + 1, row - 1, 3)


def vrod(cv, x, y, h):
    """A mahogany rod standing upright, two cells wide, with brass knobs at both ends."""
    for j in range(y, y + h):
        cv.put(x, j, MEDIUM, BRASS, WOOD)
        cv.put(x + 1, j, DARK, WOOD, 0)
    cv.put(x, y, LOWER, GOLD, 0)
    cv.put(x + 1, y, LOWER, BRASS, 0)
    cv.put(x, y + h - 1, UPPER, GOLD, 0)
    cv.put(x + 1, y + h - 1, UPPER, BRASS, 0)


def hrod(cv, y, x0, x1):
    """A mahogany rod lying across, lit from above, with brass knobs at the ends."""
    cv.hline(x0 + 2, y, x1 - x0 - 3, UPPER, BRASS, WOOD)
    for x in range(x0 + 6, x1 - 4, 12):
        cv.put(x, y, UPPER, GOLD, WOOD)        # a glint
    cv.put(x0, y, RIGHT, GOLD, 0)
    cv.put(x0 + 1, y, FULL, BRASS, 0)
    cv.put(x1 - 1, y, FULL, BRASS, 0)
    cv.put(x1, y, LEFT, GOLD, 0)


GILT = [14, 14, 15, 15, 14, 14, 6, 14, 14, 6, 6]


def corner(cv, x, y, fx, fy):
    """A filigree corner: the frame's lines end in a curl and a brass stud."""
    cv.put(x, y, '☼', GOLD, 0)
    cv.put(x + fx, y, 0xC4, BRASS, 0)
    cv.put(x, y + fy, 0xB3, BRASS, 0)
    cv.put(x + fx, y + fy, 0xD9 if (fx, fy) == (-1, -1) else 0xC0 if (fx, fy) == (1, -1)
           else 0xBF if (fx, fy) == (-1, 1) else 0xDA, WOOD, 0)


CANDLE = ["..E..",
          "..E..",
          ".EFE.",
          ".EFE.",
          ".CEC.",
          "..4..",
          ".FF7.",
          ".FF7.",
          ".FF7.",
          ".FF7.",
          "6EEE6",
          "66666",
          ".666.",
          "EE66E"]


def candle(cv, x, y):
    """A lit candle in a brass stick, 5 x 7 cells."""
    px = Pixels(5, len(CANDLE))
    for j, r in enumerate(CANDLE):
        for i, c in enumerate(r):
            if c != '.':
                px.set(i, j, int(c, 16))
    px.render(cv, x, y, under=0)


def menu(d):
    cv = Canvas(80, 25)
    for row in (1, 23):
        banner(cv, row, 3, 76)
        for a, b in gaps(d, row):
            cv.put((a + b) // 2, row, '♦', WOOD, PAPER)
    labels(cv, d)

    # a gilt frame on the dark wall
    x0, y0, x1, y1 = 2, 4, 77, 20
    cv.box(x0, y0, x1 - x0 + 1, y1 - y0 + 1, 'dh', BRASS, 0)
    for x, y, fx, fy in ((x0, y0, 1, 1), (x1, y0, -1, 1), (x0, y1, 1, -1), (x1, y1, -1, -1)):
        cv.put(x, y, '☼', GOLD, 0)
    for x in (x0, x1):
        cv.put(x, (y0 + y1) // 2, '♦', GOLD, 0)
    for y in (y0, y1):
        cv.put((x0 + x1) // 2, y, '♦', GOLD, 0)

    # the name in gold leaf with a deep red shadow
    px = logo(letters.BOOK, "Zephyrine", 2, lambda x, y, w, h: GILT[y], shadow=WOOD,
              cased=True)
    lx = (80 - px.w) // 2
    px.render(cv, lx, 6)
    rule = "───════════ ♦ ════════════───"
    rx = (80 - len(rule)) // 2
    cv.text(rx, 13, rule, BRASS, 0)
    cv.put(rx + len(rule) // 2, 13, '♦', 12, 0)
    tag = "the electronic magazine"
    cv.text((80 - len(tag)) // 2, 15, tag, 7, 0)
    candle(cv, 7, 13)
    candle(cv, 68, 13)
    for x in (rx, rx + len(rule) - 1):
        cv.put(x, 13, 0xC4, WOOD, 0)

    hints(cv, (80 - hint_width(MENU_KEYS)) // 2, 21, MENU_KEYS, GOLD, 8)
    cv.ctext(y1, " " + CREDIT + " ", 8, 0)
    return cv


def window(d):
    W, H, E = d.windowWidth, d.windowHeight, d.slideEdge
    cv = Canvas(W, H)
    # paper between two rods
    cv.fill(E, 1, W - 2 * E, H - 2, SPACE, 0, PAPER)
    cv.hline(E, 0, W - 2 * E, LOWER, PAPER, 0)
    cv.hline(E, H - 1, W - 2 * E, UPPER, PAPER, 0)
    # the paper is darker where it turns onto the rods
    for y in range(1, H - 1):
        cv.put(E, y, MEDIUM, 8, PAPER) if y not in (d.listTitleY,) else None
        cv.put(W - E - 1, y, MEDIUM, 8, PAPER)
    for x, y0 in ((0, 0), (W - E, 0)):
        # a rod: gilt knob, lit wood, shadow side
        for y in range(H):
            cv.put(x, y, MEDIUM, GOLD, WOOD)
            cv.put(x + 1, y, SPACE, 0, WOOD)
            cv.put(x + 2, y, DARK, WOOD, 0)
        cv.put(x, 0, LOWER, GOLD, 0)
        cv.put(x + 1, 0, LOWER, 15, 0)
        cv.put(x + 2, 0, LOWER, WOOD, 0)
        cv.put(x, H - 1, UPPER, GOLD, 0)
        cv.put(x + 1, H - 1, UPPER, GOLD, 0)
        cv.put(x + 2, H - 1, UPPER, WOOD, 0)
    # the title and a ruled line under it
    cv.text(d.listTitleX + 23, d.listTitleY, "", 8, PAPER)
    rule_y = d.listTitleY + 1
    cv.hline(d.listTitleX, rule_y, W - d.listTitleX - E - 3, 0xC4, 8, PAPER)
    cv.put(W - E - 3, d.listTitleY, '♦', WOOD, PAPER)
    cv.text(d.listX, H - 2, "Enter read · Esc roll up", 8, PAPER)
    # a small wax seal in the lower corner
    px = Pixels(6, 4)
    for j, r in enumerate([".4444.", "4CC4C4", "4C4CC4", ".4444."]):
        for i, c in enumerate(r):
            if c != '.':
                px.set(i, j, int(c, 16))
    px.render(cv, W - E - 8, H - 3)
    return cv


def deckle(cv, y, x0, x1, lower):
    """The edge of the paper, half a cell."""
    for x in range(x0, x1 + 1):
        cv.put(x, y, LOWER if lower else UPPER, PAPER, 0)


def reader(d):
    cv = Canvas(80, 25)
    # the head of the scroll: its rod, then the paper with the title written on it
    hrod(cv, 0, 0, 79)
    cv.fill(0, 1, 80, 2, SPACE, 0, PAPER)
    deckle(cv, 3, 0, 79, lower=False)
    # the labels' capitals in red, as scribes rubricated an initial: a mark of its own beside
    # the word (a pilcrow in the margin) read as a stray character glued to it
    for label, x, y in (("Title", d.titleX - 6, d.titleY), ("By", d.authorX - 3, d.authorY)):
        cv.put(x, y, label[0], 12, PAPER)
        cv.text(x + 1, y, label[1:], 8, PAPER)
    cv.text(49, 1, "~ Zephyrine ~", INK, PAPER)
    cv.text(51, 2, "the reader", 8, PAPER)
    # the gauge in a brass-bound window
    bx = d.scrollBarX - 1
    cv.fill(bx, d.scrollBarY - 1, SCROLL_WIDTH + 2, 3, SPACE, 0, PAPER)
    cv.box(bx, d.scrollBarY - 1, SCROLL_WIDTH + 2, 3, 'single', BRASS, PAPER)
    cv.fill(d.scrollBarX, d.scrollBarY, SCROLL_WIDTH, 1, SPACE, 9, INK)

    # the foot of the scroll, with the keys written on it
    deckle(cv, 22, 0, 79, lower=True)
    cv.fill(0, 23, 80, 1, SPACE, 0, PAPER)
    hrod(cv, 24, 0, 79)
    keys = [("\x18\x19", "line"), ("PgUp/PgDn", "page"), ("Home/End", "start/end"),
            ("Esc", "back"), ("F1", "help"), ("F2", "interface")]
    hints(cv, (80 - hint_width(keys)) // 2, 23, keys, INK, 8, PAPER)
    text_window(cv, d)
    return cv


MAKERS = (menu, window, reader)
