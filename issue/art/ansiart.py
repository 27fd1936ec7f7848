"""Shared by the colour-text scripts: a canvas of 80-column cells, written out as ANSI art the
way an art editor saves it (CP437 bytes, SGR colours, cursor-forward over empty stretches,
CR LF line ends, the end-of-file mark and a SAUCE record with iCE colours off).

Colours are the VGA text attribute's: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
6 dark yellow (the magazine's palette has no brown), 7 light grey, 8-15 their bright
forms. Backgrounds are 0-7 only, since without iCE
colours the eighth bit blinks. Standard library only.
"""
import struct

ESC = "\x1b["
WIDTH = 80
# VGA colour number -> ANSI colour number (ANSI orders red before blue).
VGA_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]

BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DARKGREY, LBLUE, LGREEN, LCYAN, LRED, LMAGENTA, YELLOW, WHITE = range(8, 16)

BOX_STYLES = {"double": "╔╗╚╝═║", "single": "┌┐└┘─│"}

# Cells whose foreground never shows, and cells whose background never shows.
_NO_FG = {0x20}
_NO_BG = {0xDB}


# The glyphs of the low codes, which Python's cp437 codec leaves out. Tab, LF, CR, SUB and ESC
# are controls in an ANSI file, so their glyphs (○ ◙ ♪ → ←) cannot be written and are not here.
LOW_GLYPHS = {
    "☺": 0x01, "☻": 0x02, "♥": 0x03, "♦": 0x04, "♣": 0x05, "♠": 0x06, "•": 0x07, "◘": 0x08,
    "♂": 0x0B, "♀": 0x0C, "♫": 0x0E, "☼": 0x0F, "►": 0x10, "◄": 0x11, "↕": 0x12, "‼": 0x13,
    "¶": 0x14, "§": 0x15, "▬": 0x16, "↨": 0x17, "↑": 0x18, "↓": 0x19, "∟": 0x1C, "↔": 0x1D,
    "▲": 0x1E, "▼": 0x1F, "⌂": 0x7F,
}


def cp437(text):
    """text as code page 437 bytes, the low-code glyphs included."""
    out = bytearray()
    for ch in text:
        if ch in LOW_GLYPHS:
            out.append(LOW_GLYPHS[ch])
        else:
            b = ch.encode("cp437")
            assert b[0] >= 0x20, "control characters cannot be glyphs in an ANSI file"
            out += b
    return bytes(out)


class Canvas:
    def __init__(self, height, width=WIDTH):
        self.width = width
        self.height = height
        self.cells = [[[0x20, GREY, BLACK] for _ in range(width)] for _ in range(height)]

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def put(self, x, y, text, fg=None, bg=None):
        """Writes text (Unicode, in CP437's repertoire) from (x, y); None keeps a colour."""
        for i, byte in enumerate(cp437(text)):
            self.set(x + i, y, byte, fg, bg)

    def set(self, x, y, byte, fg=None, bg=None):
        if not self.inside(x, y):
            return
        assert bg is None or 0 <= bg < 8, "a background must be one of the eight dark colours"
        cell = self.cells[y][x]
        cell[0] = byte
        if fg is not None:
            cell[1] = fg
        if bg is not None:
            cell[2] = bg

    def fill(self, x0, y0, x1, y1, ch=" ", fg=None, bg=None):
        """Fills the cells x0..x1, y0..y1 inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, ch, fg, bg)

    def centre(self, y, text, fg=None, bg=None, x0=0, x1=None):
        x1 = self.width - 1 if x1 is None else x1
        span = x1 - x0 + 1
        self.put(x0 + (span - len(text)) // 2, y, text, fg, bg)

    def box(self, x0, y0, x1, y1, fg=None, bg=None, style="double"):
        """A frame on the cells x0..x1, y0..y1 inclusive."""
        tl, tr, bl, br, h, v = BOX_STYLES[style]
        self.put(x0, y0, tl + h * (x1 - x0 - 1) + tr, fg, bg)
        self.put(x0, y1, bl + h * (x1 - x0 - 1) + br, fg, bg)
        for y in range(y0 + 1, y1):
            self.put(x0, y, v, fg, bg)
            self.put(x1, y, v, fg, bg)

    def half(self, x, y, top, bottom):
        """One cell as two square-ish pixels."""
        if top == bottom:
            if top < 8:
                self.set(x, y, 0x20, top, top)
            else:
                self.set(x, y, 0xDB, top, BLACK)
        elif bottom < 8:
            self.set(x, y, 0xDF, top, bottom)  # upper half block over a dark background
        elif top < 8:
            self.set(x, y, 0xDC, bottom, top)  # lower half block over a dark background
        else:
            self.set(x, y, 0xDF, top, bottom - 8)

    # --- writing ---------------------------------------------------------------------

    def last_row(self):
        for y in range(self.height - 1, -1, -1):
            if any(not _blank(c) for c in self.cells[y]):
                return y
        return 0

    def encode(self):
        """The art as ANSI: one CR LF line per row, down to the last row with anything on it."""
        out = bytearray((ESC + "0m" + ESC + "2J").encode("ascii"))
        rows = self.last_row() + 1
        state = [GREY, BLACK]  # what the terminal holds after ESC[0m
        for y in range(rows):
            row = self.cells[y]
            end = self.width
            while end > 0 and _blank(row[end - 1]):
                end -= 1
            x = 0
            line = bytearray()
            while x < end:
                if _blank(row[x]):
                    run = x
                    while run < end and _blank(row[run]):
                        run += 1
                    if run - x >= 3:
                        line += (ESC + "%dC" % (run - x)).encode("ascii")
                        x = run
                        continue
                byte, fg, bg = row[x]
                want_fg = state[0] if byte in _NO_FG else fg
                want_bg = state[1] if byte in _NO_BG else bg
                if byte == 0x20 and bg == BLACK and state[1] == BLACK:
                    want_bg = BLACK
                line += _sgr(state, want_fg, want_bg).encode("ascii")
                state = [want_fg, want_bg]
                line.append(byte)
                x += 1
            if state[1] != BLACK:
                # Leave the line on a black background, as editors do, so nothing spills.
                line += _sgr(state, state[0], BLACK).encode("ascii")
                state = [state[0], BLACK]
            out += line + b"\r\n"
        out += (ESC + "0m").encode("ascii")
        return bytes(out), rows

    def save(self, path, title, group="Zephyrine", author="the Zephyrine team"):
        art, rows = self.encode()
        with open(path, "wb") as f:
            f.write(art + b"\x1a" + sauce(len(art), rows, title, author, group))
        return rows


def _blank(cell):
    return cell[0] in _NO_FG and cell[2] == BLACK


def _sgr(state, fg, bg):
    """The shortest SGR from the colours in state to fg on bg, or nothing."""
    cur_fg, cur_bg = state
    if (fg, bg) == (cur_fg, cur_bg):
        return ""
    parts = []
    if cur_fg >= 8 and fg < 8:
        parts.append("0")  # only a reset turns bold off in every editor
        if fg != GREY:
            parts.append("3%d" % VGA_TO_ANSI[fg])
        if bg != BLACK:
            parts.append("4%d" % VGA_TO_ANSI[bg])
        return ESC + ";".join(parts) + "m"
    if fg >= 8 and cur_fg < 8:
        parts.append("1")
    if fg != cur_fg:
        parts.append("3%d" % VGA_TO_ANSI[fg & 7])
    if bg != cur_bg:
        parts.append("4%d" % VGA_TO_ANSI[bg])
    return ESC + ";".join(parts) + "m"


def sauce(size, lines, title, author, group):
    def text(s, n):
        return s.encode("cp437").ljust(n, b" ")[:n]

    record = b"SAUCE00" + text(title, 35) + text(author, 20) + text(group, 20) + b"20240101"
    # Character data, ANSi, 80 columns, `lines` tall, no comments, no flags (iCE off).
    record += struct.pack("<IBBHHHHBB", size, 1, 1, WIDTH, lines, 0, 0, 0, 0)
    record += text("IBM VGA", 22).replace(b" ", b"\0")
    assert len(record) == 128
    return record


class Lcg:
    """Deterministic random numbers, the same everywhere."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state >> 8

    def below(self, n):
        return self.next() % n

    def random(self):
        return self.next() / float(1 << 24)


# --- a bold pixel font, drawn with half blocks: seven pixels (four rows) tall -----------

BIG = {
    "A": [".####.", "##..##", "##..##", "######", "##..##", "##..##", "##..##"],
    "B": ["#####.", "##..##", "##..##", "#####.", "##..##", "##..##", "#####."],
    "C": [".####.", "##..##", "##....", "##....", "##....", "##..##", ".####."],
    "D": ["#####.", "##..##", "##..##", "##..##", "##..##", "##..##", "#####."],
    "E": ["######", "##....", "##....", "#####.", "##....", "##....", "######"],
    "F": ["######", "##....", "##....", "#####.", "##....", "##....", "##...."],
    "G": [".####.", "##..##", "##....", "##.###", "##..##", "##..##", ".#####"],
    "H": ["##..##", "##..##", "##..##", "######", "##..##", "##..##", "##..##"],
    "I": ["####", ".##.", ".##.", ".##.", ".##.", ".##.", "####"],
    "J": ["....##", "....##", "....##", "....##", "##..##", "##..##", ".####."],
    "K": ["##..##", "##.##.", "####..", "###...", "####..", "##.##.", "##..##"],
    "L": ["##....", "##....", "##....", "##....", "##....", "##....", "######"],
    "M": ["##...##", "###.###", "#######", "##.#.##", "##...##", "##...##", "##...##"],
    "N": ["##..##", "###.##", "######", "##.###", "##..##", "##..##", "##..##"],
    "O": [".####.", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."],
    "P": ["#####.", "##..##", "##..##", "#####.", "##....", "##....", "##...."],
    "Q": [".####.", "##..##", "##..##", "##..##", "##.###", "##..##", ".###.#"],
    "R": ["#####.", "##..##", "##..##", "#####.", "####..", "##.##.", "##..##"],
    "S": [".####.", "##..##", "##....", ".####.", "....##", "##..##", ".####."],
    "T": ["######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##.."],
    "U": ["##..##", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."],
    "V": ["##..##", "##..##", "##..##", "##..##", "##..##", ".####.", "..##.."],
    "W": ["##...##", "##...##", "##...##", "##.#.##", "#######", "###.###", "##...##"],
    "X": ["##..##", "##..##", ".####.", "..##..", ".####.", "##..##", "##..##"],
    "Y": ["##..##", "##..##", "##..##", ".####.", "..##..", "..##..", "..##.."],
    "Z": ["######", "....##", "...##.", "..##..", ".##...", "##....", "######"],
    "0": [".####.", "##..##", "##.###", "######", "###.##", "##..##", ".####."],
    "1": ["..##", ".###", "####", "..##", "..##", "..##", "..##"],
    "2": [".####.", "##..##", "....##", "..###.", ".##...", "##....", "######"],
    "3": [".####.", "##..##", "....##", "..###.", "....##", "##..##", ".####."],
    "4": ["...###", "..####", ".##.##", "##..##", "######", "....##", "....##"],
    "5": ["######", "##....", "#####.", "....##", "....##", "##..##", ".####."],
    "6": [".####.", "##....", "##....", "#####.", "##..##", "##..##", ".####."],
    "7": ["######", "....##", "...##.", "..##..", "..##..", "..##..", "..##.."],
    "8": [".####.", "##..##", "##..##", ".####.", "##..##", "##..##", ".####."],
    "9": [".####.", "##..##", "##..##", ".#####", "....##", "....##", ".####."],
    "!": ["##", "##", "##", "##", "##", "..", "##"],
    "'": ["##", "##", ".#", "..", "..", "..", ".."],
    "-": ["....", "....", "....", "####", "....", "....", "...."],
    ".": ["..", "..", "..", "..", "..", "..", "##"],
    "&": [".###..", "##.##.", ".###..", ".###.#", "##.###", "##..##", ".###.#"],
    " ": ["...", "...", "...", "...", "...", "...", "..."],
}


def big_width(text, spacing=1):
    return sum(len(BIG[ch][0]) + spacing for ch in text) - spacing


def big_pixels(text, spacing=1):
    """The text as a set of (x, y) pixels, 7 tall."""
    out = set()
    x = 0
    for ch in text:
        glyph = BIG[ch]
        for y, row in enumerate(glyph):
            for i, bit in enumerate(row):
                if bit == "#":
                    out.add((x + i, y))
        x += len(glyph[0]) + spacing
    return out


def big_text(canvas, x0, y0, text, colours, shadow=None, spacing=1):
    """Draws text in the pixel font with its top-left cell at (x0, y0): `colours` gives one
    colour per pixel row (7 of them), `shadow` a colour one pixel down and right. The text
    takes four rows."""
    pix = big_pixels(text, spacing)
    layer = {}
    if shadow is not None:
        for (x, y) in pix:
            layer[(x + 1, y + 1)] = shadow
    for (x, y) in pix:
        layer[(x, y)] = colours[y]
    draw_layer(canvas, x0, y0, layer)


def draw_layer(canvas, x0, y0, layer):
    """Draws a dict of (x, y) -> colour 0-15 pixels, two pixels a cell, over the canvas;
    pixels not in the layer show the background of the cell beneath."""
    cells = {}
    for (x, y), c in layer.items():
        cells.setdefault((x, y // 2), [None, None])[y % 2] = c
    for (x, ty), (top, bottom) in cells.items():
        cx, cy = x0 + x, y0 + ty
        if not canvas.inside(cx, cy):
            continue
        back = canvas.cells[cy][cx][2]
        canvas.half(cx, cy, back if top is None else top, back if bottom is None else bottom)
