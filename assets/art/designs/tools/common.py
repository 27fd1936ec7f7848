"""Pieces the five designs share: block-letter logos, menu labels, key hints."""

from zart import Pixels, SPACE
import letters

CREDIT = "art by the Zephyrine team"


# --- shared pieces -------------------------------------------------------------------------

def logo(font, text, gap, colour, shadow=None, shadow_dx=1, shadow_dy=1, outline=None,
         cased=False):
    """The name in block letters as a Pixels picture. colour(x, y, w, h) gives each ink pixel's
    colour; shadow and outline colours, when given, surround the ink."""
    w, h, ink = (letters.word_cased if cased else letters.word)(font, text, gap)
    pad = 1 if outline is not None else 0
    px = Pixels(w + 2 * pad + max(shadow_dx, 0), h + 2 * pad + max(shadow_dy, 0))
    if outline is not None:
        for (x, y) in ink:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    px.set(x + pad + dx, y + pad + dy, outline)
    if shadow is not None:
        for (x, y) in ink:
            px.set(x + pad + shadow_dx, y + pad + shadow_dy, shadow)
    for (x, y) in ink:
        px.set(x + pad, y + pad, colour(x, y, w, h))
    return px


def labels(cv, d):
    """The menu labels in their normal colour, as the program will write them."""
    for text, x, y in d.labels:
        cv.text(x, y, text, d.menuAttr & 15, d.menuAttr >> 4)


def gaps(d, row):
    """Columns between the labels of one menu row: list of (first, last) free columns."""
    spans = sorted((x, x + len(t) - 1) for t, x, y in d.labels if y == row)
    return [(a[1] + 1, b[0] - 1) for a, b in zip(spans, spans[1:])]


def hints(cv, x, y, items, key_fg, text_fg, bg=None, sep=2):
    """Key hints: the key in one colour, what it does in another."""
    for key, what in items:
        x = cv.text(x, y, key, key_fg, bg)
        x = cv.text(x + 1, y, what, text_fg, bg) + sep
    return x


def hint_width(items, sep=2):
    return sum(len(k) + 1 + len(w) + sep for k, w in items) - sep


MENU_KEYS = [("\x18\x19\x1b\x1a", "choose"), ("Enter", "open"), ("F1", "help"),
             ("F2", "interface"), ("F3", "font"), ("F4", "music"), ("F10", "quit")]
READER_KEYS = [("\x18\x19", "line"), ("PgUp/PgDn", "page"), ("Home/End", "ends"),
               ("Esc", "back"), ("F1", "help")]




def text_window(cv, d):
    """Clears the reader's text window to blanks in the text colour: the program draws the
    article there, all eighty columns wide."""
    cv.fill(0, d.textTop, 80, d.textRows, SPACE, d.textAttr & 15, d.textAttr >> 4)
