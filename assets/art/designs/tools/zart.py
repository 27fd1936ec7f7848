"""Small text-mode canvas for drawing the interface art, plus XBin reading and writing.

Cells are (character, attribute) pairs; characters are code page 437 bytes. Strings given to
text() are Unicode and are encoded with Python's cp437 codec, so box and block glyphs can be
written as they look ('═', '▓', '▀'). Backgrounds are kept to 0-7: the program runs without
blink and never sets attribute bit 7.
"""

import struct

# Glyphs by name, so drawing code reads as what it draws.
SPACE = 0x20
LIGHT, MEDIUM, DARK = 0xB0, 0xB1, 0xB2
FULL, LOWER, LEFT, RIGHT, UPPER = 0xDB, 0xDC, 0xDD, 0xDE, 0xDF
SHADES = (SPACE, LIGHT, MEDIUM, DARK, FULL)

# Box glyph sets: corners tl tr bl br, horizontal, vertical, tees l r t b, cross.
BOXES = {
    'single': '┌┐└┘─│├┤┬┴┼',
    'double': '╔╗╚╝═║╠╣╦╩╬',
    'dh':     '╒╕╘╛═│╞╡╤╧╪',   # double horizontals, single verticals
    'dv':     '╓╖╙╜─║╟╢╥╨╫',   # single horizontals, double verticals
}


# The picture symbols of codes 01h-1Fh and 7Fh, which the cp437 codec reads as control codes.
LOW = dict((c, i + 1) for i, c in enumerate('☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼'))
LOW['⌂'] = 0x7F


def cp(s):
    """Unicode (or an int code, or bytes) to a list of CP437 codes."""
    if isinstance(s, int):
        return [s]
    if isinstance(s, (bytes, bytearray)):
        return list(s)
    return [LOW[c] if c in LOW else c.encode('cp437')[0] for c in s]


def attr(fg, bg):
    assert 0 <= fg <= 15 and 0 <= bg <= 7, (fg, bg)
    return (bg << 4) | fg


class Canvas:
    def __init__(self, w, h, ch=SPACE, fg=7, bg=0):
        self.w, self.h = w, h
        self.ch = [[ch] * w for _ in range(h)]
        self.at = [[attr(fg, bg)] * w for _ in range(h)]

    # --- cells -----------------------------------------------------------------------------
    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def put(self, x, y, ch, fg=None, bg=None):
        """Set one cell; fg or bg None keeps the cell's current colour. Off-canvas is ignored
        so that decoration may run over the edge."""
        if not self.inside(x, y):
            return
        a = self.at[y][x]
        f = a & 15 if fg is None else fg
        b = a >> 4 if bg is None else bg
        if ch is not None:
            self.ch[y][x] = cp(ch)[0]
        self.at[y][x] = attr(f, b)

    def get(self, x, y):
        return self.ch[y][x], self.at[y][x]

    def fg(self, x, y):
        return self.at[y][x] & 15

    def bg(self, x, y):
        return self.at[y][x] >> 4

    def text(self, x, y, s, fg=None, bg=None):
        for i, c in enumerate(cp(s)):
            self.put(x + i, y, c, fg, bg)
        return x + len(cp(s))

    def ctext(self, y, s, fg=None, bg=None, x0=0, w=None):
        """Text centred in columns x0 .. x0+w-1."""
        w = self.w - x0 if w is None else w
        n = len(cp(s))
        return self.text(x0 + (w - n) // 2, y, s, fg, bg)

    def fill(self, x, y, w, h, ch=SPACE, fg=None, bg=None):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.put(i, j, ch, fg, bg)

    def recolour(self, x, y, w, h, fg=None, bg=None):
        self.fill(x, y, w, h, None, fg, bg)

    def hline(self, x, y, w, ch, fg=None, bg=None):
        self.fill(x, y, w, 1, ch, fg, bg)

    def vline(self, x, y, h, ch, fg=None, bg=None):
        self.fill(x, y, 1, h, ch, fg, bg)

    def box(self, x, y, w, h, style='single', fg=None, bg=None, fill=None):
        """A frame of w x h cells; fill (a background colour) clears the inside too."""
        tl, tr, bl, br, hz, vt = BOXES[style][:6]
        if fill is not None:
            self.fill(x + 1, y + 1, w - 2, h - 2, SPACE, fg, fill)
        self.put(x, y, tl, fg, bg)
        self.put(x + w - 1, y, tr, fg, bg)
        self.put(x, y + h - 1, bl, fg, bg)
        self.put(x + w - 1, y + h - 1, br, fg, bg)
        self.hline(x + 1, y, w - 2, hz, fg, bg)
        self.hline(x + 1, y + h - 1, w - 2, hz, fg, bg)
        self.vline(x, y + 1, h - 2, vt, fg, bg)
        self.vline(x + w - 1, y + 1, h - 2, vt, fg, bg)

    def blit(self, other, x, y, skip=None):
        """Copy another canvas in; cells whose character is `skip` stay transparent."""
        for j in range(other.h):
            for i in range(other.w):
                if skip is not None and other.ch[j][i] == skip:
                    continue
                if self.inside(x + i, y + j):
                    self.ch[y + j][x + i] = other.ch[j][i]
                    self.at[y + j][x + i] = other.at[j][i]

    def copy(self):
        c = Canvas(self.w, self.h)
        c.ch = [r[:] for r in self.ch]
        c.at = [r[:] for r in self.at]
        return c

    # --- shading ---------------------------------------------------------------------------
    def hramp(self, x, y, cells):
        for i, (ch, f, b) in enumerate(cells):
            self.put(x + i, y, ch, f, b)

    # --- XBin ------------------------------------------------------------------------------
    def to_xb(self):
        out = bytearray(b'XBIN\x1a')
        out += struct.pack('<HHBB', self.w, self.h, 16, 0)
        for j in range(self.h):
            for i in range(self.w):
                out.append(self.ch[j][i])
                out.append(self.at[j][i])
        return bytes(out)

    def save(self, path):
        with open(path, 'wb') as f:
            f.write(self.to_xb())


def load_xb(path):
    """Reads the plain XBin files this tool writes (no palette, font or compression)."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:5] != b'XBIN\x1a' or len(data) < 11:
        raise ValueError('%s: not an XBin file' % path)
    w, h, fh, flags = struct.unpack('<HHBB', data[5:11])
    if flags != 0:
        raise ValueError('%s: flags %02x not supported' % (path, flags))
    body = data[11:]
    if len(body) != w * h * 2:
        raise ValueError('%s: %d bytes of cells, expected %d' % (path, len(body), w * h * 2))
    c = Canvas(w, h)
    for j in range(h):
        for i in range(w):
            k = (j * w + i) * 2
            c.ch[j][i] = body[k]
            c.at[j][i] = body[k + 1]
    return c


# --- gradients -------------------------------------------------------------------------------

def ramp(colours, steps=(LIGHT, MEDIUM, DARK)):
    """Cells that fade through the given colours: each colour solid, then the shade glyphs
    between it and the next. Of two neighbours the darker-numbered one (0-7) must be able to
    serve as background."""
    cells = []
    for k, c in enumerate(colours):
        cells.append(solid(c))
        if k + 1 == len(colours):
            break
        n = colours[k + 1]
        if n < 8:           # the next colour becomes the background, this one fades out
            for s in reversed(steps):
                cells.append((s, c, n))
        else:
            assert c < 8, 'two bright colours cannot be shaded into each other'
            for s in steps:
                cells.append((s, n, c))
    return cells


def solid(c):
    return (SPACE, 0, c) if c < 8 else (FULL, c, 0)


def stretch(cells, n):
    """Resample a ramp to n cells."""
    if n <= 0:
        return []
    if n == 1:
        return [cells[0]]
    return [cells[round(i * (len(cells) - 1) / (n - 1))] for i in range(n)]


# --- half-block pixels -----------------------------------------------------------------------

class Pixels:
    """A picture of w x 2h pixels laid on a canvas with the half-block glyphs: every cell shows
    a top and a bottom pixel. Pixel None is transparent."""

    def __init__(self, w, h2):
        self.w, self.h = w, h2
        self.p = [[None] * w for _ in range(h2)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.p[y][x]
        return None

    def render(self, cv, x0, y0, under=None, mix=None):
        """Draw onto canvas cv with pixel (0,0) at the top half of cell (x0, y0). `under` gives
        the colour a transparent half shows (default: the cell's background). `mix(top,
        bottom)` gives a cell for two bright halves, which no glyph can show."""
        bad = 0
        for cy in range(0, self.h, 2):
            for cx in range(self.w):
                t = self.get(cx, cy)
                b = self.get(cx, cy + 1)
                X, Y = x0 + cx, y0 + cy // 2
                if not cv.inside(X, Y) or (t is None and b is None):
                    continue
                back = cv.bg(X, Y) if under is None else under
                if t is None:
                    t = back
                if b is None:
                    b = back
                if t == b:
                    cv.put(X, Y, *(solid(t)))
                elif b < 8:
                    cv.put(X, Y, UPPER, t, b)
                elif t < 8:
                    cv.put(X, Y, LOWER, b, t)
                elif mix is not None:
                    cv.put(X, Y, *mix(t, b))
                else:               # two bright halves: the lower one is shown dimmed
                    cv.put(X, Y, UPPER, t, b - 8)
                    bad += 1
        return bad


def bitmap(rows):
    """A list of strings ('#' or a colour key) into a set of pixel coordinates with keys."""
    pts = {}
    for y, r in enumerate(rows):
        for x, c in enumerate(r):
            if c not in ' .':
                pts[(x, y)] = c
    return pts
