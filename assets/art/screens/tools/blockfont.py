"""Zephyrine's block lettering, drawn for half-block pixels (a cell is two pixels high).

Each glyph is 20 pixel rows: ascenders from row 0, the x-height from row 5 to row 14, the
baseline under row 14, descenders to row 19.  Strokes are two pixels thick each way, which on
the 9x16-dot cells of the text mode gives upright stems of 18 dots and bars of 16.
"""

HEIGHT = 20
X_TOP, BASE = 5, 15

_G = {}


def _glyph(ch, top, rows):
    w = max(len(r) for r in rows)
    full = [""] * top + list(rows)
    full += [""] * (HEIGHT - len(full))
    _G[ch] = [r.ljust(w) for r in full]


_glyph("Z", 0, [
    "#########",
    "#########",
    "      ###",
    "     ### ",
    "     ### ",
    "    ###  ",
    "    ###  ",
    "   ###   ",
    "  ###    ",
    "  ###    ",
    " ###     ",
    " ###     ",
    "###      ",
    "#########",
    "#########",
])
_glyph("e", X_TOP, [
    " ##### ",
    "#######",
    "##   ##",
    "##   ##",
    "#######",
    "###### ",
    "##     ",
    "##     ",
    "#######",
    " ######",
])
_glyph("p", X_TOP, [
    "###### ",
    "#######",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "#######",
    "###### ",
    "##     ",
    "##     ",
    "##     ",
    "##     ",
    "##     ",
])
_glyph("h", 0, [
    "##     ",
    "##     ",
    "##     ",
    "##     ",
    "##     ",
    "###### ",
    "#######",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
])
_glyph("y", X_TOP, [
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "#######",
    " ######",
    "     ##",
    "     ##",
    "     ##",
    "#######",
    "###### ",
])
_glyph("r", X_TOP, [
    "##### ",
    "######",
    "##    ",
    "##    ",
    "##    ",
    "##    ",
    "##    ",
    "##    ",
    "##    ",
    "##    ",
])
_glyph("i", 1, [
    "##",
    "##",
    "  ",
    "  ",
    "##",
    "##",
    "##",
    "##",
    "##",
    "##",
    "##",
    "##",
    "##",
    "##",
])
_glyph("n", X_TOP, [
    "###### ",
    "#######",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
    "##   ##",
])


def glyph(ch):
    return _G[ch]


def word_mask(word, gap=1):
    """The pixels of a word as a list of HEIGHT strings."""
    rows = [""] * HEIGHT
    for i, ch in enumerate(word):
        g = _G[ch]
        for y in range(HEIGHT):
            rows[y] += (" " * gap if i else "") + g[y]
    return rows


# A smaller lettering with one-pixel strokes: 9 pixel rows, the x-height from row 2 to row 6.
SMALL_HEIGHT = 9
_S = {}


def _small(ch, top, rows):
    w = max(len(r) for r in rows)
    full = [""] * top + list(rows)
    full += [""] * (SMALL_HEIGHT - len(full))
    _S[ch] = [r.ljust(w) for r in full]


_small("Z", 0, ["#####", "   ##", "   # ", "  #  ", " #   ", "##   ", "#####"])
_small("e", 2, ["####", "#  #", "####", "#   ", "####"])
_small("p", 2, ["####", "#  #", "#  #", "#  #", "####", "#   ", "#   "])
_small("h", 0, ["#   ", "#   ", "####", "#  #", "#  #", "#  #", "#  #"])
_small("y", 2, ["#  #", "#  #", "#  #", "#  #", "####", "   #", "####"])
_small("r", 2, ["###", "#  ", "#  ", "#  ", "#  "])
_small("i", 0, ["#", " ", "#", "#", "#", "#", "#"])
_small("n", 2, ["####", "#  #", "#  #", "#  #", "#  #"])


def small_word_mask(word, gap=1):
    rows = [""] * SMALL_HEIGHT
    for i, ch in enumerate(word):
        g = _S[ch]
        for y in range(SMALL_HEIGHT):
            rows[y] += (" " * gap if i else "") + g[y]
    return rows
