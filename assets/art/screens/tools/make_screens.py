#!/usr/bin/env python3
"""Draw Zephyrine's text screens and write them as XBin files next to this tools folder.

    make_screens.py [--out DIR] [--only NAME ...]

start.xb, goodbye.xb, help.xb, fonts.xb, songs.xb and interface-box.xb.  Every screen is
checked against the places the program relies on (picker rows, centred names, help texts,
sizes) before it is written, so an edit that breaks one fails here.  Standard library only.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blockfont  # noqa: E402
from zcanvas import Canvas, PixelLayer, broken_lines, is_line_glyph, read_xbin  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)

# Colour names (the program's text palette; the goodbye screen sees the adapter's default).
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DGREY, LBLUE, LGREEN, LCYAN, LRED, LMAGENTA, YELLOW, WHITE = range(8, 16)


class Rand:
    """A fixed little generator, so the screens never change unless their code does."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self, n):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.s >> 8) % n


def starfield(c, seed, density, rows=None, keep_clear=()):
    """Scatter faint stars over blank cells."""
    r = Rand(seed)
    stars = [(".", DGREY), ("\u00b7", DGREY), ("\u00b7", BLUE), ("\u2219", GREY),
             (".", LBLUE), ("\u2219", DGREY), ("+", BLUE), ("\u2219", WHITE), ("+", DGREY)]
    for y in (rows if rows is not None else range(c.h)):
        for x in range(c.w):
            if any(x0 <= x < x0 + w and y0 <= y < y0 + h for x0, y0, w, h in keep_clear):
                continue
            if c.get(x, y)[0] == 0x20 and r.next(1000) < density:
                ch, fg = stars[r.next(len(stars)) if r.next(4) else r.next(3)]
                c.put(x, y, ch, fg)


def logo_layer(word, colours, shadow=BLUE, gap=1, shadow_off=(1, 1), small=False):
    """The block-lettered word as a PixelLayer: colours[y] for pixel row y, and a shadow."""
    rows = (blockfont.small_word_mask if small else blockfont.word_mask)(word, gap)
    w = len(rows[0]) + shadow_off[0]
    h = len(rows) + shadow_off[1]
    pix = PixelLayer(w, h)
    if shadow is not None:
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch == "#":
                    pix.set(x + shadow_off[0], y + shadow_off[1], shadow)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "#":
                pix.set(x, y, colours[y])
    return pix


# ------------------------------------------------------------------------------------------
def start_screen():
    c = Canvas(80, 25)
    # White sky, light cyan, a hard horizon into magenta; descenders dip into the sunset.
    colours = [WHITE] * 7 + [GREY, LCYAN, LCYAN, LCYAN, MAGENTA, LMAGENTA, LMAGENTA, LMAGENTA,
                             MAGENTA, LRED, RED, LRED, RED]
    pix = logo_layer("Zephyrine", colours)
    x0 = 80 - pix.w - 1
    c.pixels(pix, x0, 1)
    # Wind lines trailing the lettering, from the west, each ending one cell short of it.
    lines = []
    for row, tail in ((0, 0), (2, 3), (3, 0), (5, 1), (7, 0)):
        left = min(x for x in range(pix.w) if pix.mask(x, 2 * row) or pix.mask(x, 2 * row + 1))
        lines.append((1 + row, tail, x0 + left - 1 - tail))
    streaks(c, lines)
    sunset(c, 40, 23, 16)
    tag, issue = "the electronic magazine", "Issue #1"
    x = c.ctext(13, tag + "  \u00b7  " + issue, LCYAN)
    c.put(x + len(tag) + 2, 13, None, DGREY)
    c.text(x + len(tag) + 5, 13, issue, YELLOW)
    c.ctext(24, "press any key", DGREY)
    starfield(c, 7, 22, rows=range(0, 22), keep_clear=[(18, 12, 44, 3)])
    return c


def streaks(c, lines):
    """Wind lines blowing in from the west: (row, first column, length), brightest at the head."""
    ramp = [BLUE, BLUE, LBLUE, CYAN, LCYAN, WHITE]
    for y, x, n in lines:
        for i in range(n):
            k = i * len(ramp) // n
            c.put(x + i, y, "\u2500", ramp[k])


def sunset(c, cx, horizon, radius):
    """A striped sun setting on cell row horizon (radius in half-cell pixels), over a line of
    broken sea."""
    rows = radius // 2
    top = horizon - rows
    bands = [YELLOW] * 6 + [LRED] * 4 + [LMAGENTA] * 3 + [MAGENTA] * 3
    gaps = {6, 9, 11, 13, 15}

    def inside(x, y):
        py = int((y - top) * 2)
        if py in gaps or py < 0 or py >= radius:
            return False
        dx = (x - cx) * 9 / 8
        dy = (horizon - y) * 2
        return dx * dx + dy * dy <= radius * radius

    def colour(py):
        return None if py in gaps or py >= len(bands) else bands[py]

    c.shape(inside, colour, 0, top, c.w, rows)
    sea = [(MAGENTA, radius + 3)]
    for i, (col, half) in enumerate(sea):
        r = Rand(31 + i)
        x = cx - half
        while x < cx + half:
            n = 2 + r.next(5)
            c.text(x, horizon + i, "\u2500" * min(n, cx + half - x), col)
            x += n + 1 + r.next(2)


CREDITS = ["Editor", "Writers", "Code", "Sound code", "Music", "Intro art", "Screens",
           "Fonts", "Interfaces", "Testing"]
TEAM = "the Zephyrine team"


def goodbye_screen():
    # Shown in the adapter's own colours and font, after the program's palette is gone.
    c = Canvas(80, 23)
    pix = logo_layer("Zephyrine", [WHITE] * 7 + [GREY, YELLOW, YELLOW, YELLOW, BROWN, LRED, LRED,
                                                 LRED, RED, LRED, RED, RED, RED], shadow=MAGENTA)
    c.pixels(pix, (80 - pix.w) // 2, 0)
    c.box(1, 11, 78, 8, 1, BROWN, title="Issue #1 was made by", title_fg=YELLOW)
    for i, role in enumerate(CREDITS):
        x, y = (3 if i < 5 else 41), 12 + i % 5
        c.text(x, y, role, LCYAN)
        c.text(x + len(role) + 1, y, "." * (16 - len(role)), DGREY)
        c.text(x + 18, y, TEAM, WHITE)
    c.ctext(20, "Thank you for reading.  Until the next issue, ride the west wind!", YELLOW)
    starfield(c, 11, 25, rows=range(0, 11))
    return c


HELP = [
    ("All Screens", [("Esc", "Return to previous action"),
                     ("F1", "Activate this help screen"),
                     ("F2", "Select an interface"),
                     ("F3", "Select a font"),
                     ("F4", "Select a song"),
                     ("F10", "Exit Zephyrine")]),
    ("Main Screen", [("Arrows", "Move section or article highlight"),
                     ("Enter", "Select section or article")]),
    ("Read Screen", [("Arrows", "Scroll article one line up or down"),
                     ("Page Keys", "Scroll article one page up or down"),
                     ("Home, End", "Scroll article to top or bottom")]),
]
HELP_TITLE = " ".join("Zephyrine") + "   " + " ".join("Help")
HELP_BOX_X, HELP_BOX_W, HELP_KEY_W = 12, 56, 13


def drop_shadow(c, x, y, w, h, ch="\u2591", fg=BLUE):
    for yy in range(y + 1, y + h + 1):
        c.put(x + w, yy, ch, fg, BLACK)
    for xx in range(x + 1, x + w + 1):
        c.put(xx, y + h, ch, fg, BLACK)


def fade_line(c, y, x0, x1, direction, ch="\u2500", ramp=(BLUE, BLUE, LBLUE, CYAN, LCYAN)):
    """A line from x0 to x1 (inclusive) brightening in the given direction (+1: towards x1)."""
    n = x1 - x0 + 1
    for i in range(n):
        k = i * len(ramp) // n
        c.put(x0 + i, y, ch, ramp[k if direction > 0 else len(ramp) - 1 - k])


def help_screen():
    c = Canvas(80, 25)
    c.box(0, 0, 80, 25, 2, BLUE)
    tx = c.ctext(2, HELP_TITLE, YELLOW)
    # The name shaded as the logo is: white, light cyan, light magenta.
    for i, col in enumerate([WHITE, WHITE, LCYAN, LCYAN, LCYAN, LMAGENTA, LMAGENTA, LMAGENTA,
                             LMAGENTA]):
        c.put(tx + 2 * i, 2, None, col)
    fade_line(c, 2, 3, tx - 2, +1)
    fade_line(c, 2, tx + len(HELP_TITLE) + 1, 77, -1)
    y = 4
    for title, rows in HELP:
        h = len(rows) + 2
        x = HELP_BOX_X
        c.box(x, y, HELP_BOX_W, h, 1, CYAN)
        drop_shadow(c, x, y, HELP_BOX_W, h)
        c.vline(x + HELP_KEY_W, y, h, 1, CYAN)
        c.frame_title(x + HELP_KEY_W, y, HELP_BOX_W - HELP_KEY_W, title, CYAN, WHITE)
        for i, (key, text) in enumerate(rows):
            c.text(x + 2, y + 1 + i, key, YELLOW)
            c.text(x + HELP_KEY_W + 2, y + 1 + i, text, LCYAN)
        y += h + 1
    c.frame_title(0, 24, 80, "Esc returns", BLUE, GREY)
    return c


# Where the program recolours picker rows (attribute 0x70 highlighted, 0x03 the others).
PICK_NORMAL = 0x03
FONT_NAMES = ["Sans Serif", "Antique", "Fresno", "Future", "Roman", "Large", "Script"]
FONT_ROWS = (24, 13, 32, len(FONT_NAMES))          # column, first row, width, rows
SONGS = [("Zephyr Rising", "Zephyrine team"), ("Rain on the Modem", "Zephyrine team"),
         ("Neon Circuit", "Zephyrine team"), ("Northern Drift", "Zephyrine team"),
         ("Floppy Disk Funk", "Zephyrine team")]
SONG_ROWS = (20, 11, 39, 1 + len(SONGS))
SONG_TEXT_X, SONG_COMPOSER_END = 24, 56
DESIGNS = ["Steel", "Scroll", "Ocean", "Ember", "Paper"]
DESIGN_ARTIST = "Zeph team"
IFACE_ROWS = (3, 4, 21, len(DESIGNS))              # in the box's own cells


def _sample_rows():
    """Four rows that show a font's whole character at a glance."""
    upper = "".join(chr(c) for c in range(0x41, 0x5B))
    letters = upper + "  " + upper.lower() + "  0123456789"
    text = "The quick brown fox jumps over the lazy dog?!  @#$%&*()[]{}<>+-=/|\\~^_"
    accents = bytes(range(0x80, 0xA8)).decode("cp437") + "  " + \
        bytes(range(0xE0, 0xF0)).decode("cp437") + "\u00b1\u2265\u2264\u00f7\u2248\u00b0\u221a\u00b2"
    from zcanvas import CP437_TO_UNI
    boxes = "\u2591\u2592\u2593\u2588\u2593\u2592\u2591 \u2580\u2584\u258c\u2590\u25a0  " \
            "\u255e\u2550\u256a\u2550\u2561 \u251c\u2500\u253c\u2500\u2524 " \
            "\u255f\u2500\u256b\u2500\u2562 \u2560\u2550\u256c\u2550\u2563  " + \
            "".join(CP437_TO_UNI[c] for c in range(1, 0x16))
    return [(letters, WHITE), (text, LCYAN), (accents, YELLOW), (boxes, LGREEN)]


def page_frame(c, fg=BLUE):
    c.box(0, 0, c.w, c.h, 2, fg)
    c.frame_title(0, 0, c.w, "Zephyrine", fg, LCYAN)


def hints(c, y, items):
    """Key hints on one row, keys bright and what they do dim, centred."""
    parts = []
    for key, what in items:
        parts.append((key, YELLOW))
        parts.append((" " + what, GREY))
        parts.append(("    ", GREY))
    parts.pop()
    x = (c.w - sum(len(t) for t, _ in parts)) // 2
    for t, col in parts:
        x = c.text(x, y, t, col)


def font_screen():
    c = Canvas(80, 25)
    page_frame(c)
    c.box(4, 2, 72, 6, 1, CYAN, title="Character Set", title_fg=WHITE)
    for i, (line, col) in enumerate(_sample_rows()):
        c.ctext(3 + i, line, col, x0=5, width=70)
    x, y, w, n = FONT_ROWS
    bx, by, bw, bh = x - 2, y - 3, w + 4, n + 5
    c.box(bx, by, bw, bh, 2, LCYAN)
    drop_shadow(c, bx, by, bw, bh)
    c.ctext(by + 1, "Font Selection", WHITE, x0=bx + 1, width=bw - 2)
    c.rule(bx + 1, by + 2, bw - 2, 1, LCYAN)
    for i, name in enumerate(FONT_NAMES):
        c.fill(x, y + i, w, 1, " ", PICK_NORMAL & 15, PICK_NORMAL >> 4)
        c.ctext(y + i, name, x0=x, width=w)
    hints(c, 23, [("\u2191\u2193", "try a font"), ("Enter", "keep it"), ("F1", "help")])
    return c


def song_screen():
    c = Canvas(80, 25)
    page_frame(c)
    x, y, w, n = SONG_ROWS
    bx, by, bw, bh = x - 2, y - 3, w + 4, n + 5
    c.box(bx, by, bw, bh, 2, LCYAN)
    drop_shadow(c, bx, by, bw, bh)
    c.ctext(by + 1, "Song Selection", WHITE, x0=bx + 1, width=bw - 2)
    c.rule(bx + 1, by + 2, bw - 2, 1, LCYAN)
    c.line_label(SONG_TEXT_X - 1, by + 2, "Title", LCYAN, GREY, brackets=False)
    c.line_label(SONG_COMPOSER_END - 8, by + 2, "Composer", LCYAN, GREY, brackets=False)
    rows = ["No Music"] + ["%-*s%s" % (SONG_COMPOSER_END + 1 - SONG_TEXT_X - len(who), t, who)
                           for t, who in SONGS]
    for i, line in enumerate(rows):
        c.fill(x, y + i, w, 1, " ", PICK_NORMAL & 15, PICK_NORMAL >> 4)
        c.text(SONG_TEXT_X, y + i, line)
    hints(c, 23, [("\u2191\u2193", "choose"), ("Enter", "play"), ("Esc", "keep the old one"),
                  ("F1", "help")])
    staff(c, 6, 2, 68)
    return c


def staff(c, x0, y0, w):
    """A few bars of music on a five-line staff across the head of the page: an ornament that
    keeps still as printed music does (a level meter drawn there looked as if it should move).
    Thin bar lines between the bars, the thin and thick double bar at the end."""
    x1 = x0 + w - 1
    bars = [x0 + w * k // 4 for k in (1, 2, 3)]
    for i in range(5):
        y = y0 + i
        edge = 0 if i == 0 else 2 if i == 4 else 1          # top, bottom or a middle line
        for x in range(x0, x1 + 1):
            c.put(x, y, "\u2500", BLUE)
        c.put(x0, y, "\u250c\u251c\u2514"[edge], BLUE)
        for x in bars + [x1 - 1]:
            c.put(x, y, "\u252c\u253c\u2534"[edge], BLUE)
        c.put(x1, y, "\u2556\u2562\u255c"[edge], BLUE)
    # a tune that rises and falls, one note or a beamed pair every few columns; the row is
    # the pitch (lines only, as text mode has no half rows for the spaces between them)
    tune = [4, 3, 2, 3, 1, 2, 0, 1, 2, 1, 3, 2, 4, 3, 2, 1, 0, 1, 2, 3]
    xs = [x for x in range(x0 + 3, x1 - 2, 3) if all(abs(x - b) > 1 for b in bars + [x1 - 1])]
    for k, x in enumerate(xs):
        pitch = tune[k % len(tune)]
        c.put(x, y0 + pitch, "\u266b" if k % 3 == 1 else "\u266a", WHITE if k % 4 == 0 else LCYAN)


def interface_box():
    c = Canvas(27, 11)
    c.box(0, 0, 27, 11, 2, LCYAN)
    c.ctext(2, "Interface Selection", WHITE, x0=1, width=25)
    c.rule(1, 3, 25, 1, LCYAN)
    x, y, w, n = IFACE_ROWS
    for i, name in enumerate(DESIGNS):
        c.fill(x, y + i, w, 1, " ", PICK_NORMAL & 15, PICK_NORMAL >> 4)
        c.text(x + 1, y + i, "%d. %s" % (i + 1, name))
        c.text(x + w - 1 - len(DESIGN_ARTIST), y + i, DESIGN_ARTIST)
    return c


SCREENS = {
    "start": (start_screen, (80, 25)),
    "goodbye": (goodbye_screen, (80, 23)),
    "help": (help_screen, (80, 25)),
    "fonts": (font_screen, (80, 25)),
    "songs": (song_screen, (80, 25)),
    "interface-box": (interface_box, (27, 11)),
}


# -- checks: the places the program relies on --------------------------------------------------
class CheckError(Exception):
    pass


def expect(cond, what):
    if not cond:
        raise CheckError(what)


def picker_cells_clean(c, x, y, w, n, name):
    """The cells the program recolours: characters only (no frame), attribute 0x03."""
    for i in range(n):
        for xx in range(x, x + w):
            ch, a = c.get(xx, y + i)
            expect(not is_line_glyph(ch) and ch not in (0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD,
                                                        0xDE, 0xDF),
                   "%s: frame or block glyph at (%d, %d) inside the picker rows" % (name, xx, y + i))
            expect(a == PICK_NORMAL, "%s: attribute %02X at (%d, %d), not %02X"
                   % (name, a, xx, y + i, PICK_NORMAL))


def find_text(c, s):
    return [(row.index(s), y) for y, row in ((y, c.row_text(y)) for y in range(c.h)) if s in row]


def check_common(c, name):
    w, h = SCREENS[name][1]
    expect((c.w, c.h) == (w, h), "%s: %dx%d, expected %dx%d" % (name, c.w, c.h, w, h))
    expect(all(cell[1] < 0x80 for cell in c.cells), "%s: attribute with bit 7 set" % name)
    bad = broken_lines(c)
    expect(not bad, "%s: broken frame lines: %s" % (name, bad[:5]))


def check_start(c):
    expect(find_text(c, "Issue #1"), "start: no issue number")
    blocks = sum(1 for ch, _ in c.cells if ch in (0xDB, 0xDC, 0xDF))
    expect(blocks > 300, "start: the block lettering is missing (%d block cells)" % blocks)


def check_goodbye(c):
    expect(c.row_text(22).strip() == "", "goodbye: row 22, where DOS's cursor ends up, is not blank")
    expect(all(c.get(x, 22)[1] == 0x07 for x in range(c.w)), "goodbye: row 22 not plain grey")
    for role in CREDITS:
        hits = find_text(c, role + " ")
        expect(hits, "goodbye: role %r missing" % role)
        x, y = hits[0]
        rest = c.row_text(y, x, 18 + len(TEAM))
        expect(rest.rstrip().endswith(TEAM), "goodbye: role %r is not credited to %r" % (role, TEAM))
    expect(find_text(c, "Thank you for reading."), "goodbye: no closing line")


def check_help(c):
    expect(" %s " % HELP_TITLE in c.row_text(2), "help: row 2 reads %r" % c.row_text(2))
    expect(HELP_TITLE == "Z e p h y r i n e   H e l p", "help: title spelt %r" % HELP_TITLE)
    y = 4
    for title, rows in HELP:
        h = len(rows) + 2
        top = c.row_text(y, HELP_BOX_X, HELP_BOX_W)
        expect(" %s " % title in top, "help: group %r not titled in its frame (row %d)" % (title, y))
        for i, (key, text) in enumerate(rows):
            line = c.row_text(y + 1 + i, HELP_BOX_X, HELP_BOX_W)
            expect(line[2:2 + len(key)] == key and line[HELP_KEY_W + 2:].rstrip()[:-1].rstrip()
                   == text, "help: %r row %d reads %r" % (title, y + 1 + i, line))
        y += h + 1
    expect([t for t, _ in HELP] == ["All Screens", "Main Screen", "Read Screen"], "help: groups")


def check_fonts(c):
    x, y, w, n = FONT_ROWS
    expect((x, y, w, n) == (24, 13, 32, 7), "fonts: picker rows moved")
    expect(FONT_NAMES == ["Sans Serif", "Antique", "Fresno", "Future", "Roman", "Large",
                          "Script"], "fonts: names or their order changed")
    picker_cells_clean(c, x, y, w, n, "fonts")
    for i, name in enumerate(FONT_NAMES):
        pad = (w - len(name)) // 2
        want = " " * pad + name + " " * (w - pad - len(name))
        expect(c.row_text(y + i, x, w) == want, "fonts: row %d reads %r, not the centred %r"
               % (y + i, c.row_text(y + i, x, w), name))
    expect(find_text(c, "Font Selection"), "fonts: box title missing")
    sample = "".join(c.row_text(r) for r in range(3, 7))
    for group in ("ABCXYZ", "abcxyz", "0123456789", "\u00e9\u00e2\u00e4", "\u2591\u2592\u2593\u2588",
                  "\u2550\u256c\u2550", "\u2500\u253c\u2500"):
        expect(all(g in sample for g in group), "fonts: sample rows lack %r" % group)


def check_songs(c):
    x, y, w, n = SONG_ROWS
    expect((x, y, w, n) == (20, 11, 39, 6), "songs: picker rows moved")
    picker_cells_clean(c, x, y, w, n, "songs")
    expect(c.row_text(y, x, w).strip() == "No Music" and c.row_text(y, SONG_TEXT_X, 8) ==
           "No Music", "songs: row 11 does not read No Music from column 24")
    titles = ["Zephyr Rising", "Rain on the Modem", "Neon Circuit", "Northern Drift",
              "Floppy Disk Funk"]
    expect([t for t, _ in SONGS] == titles, "songs: titles or their order changed")
    for i, (title, who) in enumerate(SONGS):
        row = c.row_text(y + 1 + i, x, w)
        expect(row[:SONG_TEXT_X - x].strip() == "" and row[SONG_TEXT_X - x:].startswith(title),
               "songs: row %d does not start %r at column 24: %r" % (y + 1 + i, title, row))
        expect(row.rstrip().endswith(who), "songs: row %d has no composer" % (y + 1 + i))
    expect(find_text(c, "Song Selection"), "songs: box title missing")


def check_interface_box(c):
    x, y, w, n = IFACE_ROWS
    expect((x, y, w, n) == (3, 4, 21, 5), "interface box: picker rows moved")
    picker_cells_clean(c, x, y, w, n, "interface box")
    expect(c.row_text(2, 1, 25).strip() == "Interface Selection", "interface box: title not on row 2")
    expect(all(is_line_glyph(c.get(xx, 3)[0]) for xx in range(c.w)), "interface box: row 3 rule")
    for (cx, cy) in ((0, 0), (26, 0), (0, 10), (26, 10)):
        expect(is_line_glyph(c.get(cx, cy)[0]), "interface box: corner (%d, %d)" % (cx, cy))
    for i, name in enumerate(DESIGNS):
        row = c.row_text(y + i, x, w)
        expect(row.strip().startswith("%d. %s" % (i + 1, name)) and row.rstrip().endswith(
            DESIGN_ARTIST), "interface box: row %d reads %r" % (y + i, row))


CHECKS = {"start": check_start, "goodbye": check_goodbye, "help": check_help,
          "fonts": check_fonts, "songs": check_songs, "interface-box": check_interface_box}


def build(name):
    c = SCREENS[name][0]()
    check_common(c, name)
    CHECKS[name](c)
    return c


def main(argv=None):
    ap = argparse.ArgumentParser(description="Draw (or, with --check, verify) the text screens.")
    ap.add_argument("--out", default=OUT)
    ap.add_argument("--only", nargs="*", choices=sorted(SCREENS))
    ap.add_argument("--check", action="store_true",
                    help="write nothing; fail unless the files in --out are what the code draws")
    args = ap.parse_args(argv)
    stale = []
    for name in SCREENS:
        if args.only and name not in args.only:
            continue
        try:
            c = build(name)
        except CheckError as e:
            sys.exit("check failed: %s" % e)
        path = os.path.join(args.out, name + ".xb")
        data = c.xbin()
        read_xbin(data)
        if args.check:
            with open(path, "rb") as f:
                if f.read() != data:
                    stale.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
            print("wrote %s (%dx%d)" % (path, c.w, c.h))
    if stale:
        sys.exit("out of date: %s" % ", ".join(stale))


if __name__ == "__main__":
    main()
