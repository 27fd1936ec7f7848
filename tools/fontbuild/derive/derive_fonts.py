#!/usr/bin/env python3
"""Regenerate Zephyrine's eight screen fonts from fonts in Debian packages.

    apt-get install -y xfonts-terminus xfonts-efont-unicode console-cyrillic fonts-spleen
    python3 tools/fontbuild/derive/derive_fonts.py            # all fonts
    python3 tools/fontbuild/derive/derive_fonts.py antique    # just one

Writes platform/rom/adapter-font-8x16.txt and assets/fonts/N-name.txt.
Run by hand only; the build reads the .txt files and never needs these
packages. Any hand-tuning done later in the .txt files is lost if a font is
regenerated, so fold lasting changes into the OVERRIDES of its recipe here.

Every recipe ends in fontlib.finish(), which blanks 00h/20h/FFh, makes the
block glyphs DBh-DFh exact and checks that the line glyphs reach their cell
edges; the seven screen fonts first take the shared shades (tiling in 9-dot
cells) and the adapter font's line glyphs B3h-DAh, so frames join alike in
every font.
"""

from __future__ import annotations

import argparse
import functools
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from fontlib import (  # noqa: E402
    BLANK, CP437, add_accent, add_below, add_serifs, add_spurs, bbox, box_problems, by_cp437,
    crop, cut_row, embolden, embolden_up, enforce_fixed, enforce_screen_cells, from_art, mirror,
    read_pcf, read_psf_unicode, remap_rows, rotate180, shift, slant,
    square_corners, without_dot, write_font,
)

ROOT = Path(__file__).resolve().parents[3]
X11 = Path("/usr/share/fonts/X11/misc")
TERMINUS = X11 / "ter-u16n_unicode.pcf.gz"
TERMINUS_BOLD = X11 / "ter-u16b_unicode.pcf.gz"
EFONT = X11 / "h16.pcf.gz"
SPLEEN = X11 / "spleen-8x16.pcf.gz"
ANTIQUE = Path("/usr/share/console-cyrillic/alt-antiq-8x16.psf")
SARGE = Path("/usr/share/console-cyrillic/sarge-16.psf")

# Code ranges by role.
BOX = range(0xB0, 0xE0)              # shades, lines and blocks
LETTERLIKE = [c for c in range(256) if 0x21 <= c <= 0x7E or 0x80 <= c <= 0xAF or 0xE0 <= c <= 0xFE]


def u(ch: str) -> int:
    return ord(ch)


def load(path: Path) -> dict[int, list[int]]:
    if path.name.endswith(".psf"):
        return read_psf_unicode(path)
    return read_pcf(path)


def complete(path: Path) -> list[list[int]]:
    glyphs, missing = by_cp437(load(path))
    missing = [c for c in missing if c != 0x00]
    if missing:
        raise SystemExit(f"{path}: no glyph for CP437 " + " ".join(f"{c:02X}h" for c in missing))
    glyphs[0] = list(BLANK)
    return glyphs


def finish(font: list[list[int]], name: str) -> list[list[int]]:
    enforce_fixed(font)
    problems = box_problems(font)
    if problems:
        raise SystemExit(f"{name}: line glyphs do not join up:\n  " + "\n  ".join(problems))
    return font


def finish_screen(font: list[list[int]], name: str) -> list[list[int]]:
    """finish() for the seven screen fonts: shades and line glyphs shared."""
    enforce_screen_cells(font, adapter())
    return finish(font, name)


def apply_overrides(font: list[list[int]], overrides: dict[int, str]) -> None:
    for code, art in overrides.items():
        font[code] = from_art(art)


# ---------------------------------------------------------------------------
# Accented letters and other CP437 extras built from a font's own glyphs
# ---------------------------------------------------------------------------

# CP437 code -> (base letter, accent)
ACCENTED = {
    0x81: ("u", "diaeresis"), 0x82: ("e", "acute"), 0x83: ("a", "circumflex"),
    0x84: ("a", "diaeresis"), 0x85: ("a", "grave"), 0x86: ("a", "ring"),
    0x88: ("e", "circumflex"), 0x89: ("e", "diaeresis"), 0x8A: ("e", "grave"),
    0x8B: ("ı", "diaeresis"), 0x8C: ("ı", "circumflex"), 0x8D: ("ı", "grave"),
    0x8E: ("A", "diaeresis"), 0x8F: ("A", "ring"), 0x90: ("E", "acute"),
    0x93: ("o", "circumflex"), 0x94: ("o", "diaeresis"), 0x95: ("o", "grave"),
    0x96: ("u", "circumflex"), 0x97: ("u", "grave"), 0x98: ("y", "diaeresis"),
    0x99: ("O", "diaeresis"), 0x9A: ("U", "diaeresis"), 0xA0: ("a", "acute"),
    0xA1: ("ı", "acute"), 0xA2: ("o", "acute"), 0xA3: ("u", "acute"),
    0xA4: ("n", "tilde"), 0xA5: ("N", "tilde"),
}


def stamps(**arts: str) -> dict[str, list[int]]:
    return {name: crop(from_art(art)) for name, art in arts.items()}


# Accents drawn for fonts with one-pixel strokes.
THIN_ACCENTS = stamps(
    grave="#.......\n.#......",
    acute=".#......\n#.......",
    circumflex=".#......\n#.#.....",
    tilde=".#.#....\n#.#.....",
    diaeresis="#..#....",
    ring=".#......\n#.#.....\n.#......",
    cedilla="..#.....\n...#....\n.##.....",
)

# Accents drawn for fonts with two-pixel stems.
BOLD_ACCENTS = stamps(
    grave=".##.....\n..##....",
    acute="...##...\n..##....",
    circumflex="..##....\n.#..#...",
    tilde=".##..#..\n#..##...",
    diaeresis="##.##...",
    ring=".##.....\n#..#....\n.##.....",
    cedilla="..##....\n...##...\n.###....",
)


class Composer:
    """Builds CP437 glyphs a source lacks out of the glyphs it has.

    `own` maps unicode -> glyph for the source font; `fallback` is a
    complete CP437 font, already moved to the same baseline, used for what
    cannot be built.
    """

    def __init__(self, own: dict[int, list[int]], fallback: list[list[int]], accents: dict[str, list[int]],
                 baseline: int, x_top: int):
        self.own = own
        self.fallback = fallback
        self.accents = accents
        self.baseline = baseline
        self.x_top = x_top

    def g(self, ch: str) -> list[int]:
        if ch == "ı":
            return without_dot(self.own[u("i")], self.x_top)
        return list(self.own[u(ch)])

    def accented(self, code: int) -> list[int]:
        base, accent = ACCENTED[code]
        glyph = self.g(base)
        stamp = self.accents[accent]
        capital = base.isupper()
        # A capital ring sits right on the apex of the A.
        gap = 0 if capital and accent == "ring" else 1
        return add_accent(glyph, stamp, gap=gap, keep_below=self.baseline)

    def cedilla(self, ch: str) -> list[int]:
        glyph = self.g(ch)
        return add_below(glyph, self.accents["cedilla"], self.baseline + 1)

    def build(self, code: int) -> list[int]:
        """A glyph for a CP437 code, from the recipes below or the fallback."""
        if code in ACCENTED:
            return self.accented(code)
        recipe = {
            0x80: lambda: self.cedilla("C"),
            0x87: lambda: self.cedilla("c"),
            0x9B: self.cent,
            0x9D: self.yen,
            0xA8: lambda: self.turned("?"),
            0xAD: lambda: self.turned("!"),
            0xAA: self.not_sign,
            0xA9: lambda: mirror(self.not_sign()),
            0xE9: self.theta,
            0xE6: self.micro,
            0xF0: self.identical,
            0xF1: self.plus_minus,
        }.get(code)
        if recipe is not None:
            try:
                return recipe()
            except KeyError:
                pass
        return list(self.fallback[code])

    # --- recipes -------------------------------------------------------------

    def turned(self, ch: str) -> list[int]:
        """Inverted ! and ?: turned round, standing in the same rows."""
        glyph = self.g(ch)
        top = bbox(glyph)[0]
        turned = rotate180(glyph)
        return shift(turned, 0, top - bbox(turned)[0] + 1)

    def _bold(self) -> bool:
        """Whether the font's stems are two pixels wide."""
        return any(r & (r >> 1) for r in self.g("l"))

    def not_sign(self) -> list[int]:
        """The minus with a tick down from its right end."""
        minus = self.g("-")
        _, bottom, _, right = bbox(minus)
        tick = 0
        for x in range(right - (1 if self._bold() else 0), right + 1):
            tick |= 0x80 >> x
        out = list(minus)
        for y in (bottom + 1, bottom + 2):
            out[y] |= tick
        return out

    def cent(self) -> list[int]:
        """c with a stroke through it, standing out above and below."""
        c = self.g("c")
        top, bottom, left, right = bbox(c)
        mid = (left + right + 1) // 2
        out = list(c)
        for y in range(top - 1, bottom + 2):
            out[y] |= 0x80 >> mid
        return out

    def yen(self) -> list[int]:
        """Y with two bars across its stem."""
        y_glyph = self.g("Y")
        _, bottom, left, right = bbox(y_glyph)
        bar = (0xFF >> (left + 1)) & ~(0xFF >> right) & 0xFF
        out = list(y_glyph)
        for row in (bottom - 4, bottom - 2):
            out[row] |= bar
        return out

    def theta(self) -> list[int]:
        """O with a bar across the middle."""
        o = self.g("O")
        top, bottom, left, right = bbox(o)
        out = list(o)
        out[(top + bottom) // 2] |= (0xFF >> left) & ~(0xFF >> (right + 1)) & 0xFF
        return out

    def micro(self) -> list[int]:
        """u with its left stem run down into a descender."""
        glyph = self.g("u")
        top, bottom, left, _ = bbox(glyph)
        stem = (0x80 >> left) | ((0x40 >> left) if self._bold() else 0)
        stem &= glyph[top]
        out = list(glyph)
        for y in range(bottom + 1, min(16, bottom + 4)):
            out[y] |= stem
        return out

    def identical(self) -> list[int]:
        """= with a third bar, the three centred where the two were."""
        eq = self.g("=")
        rows = [y for y in range(16) if eq[y]]
        bar = eq[rows[0]]
        thick = 1
        while rows[0] + thick in rows:
            thick += 1
        spacing = rows[-1] - rows[0] - (thick - 1)  # top of one bar to the top of the next
        out = list(BLANK)
        first = rows[0] - spacing // 2
        for k in range(3):
            for t in range(thick):
                y = first + k * spacing + t
                if 0 <= y < 16:
                    out[y] = bar
        return out

    def plus_minus(self) -> list[int]:
        """+ raised a row with a bar under it."""
        plus = self.g("+")
        bottom = bbox(plus)[1]
        arm = max(plus, key=lambda r: bin(r).count("1"))
        out = shift(plus, 0, -1)
        out[bottom + 1] = arm
        return out


# ---------------------------------------------------------------------------
# Recipes
# ---------------------------------------------------------------------------


def letter_flags(code: int) -> tuple[bool, bool]:
    """(is a letter or the digit 1, is a capital) for a CP437 code."""
    ch = chr(CP437[code])
    return (ch.isalpha() or ch == "1") and code < 0xE0, ch.isupper()


@functools.cache
def _adapter() -> tuple[tuple[int, ...], ...]:
    return tuple(tuple(g) for g in make_adapter())


def adapter() -> list[list[int]]:
    return [list(g) for g in _adapter()]


def make_adapter() -> list[list[int]]:
    """efont h16, letters and signs emboldened to the weight of a classic PC font."""
    font = complete(EFONT)
    for code in LETTERLIKE:
        font[code] = embolden(font[code])
    return finish(font, "adapter")


def make_sans() -> list[list[int]]:
    """Spleen 8x16; the CP437 signs and Greek it lacks come from Terminus
    bold, which shares its cell layout and weight."""
    spleen, missing = by_cp437(load(SPLEEN))
    filler = complete(TERMINUS_BOLD)
    for code in missing:
        spleen[code] = filler[code]
    return finish_screen(spleen, "sans")


def adapter_at_baseline(baseline: int) -> list[list[int]]:
    """The adapter font moved to another baseline (efont's is row 13)."""
    return [shift(g, 0, baseline - 13) for g in adapter()]


def greek_from_cyrillic(font: list[list[int]], own: dict[int, list[int]]) -> None:
    """Greek letters whose shapes a Cyrillic font already has."""
    font[0xE2] = list(own[0x0413])    # Gamma: Ge
    font[0xE8] = list(own[0x0424])    # Phi: Ef
    font[0xED] = list(own[0x0444])    # phi: ef
    font[0xEE] = mirror(own[0x0437])  # epsilon: ze turned round
    pi = list(own[0x043F])            # pi: pe with its bar run out
    top = bbox(pi)[0]
    pi[top] |= (pi[top] << 1 | pi[top] >> 1) & 0xFF
    font[0xE3] = pi


def make_antique() -> list[list[int]]:
    """alt-antiq-8x16: Latin kept; accents, Greek and signs built from it."""
    own = load(ANTIQUE)
    font, missing = by_cp437(own)
    fallback = adapter_at_baseline(11)
    comp = Composer(own, fallback, BOLD_ACCENTS, baseline=11, x_top=5)
    for code in missing:
        font[code] = comp.build(code)
    greek_from_cyrillic(font, own)
    font[0xFC] = fallback[0xFC]       # the source has a copyright sign here
    for code in FRACTIONS:            # emboldened as the adapter font is
        font[code] = embolden(from_art(THIN_SIGNS[code]))
    apply_overrides(font, ANTIQUE_OVERRIDES)
    return finish_screen(font, "antique")


# Capitals Fresno leaves without spurs: on a round letter a spur makes O a
# theta and C a euro sign, on I a double dagger; the middles of M and W run
# together.
UNSPURRED = "CGIJOQSMW"


def make_fresno() -> list[list[int]]:
    """efont h16 made into a Western display face: slab serifs, every
    horizontal stroke doubled, leaving thin uprights under heavy bars and
    slabs, then a one-pixel spur pointing outwards at the middle of the
    straight outer uprights of capitals (added after the doubling, so two spurred capitals side by side
    do not draw a bar between them)."""
    font = complete(EFONT)
    for code in LETTERLIKE:
        is_letter, capital = letter_flags(code)
        g = font[code]
        if is_letter:
            g = add_serifs(g, capital)
        g = embolden_up(g)
        if is_letter and capital and chr(CP437[code]).upper() not in UNSPURRED:
            g = add_spurs(g, outward_only=True)
        font[code] = g
    apply_overrides(font, THIN_SIGNS)
    apply_overrides(font, FRESNO_OVERRIDES)
    return finish_screen(font, "fresno")


# Letters made of diagonals: squaring would fill in where their strokes cross.
DIAGONAL_LETTERS = "KMNVWXYZkvwxyz"


def terminus_bold() -> list[list[int]]:
    """Terminus bold with T and Y narrowed to six columns, the width of its
    other capitals: at eight their arms ran into the next letter ("TT")."""
    font = complete(TERMINUS_BOLD)
    font[u("T")] = from_art("\n".join(["........"] * 2 + [".######."] + ["...##..."] * 9))
    font[u("Y")] = from_art("\n".join(["........"] * 2 + [".##..##."] * 4 + ["..####.."] + ["...##..."] * 5))
    return font


def make_future() -> list[list[int]]:
    """Terminus bold with every rounded corner squared off and a gap cut
    through letters and digits two rows above the baseline."""
    font = terminus_bold()
    for code in LETTERLIKE:
        g = font[code]
        if chr(CP437[code]) not in DIAGONAL_LETTERS:
            g = square_corners(g, arm=3)
        if chr(CP437[code]).isalnum():
            g = cut_row(g, 9)
        font[code] = g
    apply_overrides(font, FUTURE_OVERRIDES)
    return finish_screen(font, "future")


def make_roman() -> list[list[int]]:
    """efont h16, light strokes, with serifs added to every letter."""
    font = complete(EFONT)
    for code in LETTERLIKE:
        is_letter, capital = letter_flags(code)
        if is_letter:
            font[code] = add_serifs(font[code], capital)
    apply_overrides(font, THIN_SIGNS)
    apply_overrides(font, ROMAN_OVERRIDES)
    return finish_screen(font, "roman")


# Large: source rows feeding each of the 16 rows. Rows 5 and 8 are doubled
# (caps grow from 10 to 12 rows, the x-height from 7 to 9) and the first two
# descender rows share one, so nothing falls off the bottom.
LARGE_ROWS = [[0], [1], [2], [3], [4], [5], [5], [6], [7], [8], [8], [9], [10], [11], [12, 13], [14]]


def make_large() -> list[list[int]]:
    """Terminus bold stretched two rows taller, every horizontal stroke doubled
    (not the fractions and degree sign, which would fill in)."""
    font = terminus_bold()
    for code in LETTERLIKE:
        if code not in FRACTIONS + (0xF8,):  # stretched and doubled they fill in
            font[code] = embolden_up(remap_rows(font[code], LARGE_ROWS))
    # Stretched, the quotes, caret, grave and the top of the dollar's stem reach
    # the first scan line while g, j, p, q and y reach the last: lines of text
    # would touch. The marks move down a row, the dollar loses its tip.
    for ch in "\"'^`":
        font[u(ch)] = shift(font[u(ch)], 0, 1)
    font[u("$")][0] = 0
    apply_overrides(font, LARGE_OVERRIDES)
    return finish_screen(font, "large")


def redrawn(own: dict[int, list[int]], letters: dict[str, str]) -> dict[int, list[int]]:
    """The source with some letters redrawn; accented forms are built from these."""
    own = dict(own)
    for ch, art in letters.items():
        own[u(ch)] = from_art(art)
    return own


# Signs that join the cell above or below, stand square, or would lean into
# a slash: never leant.
UPRIGHT_SIGNS = (0x7C, 0xF4, 0xF5, 0xFE)


def make_script() -> list[list[int]]:
    """sarge-16 handwriting, leant into italic; lines and blocks upright from efont."""
    own = redrawn(load(SARGE), SCRIPT_LETTERS)
    font, missing = by_cp437(own)
    fallback = [shift(g, 0, -2) for g in complete(EFONT)]  # efont's baseline is row 13
    comp = Composer(own, fallback, THIN_ACCENTS, baseline=11, x_top=5)
    for code in missing:
        font[code] = comp.build(code)
    greek_from_cyrillic(font, own)
    for code in (0x1C, 0xF0):          # the source's own are a quote mark and a stub
        font[code] = fallback[code]
    apply_overrides(font, {c: THIN_SIGNS[c] for c in FRACTIONS})
    apply_overrides(font, SCRIPT_OVERRIDES)
    for code in LETTERLIKE:
        if code not in UPRIGHT_SIGNS:
            font[code] = slant(font[code], baseline=11, step=5)
    upright = complete(EFONT)
    for code in BOX:
        font[code] = upright[code]
    for code in (0xF4, 0xF5):         # integral halves reach the cell edges, as efont's do
        font[code] = upright[code]
    return finish_screen(font, "script")


# Signs drawn for the one-pixel fonts. The fractions of efont and alt-antiq
# squeeze both numerals into the middle rows and read as a per cent sign
# ("3%" for 3 1/2); these set the numerator high, the denominator low, the
# slash between. efont's degree sign stands on the top row, touching the
# line above; this one hangs at the capitals' height.
THIN_SIGNS: dict[int, str] = {
    0xAB: """
        ........
        .#......
        ##.....#
        .#....#.
        .#...#..
        ###.#...
        ...#....
        ..#.....
        .#..##..
        #..#..#.
        ......#.
        .....#..
        ....#...
        ...####.
    """,
    0xAC: """
        ........
        .#......
        ##.....#
        .#....#.
        .#...#..
        ###.#...
        ...#....
        ..#.....
        .#...#..
        #...##..
        ...#.#..
        ..#..#..
        ..#####.
        .....#..
    """,
    0xF8: """
        ........
        ........
        ..##....
        .#..#...
        .#..#...
        ..##....
    """,
}
FRACTIONS = (0xAB, 0xAC)


# Hand-drawn replacements, applied after each font's transform.
ANTIQUE_OVERRIDES: dict[int, str] = {
    # Antique's letters stand in columns 1-7, the blank first column spacing
    # them; these five filled all eight and ran into their neighbours
    # ("mm", "TT", "WG"). G moved right a column; T, W, m, w redrawn seven wide,
    # W and w as its M turned over, m with a one-pixel middle stem.
    0x47: """
        ........
        ........
        ...###.#
        ..##..##
        .##....#
        .##.....
        .##.....
        .##..###
        .##...##
        .##...##
        ..##..##
        ...###.#
        ........
        ........
        ........
        ........
    """,
    0x54: """
        ........
        ........
        .#######
        .#..##.#
        ....##..
        ....##..
        ....##..
        ....##..
        ....##..
        ....##..
        ....##..
        ...####.
        ........
        ........
        ........
        ........
    """,
    0x57: """
        ........
        ........
        .##...##
        .##...##
        .##...##
        .##...##
        .##.#.##
        .##.#.##
        .##.#.##
        .#######
        .###.###
        .##...##
        ........
        ........
        ........
        ........
    """,
    0x6D: """
        ........
        ........
        ........
        ........
        ........
        .###.##.
        .##.#.##
        .##.#.##
        .##.#.##
        .##.#.##
        .##.#.##
        .##.#.##
        ........
        ........
        ........
        ........
    """,
    0x77: """
        ........
        ........
        ........
        ........
        ........
        .##...##
        .##...##
        .##.#.##
        .##.#.##
        .#######
        .###.###
        .##...##
        ........
        ........
        ........
        ........
    """,
}
FRESNO_OVERRIDES: dict[int, str] = {
    # B: slab ticks at the top and foot of its upright, so it does not read as 8
    0x42: """
        ........
        ........
        ........
        ######..
        .######.
        .#....#.
        .#....#.
        .######.
        ######..
        .#....#.
        .#....#.
        .#....#.
        .######.
        ######..
        ........
        ........
    """,
}
FUTURE_OVERRIDES: dict[int, str] = {}
ROMAN_OVERRIDES: dict[int, str] = {
    # m: three stems are too close for a serif on each; feet on the outer ones
    0x6D: """
        ........
        ........
        ........
        ........
        ........
        ........
        .###.##.
        .#..#..#
        .#..#..#
        .#..#..#
        .#..#..#
        .#..#..#
        .#..#..#
        ###.#.##
        ........
        ........
    """,
}
LARGE_OVERRIDES: dict[int, str] = {}
SCRIPT_OVERRIDES: dict[int, str] = {
    # |: sarge-16's is a bent two-pixel bar; upright and one pixel like its strokes
    0x7C: "\n".join(["........"] * 2 + ["...#...."] * 12 + ["........"] * 2),
}

# Script letters redrawn before the lean (drawn upright, baseline row 11).
# sarge-16's own 'a' read as 'e', its 'l' as '(', its 'i' as '/', and 'd', 'h' ran their
# strokes below the baseline; 'g', 'p', 'u' and 'w' filled all eight columns
# and ran into the next letter. These keep its one-pixel hand, the bowls open
# at the top right with a small exit stroke, in six or seven columns.
SCRIPT_LETTERS: dict[str, str] = {
    "a": """
        ........
        ........
        ........
        ........
        ........
        ..####..
        .#...#..
        #....#..
        #....#..
        #....#..
        #...##..
        .###.##.
    """,
    "c": """
        ........
        ........
        ........
        ........
        ........
        ..###...
        .#...#..
        #.......
        #.......
        #.......
        .#...#..
        ..###...
    """,
    "d": """
        ........
        ........
        .....#..
        .....#..
        .....#..
        ..####..
        .#...#..
        #....#..
        #....#..
        #....#..
        #...##..
        .###.##.
    """,
    "g": """
        ........
        ........
        ........
        ........
        ........
        ..####..
        .#...#..
        #....#..
        #....#..
        #....#..
        #...##..
        .###.#..
        .....#..
        #...#...
        .###....
    """,
    "h": """
        ........
        ........
        #.......
        #.......
        #.......
        #.###...
        ##...#..
        #....#..
        #....#..
        #....#..
        #....#..
        #....##.
    """,
    "i": """
        ........
        ........
        ........
        .#......
        ........
        .#......
        .#......
        .#......
        .#......
        .#......
        .#......
        ..##....
    """,
    "l": """
        ........
        ........
        .#......
        .#......
        .#......
        .#......
        .#......
        .#......
        .#......
        .#......
        .#......
        ..##....
    """,
    "p": """
        ........
        ........
        ........
        ........
        ........
        #.###...
        ##...#..
        #....#..
        #....#..
        #....#..
        ##..#...
        #.##....
        #.......
        #.......
        #.......
    """,
    "u": """
        ........
        ........
        ........
        ........
        ........
        #....#..
        #....#..
        #....#..
        #....#..
        #....#..
        #...##..
        .###.##.
    """,
    "w": """
        ........
        ........
        ........
        ........
        ........
        #.....#.
        #.....#.
        #..#..#.
        #..#..#.
        #..#..#.
        #.#.#.#.
        .#...#..
    """,
}


RECIPES = {
    "adapter": (make_adapter, "platform/rom/adapter-font-8x16.txt"),
    "sans": (make_sans, "assets/fonts/0-sans-serif.txt"),
    "antique": (make_antique, "assets/fonts/1-antique.txt"),
    "fresno": (make_fresno, "assets/fonts/2-fresno.txt"),
    "future": (make_future, "assets/fonts/3-future.txt"),
    "roman": (make_roman, "assets/fonts/4-roman.txt"),
    "large": (make_large, "assets/fonts/5-large.txt"),
    "script": (make_script, "assets/fonts/6-script.txt"),
}


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("fonts", nargs="*", choices=[[]] + list(RECIPES), help="fonts to write (default: all)")
    parser.add_argument("--out", type=Path, default=ROOT, help="tree to write into (default: this checkout)")
    args = parser.parse_args()
    for name in args.fonts or RECIPES:
        make, rel = RECIPES[name]
        font = make()
        path = args.out / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        write_font(path, header(name), font)
        print(f"wrote {path}")


FORMAT_NOTE = [
    "",
    "256 glyphs 0x00-0xFF in CP437 order, 16 rows of 8 each, top row first;",
    "'#' = pixel on, '.' = off, first column = bit 7. Built into the program by",
    "tools/fontbuild. Edit glyphs freely; tools/fontbuild/derive/derive_fonts.py",
    "regenerates this file from its sources (and would undo hand edits).",
]

SCREEN_NOTE = [
    "Fold lasting changes into the font's recipe there, not only into this file.",
    "tools/fontbuild/preview_sheet.py draws its glyphs, frames, shades and text",
    "as the VGA shows them.",
]

OFL_NOTE = "Licence: SIL Open Font License 1.1, see OFL-1.1.txt; a modified version may not be named \"Terminus\"."

HEADERS: dict[str, list[str]] = {
    "adapter": [
        "Zephyrine VGA adapter font 8x16 (the character set the BIOS loads on a mode set)",
        "Derived from efont h16 (Debian xfonts-efont-unicode, h16.pcf.gz): letters,",
        "digits and signs emboldened by one pixel to the right without closing",
        "one-pixel gaps; full and half blocks made exact.",
        "Copyright (c) 2000-2004 /efont/ The Electronic Font Open Laboratory; changes",
        "(c) the Zephyrine team. Licence: BSD-3-Clause, see LICENCES.md and",
        "LICENSE-efont.txt.",
    ],
    "sans": [
        "Zephyrine font 0: Sans Serif",
        "Derived from Spleen 8x16 (Debian fonts-spleen, spleen-8x16.pcf.gz); the 48",
        "CP437 glyphs Spleen lacks (control-code symbols, Greek, some signs) are from",
        "Terminus Font bold (Debian xfonts-terminus, ter-u16b_unicode.pcf.gz); full",
        "and half blocks made exact. Shades B0h-B2h redrawn to repeat every three",
        "dots (seamless in 9-dot cells); line glyphs B3h-DAh from the adapter font,",
        "so frames join on the same rows and columns in every font.",
        "Copyright (c) 2018-2020 Frederic Cambus (Spleen, BSD-2-Clause, see",
        "LICENSE-spleen.txt); Copyright (c) 2010-2014 Dimitar Toshkov Zhekov, with",
        "Reserved Font Name \"Terminus Font\"; changes (c) the Zephyrine team.",
        OFL_NOTE,
    ],
    "antique": [
        "Zephyrine font 1: Antique",
        "Derived from alt-antiq-8x16 (Debian console-cyrillic, alt-antiq-8x16.psf,",
        "public domain): its Latin letters, signs and box glyphs kept; the accented",
        "letters, Greek letters and signs of CP437 that it lacks were built from its",
        "own letters (accents drawn for it, Gamma/Phi/phi/pi/epsilon from its",
        "Cyrillic), the rest taken from the Zephyrine adapter font (efont h16,",
        "BSD-3-Clause, Copyright (c) 2000-2004 /efont/ The Electronic Font Open",
        "Laboratory, see LICENSE-efont.txt); full and half blocks made exact.",
        "G moved and T, W, m, w redrawn seven columns wide so words do not run",
        "together; fractions redrawn; shades B0h-B2h seamless in 9-dot cells and",
        "line glyphs B3h-DAh from the adapter font, so frames join in every font.",
        "Changes (c) the Zephyrine team. Licence: BSD-3-Clause.",
    ],
    "fresno": [
        "Zephyrine font 2: Fresno (Western display face)",
        "Derived from efont h16 (Debian xfonts-efont-unicode, h16.pcf.gz): slab",
        "serifs added to the letters, every horizontal stroke doubled upwards,",
        "then a one-pixel spur pointing out from the middle of the straight outer",
        "uprights of capitals (none on C G I J O Q S M W); B given slab ticks;",
        "fractions and degree sign redrawn; control-code symbols, lines and",
        "blocks as in efont, shades seamless in 9-dot cells, full and half",
        "blocks made exact.",
        "Copyright (c) 2000-2004 /efont/ The Electronic Font Open Laboratory; changes",
        "(c) the Zephyrine team. Licence: BSD-3-Clause, see LICENSE-efont.txt.",
    ],
    "future": [
        "Zephyrine font 3: Future",
        "Derived from Terminus Font bold (Debian xfonts-terminus,",
        "ter-u16b_unicode.pcf.gz): T and Y narrowed to six columns, rounded",
        "corners squared off (except in letters built of diagonals) and row 9 cut",
        "through letters and digits; shades B0h-B2h seamless in 9-dot cells, line",
        "glyphs B3h-DAh from the adapter font, full and half blocks made exact.",
        "Copyright (c) 2010-2014 Dimitar Toshkov Zhekov, with Reserved Font Name",
        "\"Terminus Font\"; changes (c) the Zephyrine team.",
        OFL_NOTE,
    ],
    "roman": [
        "Zephyrine font 4: Roman",
        "Derived from efont h16 (Debian xfonts-efont-unicode, h16.pcf.gz): serifs",
        "added to every letter (feet on stems, ticks on the arms of capitals), 'm'",
        "drawn by hand, fractions and degree sign redrawn; shades B0h-B2h seamless",
        "in 9-dot cells; everything else as in efont, full and half blocks exact.",
        "Copyright (c) 2000-2004 /efont/ The Electronic Font Open Laboratory; changes",
        "(c) the Zephyrine team. Licence: BSD-3-Clause, see LICENSE-efont.txt.",
    ],
    "large": [
        "Zephyrine font 5: Large",
        "Derived from Terminus Font bold (Debian xfonts-terminus,",
        "ter-u16b_unicode.pcf.gz): T and Y narrowed to six columns; letters, digits",
        "and signs (not the fractions and degree sign) stretched two rows taller",
        "and every horizontal stroke doubled, quotes, caret and grave then moved",
        "down a row off the top scan line; shades B0h-B2h seamless in 9-dot cells,",
        "line glyphs B3h-DAh from the adapter font, full and half blocks exact.",
        "Copyright (c) 2010-2014 Dimitar Toshkov Zhekov, with Reserved Font Name",
        "\"Terminus Font\"; changes (c) the Zephyrine team.",
        OFL_NOTE,
    ],
    "script": [
        "Zephyrine font 6: Script",
        "Derived from sarge-16 (Debian console-cyrillic, sarge-16.psf; a simple",
        "bitmap font of unknown author, not copyrightable): its letters, digits and",
        "signs leant into italic; CP437 accented letters built from its own letters",
        "with drawn accents, Gamma/Phi/phi/pi/epsilon from its Cyrillic, the other",
        "Greek letters and signs it lacks from efont h16, also leant; a c d g h i l",
        "p u w redrawn (its own read as other letters or ran into their",
        "neighbours), | and fractions redrawn; | and the integral halves and",
        "square upright. Lines and blocks (B3h-DFh) and the integral halves from",
        "efont h16 (Debian xfonts-efont-unicode, h16.pcf.gz), shades seamless in",
        "9-dot cells; full and half blocks made exact.",
        "efont: Copyright (c) 2000-2004 /efont/ The Electronic Font Open Laboratory;",
        "changes (c) the Zephyrine team. Licence: BSD-3-Clause, see LICENSE-efont.txt.",
    ],
}


def header(name: str) -> list[str]:
    return HEADERS[name] + FORMAT_NOTE + ([] if name == "adapter" else SCREEN_NOTE)


if __name__ == "__main__":
    main()
