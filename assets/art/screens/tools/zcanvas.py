"""A small cell canvas for Zephyrine's text screens (80-column VGA text, code page 437).

Cells are (character byte, attribute byte).  Attribute = background << 4 | foreground; the
background stays 0..7 because bit 7 would mean blink on the real adapter.  Text is written in
Unicode and mapped to code page 437; box lines are drawn as arms (up, down, left, right, each
0 none / 1 single / 2 double) so that crossings and joints pick the right glyph by themselves.
Half-block pixels (two per cell, one above the other) give the block lettering.
"""

import struct

# Code page 437's low glyphs: Python's cp437 codec treats 00h-1Fh and 7Fh as control codes.
_LOW = "\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c" \
       "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc"
UNI_TO_CP437 = {ch: i + 1 for i, ch in enumerate(_LOW)}
UNI_TO_CP437["\u2302"] = 0x7F
for _b in range(0x20, 0x100):
    if _b != 0x7F:
        UNI_TO_CP437.setdefault(bytes([_b]).decode("cp437"), _b)
# Other spellings of the same glyphs.
UNI_TO_CP437.update({"\u03b2": 0xE1, "\u03bc": 0xE6, "\u2126": 0xEA, "\u22c5": 0xFA})
CP437_TO_UNI = {v: k for k, v in UNI_TO_CP437.items() if k not in "\u03b2\u03bc\u2126\u22c5"}


def cp(ch):
    """Code page 437 byte of one character (a str of length 1 or an int already)."""
    if isinstance(ch, int):
        if not 0 <= ch <= 255:
            raise ValueError("character byte out of range: %r" % ch)
        return ch
    try:
        return UNI_TO_CP437[ch]
    except KeyError:
        raise ValueError("no code page 437 glyph for %r (U+%04X)" % (ch, ord(ch))) from None


def attr(fg, bg=0):
    if not (0 <= fg <= 15 and 0 <= bg <= 7):
        raise ValueError("colour out of range: fg %r bg %r" % (fg, bg))
    return bg << 4 | fg


# Box glyphs by arms (up, down, left, right): vertical arms share one weight, horizontal ones too.
_BOX = {
    "─": (0, 0, 1, 1), "═": (0, 0, 2, 2), "│": (1, 1, 0, 0), "║": (2, 2, 0, 0),
    "┌": (0, 1, 0, 1), "╒": (0, 1, 0, 2), "╓": (0, 2, 0, 1), "╔": (0, 2, 0, 2),
    "┐": (0, 1, 1, 0), "╕": (0, 1, 2, 0), "╖": (0, 2, 1, 0), "╗": (0, 2, 2, 0),
    "└": (1, 0, 0, 1), "╘": (1, 0, 0, 2), "╙": (2, 0, 0, 1), "╚": (2, 0, 0, 2),
    "┘": (1, 0, 1, 0), "╛": (1, 0, 2, 0), "╜": (2, 0, 1, 0), "╝": (2, 0, 2, 0),
    "├": (1, 1, 0, 1), "╞": (1, 1, 0, 2), "╟": (2, 2, 0, 1), "╠": (2, 2, 0, 2),
    "┤": (1, 1, 1, 0), "╡": (1, 1, 2, 0), "╢": (2, 2, 1, 0), "╣": (2, 2, 2, 0),
    "┬": (0, 1, 1, 1), "╤": (0, 1, 2, 2), "╥": (0, 2, 1, 1), "╦": (0, 2, 2, 2),
    "┴": (1, 0, 1, 1), "╧": (1, 0, 2, 2), "╨": (2, 0, 1, 1), "╩": (2, 0, 2, 2),
    "┼": (1, 1, 1, 1), "╪": (1, 1, 2, 2), "╫": (2, 2, 1, 1), "╬": (2, 2, 2, 2),
}
_ARMS_TO_BOX = {arms: cp(ch) for ch, arms in _BOX.items()}


def _box_glyph(u, d, l, r):
    v = max(u, d)
    h = max(l, r)
    u, d = (v if u else 0), (v if d else 0)
    l, r = (h if l else 0), (h if r else 0)
    if (u, d, l, r) in _ARMS_TO_BOX:
        return _ARMS_TO_BOX[(u, d, l, r)]
    # A lone arm: a whole line of that weight.
    if v and not h:
        return _ARMS_TO_BOX[(v, v, 0, 0)]
    return _ARMS_TO_BOX[(0, 0, h, h)]


FULL, UPPER, LOWER = 0xDB, 0xDF, 0xDC


class Canvas:
    def __init__(self, width, height, ch=" ", fg=7, bg=0):
        self.w, self.h = width, height
        self.cells = [[cp(ch), attr(fg, bg)] for _ in range(width * height)]
        self.arms = {}
        self.loose = set()      # (x, y, arm) of line ends left open on purpose

    # -- cells ------------------------------------------------------------------------------
    def _i(self, x, y):
        if not (0 <= x < self.w and 0 <= y < self.h):
            raise IndexError("cell (%d, %d) outside %dx%d" % (x, y, self.w, self.h))
        return y * self.w + x

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        return tuple(self.cells[self._i(x, y)])

    def fg(self, x, y):
        return self.cells[self._i(x, y)][1] & 15

    def bg(self, x, y):
        return self.cells[self._i(x, y)][1] >> 4

    def put(self, x, y, ch=None, fg=None, bg=None, clip=False):
        """Set a cell; None keeps the character, foreground or background already there."""
        if clip and not self.inside(x, y):
            return
        c = self.cells[self._i(x, y)]
        if ch is not None:
            c[0] = cp(ch)
            self.arms.pop((x, y), None)
        f = c[1] & 15 if fg is None else fg
        b = c[1] >> 4 if bg is None else bg
        c[1] = attr(f, b)

    def text(self, x, y, s, fg=None, bg=None, clip=False):
        for i, ch in enumerate(s):
            self.put(x + i, y, ch, fg, bg, clip)
        return x + len(s)

    def ctext(self, y, s, fg=None, bg=None, x0=0, width=None):
        """Centre s in the width cells from x0 (the extra cell, if any, goes to the right)."""
        width = self.w - x0 if width is None else width
        if len(s) > width:
            raise ValueError("%r does not fit in %d cells" % (s, width))
        x = x0 + (width - len(s)) // 2
        self.text(x, y, s, fg, bg)
        return x

    def fill(self, x, y, w, h, ch=" ", fg=None, bg=None):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, ch, fg, bg)

    def paint(self, x, y, w, h, fg=None, bg=None):
        """Recolour a rectangle, keeping its characters."""
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, None, fg, bg)

    def row_text(self, y, x=0, w=None):
        """The characters of a run of cells, back in Unicode (for checks)."""
        w = self.w - x if w is None else w
        return "".join(CP437_TO_UNI.get(self.cells[self._i(x + i, y)][0], "?") if
                       self.cells[self._i(x + i, y)][0] else " " for i in range(w))

    # -- lines ------------------------------------------------------------------------------
    def _arm(self, x, y, u=0, d=0, l=0, r=0, fg=None, bg=None):
        a = list(self.arms.get((x, y), (0, 0, 0, 0)))
        for k, v in enumerate((u, d, l, r)):
            if v:
                a[k] = v
        self.put(x, y, _box_glyph(*a), fg, bg)
        self.arms[(x, y)] = tuple(a)

    def hline(self, x, y, w, weight=1, fg=None, bg=None):
        for i in range(w):
            self._arm(x + i, y, l=weight if i > 0 or w == 1 else 0,
                      r=weight if i < w - 1 or w == 1 else 0, fg=fg, bg=bg)

    def vline(self, x, y, h, weight=1, fg=None, bg=None):
        for i in range(h):
            self._arm(x, y + i, u=weight if i > 0 else 0, d=weight if i < h - 1 else 0,
                      fg=fg, bg=bg)

    def _has_arm(self, x, y, k):
        return self.arms.get((x, y), (0, 0, 0, 0))[k] != 0

    def box(self, x, y, w, h, weight=2, fg=None, bg=None, hweight=None, fill=None, title=None,
            title_fg=None, title_style="bracket"):
        """A frame of w x h cells.  weight sets the sides, hweight (default weight) the top and
        bottom.  fill, a colour, clears the inside to that background first."""
        hw = weight if hweight is None else hweight
        if fill is not None:
            self.fill(x + 1, y + 1, w - 2, h - 2, " ", fg, fill)
        for xx in range(x, x + w):
            for yy in (y, y + h - 1):
                self._arm(xx, yy, l=hw if xx > x else 0, r=hw if xx < x + w - 1 else 0,
                          u=weight if (yy == y + h - 1 and xx in (x, x + w - 1)) else 0,
                          d=weight if (yy == y and xx in (x, x + w - 1)) else 0, fg=fg, bg=bg)
        for yy in range(y + 1, y + h - 1):
            for xx in (x, x + w - 1):
                self._arm(xx, yy, u=weight, d=weight, fg=fg, bg=bg)
        if title:
            self.frame_title(x, y, w, title, fg, title_fg, bg, title_style)

    def frame_title(self, x, y, w, title, fg=None, title_fg=None, bg=None, style="bracket"):
        """A title set into a frame's top line, centred: ┤ Title ├."""
        s = " %s " % title
        tx = x + (w - len(s)) // 2
        self.line_label(tx, y, title, fg, title_fg, bg)
        return tx + 1

    def line_label(self, x, y, label, fg=None, label_fg=None, bg=None, brackets=True):
        """Break a line at x for " label ", held between brackets (┤ ├, or ╡ ╞ on a double
        line) or, without, simply letting the line's two ends run into the gap."""
        s = " %s " % label
        if not brackets:
            self.text(x, y, s, label_fg if label_fg is not None else fg, bg)
            self.loose.update({(x - 1, y, 3), (x + len(s), y, 2)})
            return
        a = self.arms.get((x - 1, y), (0, 0, 1, 1))
        b = self.arms.get((x + len(s), y), (0, 0, 1, 1))
        self.put(x - 1, y, _ARMS_TO_BOX[(1, 1, a[2] or 1, 0)], fg, bg)
        self.put(x + len(s), y, _ARMS_TO_BOX[(1, 1, 0, b[3] or 1)], fg, bg)
        self.text(x, y, s, label_fg if label_fg is not None else fg, bg)

    def rule(self, x, y, w, weight=1, fg=None, bg=None):
        """A line across a frame from side to side, joined to both sides."""
        self.hline(x, y, w, weight, fg, bg)
        self._join_end(x - 1, y, 3, weight, fg, bg)
        self._join_end(x + w, y, 2, weight, fg, bg)

    def _join_end(self, x, y, k, weight, fg, bg):
        if (x, y) in self.arms:
            a = list(self.arms[(x, y)])
            a[k] = weight
            self.put(x, y, _box_glyph(*a), fg, bg)
            self.arms[(x, y)] = tuple(a)

    # -- half-block pixels ------------------------------------------------------------------
    def pixels(self, pix, x0=0, y0=0, strict=True):
        """Draw a PixelLayer (colours 0..15 or None, two pixel rows per cell row) with its
        top-left pixel at cell (x0, y0)'s upper half.  Where a cell's two pixels are different
        bright colours (8..15) one cell cannot show both; strict makes that an error,
        otherwise the lower one is darkened."""
        conflicts = []
        for cy in range((pix.h + 1) // 2):
            for cx in range(pix.w):
                x, y = x0 + cx, y0 + cy
                if not self.inside(x, y):
                    continue
                top = pix.get(cx, 2 * cy)
                bot = pix.get(cx, 2 * cy + 1) if 2 * cy + 1 < pix.h else None
                if top is None and bot is None:
                    continue
                under = self.bg(x, y)
                if top is None:
                    self.put(x, y, LOWER, bot, under) if bot != under else self.put(x, y, " ", None, under)
                elif bot is None:
                    self.put(x, y, UPPER, top, under) if top != under else self.put(x, y, " ", None, under)
                elif top == bot:
                    self.put(x, y, FULL, top, self.bg(x, y))
                elif bot < 8:
                    self.put(x, y, UPPER, top, bot)
                elif top < 8:
                    self.put(x, y, LOWER, bot, top)
                else:
                    conflicts.append((x, y, top, bot))
                    self.put(x, y, UPPER, top, bot - 8)
        if strict and conflicts:
            raise ValueError("half-block colour clashes at %s" % conflicts[:8])
        return conflicts

    def shape(self, inside, colour, x0, y0, w, h):
        """Draw a shape at quarter-cell precision: inside(x, y) in cell units (y grows down),
        colour(py) the colour of half-cell pixel row py counted from cell row y0.  Each cell
        takes whichever of blank, full, upper, lower, left or right half fits its four
        quarters best; left and right halves only where both pixel rows share a colour."""
        for cy in range(y0, y0 + h):
            for cx in range(x0, x0 + w):
                if not self.inside(cx, cy):
                    continue
                q = [inside(cx + 0.25, cy + 0.25), inside(cx + 0.75, cy + 0.25),
                     inside(cx + 0.25, cy + 0.75), inside(cx + 0.75, cy + 0.75)]
                n = sum(q)
                if n == 0:
                    continue
                ct, cb = colour(2 * (cy - y0)), colour(2 * (cy - y0) + 1)
                top, bot = q[0] or q[1], q[2] or q[3]
                if n >= 3 or (n == 2 and top and bot and (q[0] == q[1])):
                    pattern = (True, True)
                elif n == 2 and q[0] == q[2] and ct == cb and ct is not None:
                    self.put(cx, cy, 0xDD if q[0] else 0xDE, ct, self.bg(cx, cy))
                    continue
                elif n == 1:
                    continue
                else:
                    pattern = (top, bot)
                t = ct if pattern[0] else None
                b = cb if pattern[1] else None
                lay = PixelLayer(1, 2)
                lay.set(0, 0, t)
                lay.set(0, 1, b)
                self.pixels(lay, cx, cy, strict=False)

    # -- files ------------------------------------------------------------------------------
    def xbin(self):
        out = bytearray(b"XBIN\x1a")
        out += struct.pack("<HHBB", self.w, self.h, 16, 0)
        for c in self.cells:
            if c[1] & 0x80:
                raise ValueError("attribute with bit 7 set")
            out += bytes(c)
        return bytes(out)

    def save(self, path):
        with open(path, "wb") as f:
            f.write(self.xbin())


class PixelLayer:
    """Colour per half-cell pixel; None is transparent."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.p = [None] * (w * h)

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.p[y * self.w + x]
        return None

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y * self.w + x] = c

    def mask(self, x, y):
        return self.get(x, y) is not None


_GLYPH_ARMS = {cp(ch): arms for ch, arms in _BOX.items()}


def glyph_arms(b):
    """(up, down, left, right) weights of a box glyph byte, or None for any other glyph."""
    return _GLYPH_ARMS.get(b)


def is_line_glyph(b):
    return b in _GLYPH_ARMS


def broken_lines(c):
    """Places where a line drawn with the line tools does not meet its neighbour: every arm of
    such a cell must find the opposite arm, of the same weight, in the next cell.  Cells that
    text has overwritten since count as gaps.  Title brackets (┤ Title ├) may have loose
    up and down arms, and ends opened with line_label(brackets=False) stay open."""
    bad = []
    opposite = {0: (0, -1, 1), 1: (0, 1, 0), 2: (-1, 0, 3), 3: (1, 0, 2)}
    for (x, y) in sorted(c.arms):
        a = glyph_arms(c.get(x, y)[0])
        if a is None:
            bad.append((x, y, "not a line glyph"))
            continue
        for k, weight in enumerate(a):
            if not weight or (x, y, k) in c.loose:
                continue
            dx, dy, back = opposite[k]
            nx, ny = x + dx, y + dy
            if not c.inside(nx, ny):
                bad.append((x, y, "arm %d leaves the screen" % k))
                continue
            b = glyph_arms(c.get(nx, ny)[0])
            if b is None or b[back] != weight:
                bad.append((x, y, "arm %d meets %r" % (k, CP437_TO_UNI.get(c.get(nx, ny)[0]))))
    return bad


def read_xbin(data):
    """(width, height, cells) of an uncompressed XBin without palette or font."""
    if data[:5] != b"XBIN\x1a" or len(data) < 11:
        raise ValueError("not an XBin file")
    w, h, fh, flags = struct.unpack("<HHBB", data[5:11])
    if flags != 0 or fh != 16:
        raise ValueError("only plain XBin (font height 16, no palette, font or compression)")
    body = data[11:]
    if len(body) != 2 * w * h:
        raise ValueError("XBin body is %d bytes, expected %d" % (len(body), 2 * w * h))
    return w, h, [(body[2 * i], body[2 * i + 1]) for i in range(w * h)]
