"""Shared helpers for deriving Zephyrine's 8x16 screen fonts.

These scripts are run by hand, once, to regenerate the font source files
from fonts shipped in Debian packages. The build never runs them; it only
reads the resulting .txt files.

A glyph here is a list of 16 ints, one per scan line (top first), with the
leftmost pixel in bit 7. A font is a list of 256 such glyphs in CP437 order.
"""

from __future__ import annotations

import gzip
import struct
from pathlib import Path

ROWS = 16
BLANK = [0] * ROWS

# ---------------------------------------------------------------------------
# CP437 <-> Unicode
# ---------------------------------------------------------------------------

# The "graphic" meaning of the control range and DEL, as shown by a PC in
# text mode. Python's cp437 codec (like iconv) only knows these as controls.
_CP437_LOW = (
    "\u0000\u263A\u263B\u2665\u2666\u2663\u2660\u2022"
    "\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B\u263C"
    "\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8"
    "\u2191\u2193\u2192\u2190\u221F\u2194\u25B2\u25BC"
)


def cp437_unicode(code: int) -> int:
    """Unicode code point shown for a CP437 byte."""
    if code < 0x20:
        return ord(_CP437_LOW[code])
    if code == 0x7F:
        return 0x2302  # house
    return ord(bytes([code]).decode("cp437"))


CP437 = [cp437_unicode(c) for c in range(256)]

# Fallbacks for a code point a source lacks: try these in order.
UNICODE_FALLBACK = {
    0x03B2: [0x00DF],          # beta vs. German sharp s (CP437 E1h is both)
    0x00DF: [0x03B2],
    0x00B5: [0x03BC],          # micro sign vs. mu
    0x03BC: [0x00B5],
    0x2126: [0x03A9],          # ohm vs. omega
    0x03A9: [0x2126],
    0x2208: [0x03B5],
    0x03B5: [0x2208],
    0x2205: [0x03C6],
    0x03C6: [0x2205],
    0x2219: [0x00B7, 0x2022],
    0x00B7: [0x2219],
    0x25A0: [0x25AE],
    0x2302: [0x2303],
}

# ---------------------------------------------------------------------------
# Readers: read_pcf() and read_psf_unicode() give unicode -> 16-row glyph,
# cut to the leftmost 8 columns.
# ---------------------------------------------------------------------------


def _open(path: str | Path) -> bytes:
    data = Path(path).read_bytes()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    return data


def _rows_from_bytes(raw: bytes, height: int, width: int) -> list[int]:
    """Rows of a PSF-style bitmap (each row padded to whole bytes), cut to 8 columns."""
    bpr = (width + 7) // 8
    rows = []
    for r in range(height):
        chunk = raw[r * bpr:(r + 1) * bpr]
        value = int.from_bytes(chunk, "big")
        # keep the leftmost 8 pixels
        rows.append((value >> (bpr * 8 - 8)) & 0xFF)
    return rows


def read_psf(path: str | Path):
    """Read a PSF1 or PSF2 console font.

    Returns (glyphs, table, width, height): glyphs in file order, and a dict
    unicode -> glyph index (empty if the file has no unicode table).
    """
    data = _open(path)
    table: dict[int, int] = {}
    if data[:2] == b"\x36\x04":
        mode, charsize = data[2], data[3]
        count = 512 if mode & 1 else 256
        width, height = 8, charsize
        off = 4
        glyphs = [
            _rows_from_bytes(data[off + i * charsize: off + (i + 1) * charsize], height, width)
            for i in range(count)
        ]
        pos = off + count * charsize
        if mode & 2:
            for i in range(count):
                in_seq = False
                while pos + 1 < len(data):
                    (u,) = struct.unpack_from("<H", data, pos)
                    pos += 2
                    if u == 0xFFFF:
                        break
                    if u == 0xFFFE:
                        in_seq = True
                    if not in_seq:
                        table.setdefault(u, i)
        return glyphs, table, width, height
    if data[:4] == b"\x72\xb5\x4a\x86":
        _, hdr, flags, count, charsize, height, width = struct.unpack_from("<7I", data, 4)
        glyphs = [
            _rows_from_bytes(data[hdr + i * charsize: hdr + (i + 1) * charsize], height, width)
            for i in range(count)
        ]
        pos = hdr + count * charsize
        if flags & 1:
            for i in range(count):
                end = data.index(b"\xff", pos)
                entry = data[pos:end]
                pos = end + 1
                single = entry.split(b"\xfe")[0].decode("utf-8")
                for ch in single:
                    table.setdefault(ord(ch), i)
        return glyphs, table, width, height
    raise ValueError(f"{path}: not a PSF font")


def read_psf_unicode(path: str | Path) -> dict[int, list[int]]:
    glyphs, table, _, height = read_psf(path)
    if height != ROWS:
        raise ValueError(f"{path}: glyphs are {height} rows, want {ROWS}")
    return {u: glyphs[i] for u, i in table.items()}


# PCF table types and format bits (see the X11 PCF format notes)
_PCF_METRICS = 1 << 2
_PCF_BITMAPS = 1 << 3
_PCF_BDF_ENCODINGS = 1 << 5
_PCF_ACCELERATORS = 1 << 1
_PCF_BDF_ACCELERATORS = 1 << 8
_PCF_COMPRESSED_METRICS = 0x100


def read_pcf(path: str | Path) -> dict[int, list[int]]:
    """Read an X11 PCF bitmap font into unicode -> 16-row glyph (8 columns).

    Glyphs are placed in a 16-row cell whose baseline sits at the font's
    ascent, so every glyph keeps its vertical position.
    """
    data = _open(path)
    if data[:4] != b"\x01fcp":
        raise ValueError(f"{path}: not a PCF font")
    (ntables,) = struct.unpack_from("<I", data, 4)
    toc = {}
    for i in range(ntables):
        ttype, fmt, size, offset = struct.unpack_from("<4I", data, 8 + i * 16)
        toc[ttype] = (fmt, size, offset)

    def endian(fmt: int) -> str:
        return ">" if fmt & 4 else "<"

    # font ascent
    acc = toc.get(_PCF_BDF_ACCELERATORS) or toc[_PCF_ACCELERATORS]
    _, _, off_a = acc
    (fmt,) = struct.unpack_from("<I", data, off_a)
    e = endian(fmt)
    font_ascent, font_descent = struct.unpack_from(e + "ii", data, off_a + 4 + 8)
    if font_ascent + font_descent != ROWS:
        raise ValueError(f"{path}: cell is {font_ascent + font_descent} rows, want {ROWS}")

    # metrics
    _, _, off_m = toc[_PCF_METRICS]
    (fmt,) = struct.unpack_from("<I", data, off_m)
    e = endian(fmt)
    metrics = []
    if fmt & _PCF_COMPRESSED_METRICS:
        (count,) = struct.unpack_from(e + "H", data, off_m + 4)
        p = off_m + 6
        for _ in range(count):
            lsb, rsb, cw, asc, desc = (b - 0x80 for b in data[p:p + 5])
            metrics.append((lsb, rsb, cw, asc, desc))
            p += 5
    else:
        (count,) = struct.unpack_from(e + "I", data, off_m + 4)
        p = off_m + 8
        for _ in range(count):
            lsb, rsb, cw, asc, desc, _attr = struct.unpack_from(e + "6h", data, p)
            metrics.append((lsb, rsb, cw, asc, desc))
            p += 12

    # bitmaps
    _, _, off_b = toc[_PCF_BITMAPS]
    (fmt,) = struct.unpack_from("<I", data, off_b)
    e = endian(fmt)
    pad = 1 << (fmt & 3)
    msbit = bool(fmt & 8)
    msbyte = bool(fmt & 4)
    unit = 1 << ((fmt >> 4) & 3)
    (count,) = struct.unpack_from(e + "I", data, off_b + 4)
    offsets = struct.unpack_from(e + f"{count}I", data, off_b + 8)
    sizes = struct.unpack_from(e + "4I", data, off_b + 8 + 4 * count)
    base = off_b + 8 + 4 * count + 16
    bits = data[base: base + sizes[fmt & 3]]

    def glyph_rows(i: int) -> list[int]:
        lsb, rsb, _cw, asc, desc = metrics[i]
        w = rsb - lsb
        h = asc + desc
        bpr = ((w + 7) // 8 + pad - 1) // pad * pad
        raw = bytearray(bits[offsets[i]: offsets[i] + bpr * h])
        if not msbit:
            raw = bytearray(int(f"{b:08b}"[::-1], 2) for b in raw)
        if msbit != msbyte and unit > 1:
            for k in range(0, len(raw), unit):
                raw[k:k + unit] = raw[k:k + unit][::-1]
        cell = [0] * ROWS
        top = font_ascent - asc
        for r in range(h):
            row = int.from_bytes(raw[r * bpr:(r + 1) * bpr], "big")
            row_bits = bpr * 8
            for x in range(w):
                if row >> (row_bits - 1 - x) & 1:
                    cx = lsb + x
                    cy = top + r
                    if 0 <= cx < 8 and 0 <= cy < ROWS:
                        cell[cy] |= 0x80 >> cx
        return cell

    # encodings
    _, _, off_e = toc[_PCF_BDF_ENCODINGS]
    (fmt,) = struct.unpack_from("<I", data, off_e)
    e = endian(fmt)
    min2, max2, min1, max1, _default = struct.unpack_from(e + "5H", data, off_e + 4)
    n = (max2 - min2 + 1) * (max1 - min1 + 1)
    idx = struct.unpack_from(e + f"{n}H", data, off_e + 14)
    out: dict[int, list[int]] = {}
    k = 0
    for b1 in range(min1, max1 + 1):
        for b2 in range(min2, max2 + 1):
            gi = idx[k]
            k += 1
            if gi != 0xFFFF:
                out[b1 * 256 + b2] = glyph_rows(gi)
    return out


def by_cp437(source: dict[int, list[int]]) -> tuple[list[list[int] | None], list[int]]:
    """Pick the CP437 repertoire from a unicode-keyed font.

    Returns (glyphs, missing codes); a missing glyph is None.
    """
    glyphs: list[list[int] | None] = []
    missing = []
    for code in range(256):
        u = CP437[code]
        g = source.get(u)
        for alt in UNICODE_FALLBACK.get(u, []):
            if g is not None:
                break
            g = source.get(alt)
        if g is None:
            missing.append(code)
        glyphs.append(list(g) if g is not None else None)
    return glyphs, missing


# ---------------------------------------------------------------------------
# Fixed glyphs every font must carry exactly
# ---------------------------------------------------------------------------


def enforce_fixed(font: list[list[int]]) -> None:
    """Blank 00h, 20h and FFh; make the full and half blocks exact."""
    font[0x00] = list(BLANK)
    font[0x20] = list(BLANK)
    font[0xFF] = list(BLANK)
    font[0xDB] = [0xFF] * 16
    font[0xDC] = [0x00] * 8 + [0xFF] * 8
    font[0xDD] = [0xF0] * 16
    font[0xDE] = [0x0F] * 16
    font[0xDF] = [0xFF] * 8 + [0x00] * 8


# Shades for 9-dot cells. The VGA leaves the ninth column of B0h-B2h blank, so
# a pattern that repeats every two dots shows a seam at every cell edge; these
# repeat every three (their third column is always blank, like the ninth), so
# a row of cells tiles without one. Vertically they repeat within 16 rows.
SHADES = {
    0xB0: [0b10010010, 0, 0b01001001, 0] * 4,                          # 1/6 lit
    0xB1: [0b11011011, 0b10010010, 0b11011011, 0b01001001] * 4,       # 1/2 lit
    0xB2: [0b11011011] * 16,                                           # 2/3 lit
}

LINES = range(0xB3, 0xDB)  # single and double line glyphs


def enforce_screen_cells(font: list[list[int]], adapter: list[list[int]]) -> None:
    """Shades and line glyphs every screen font shares.

    The line glyphs are the adapter font's, so a frame meets the cell edges
    on the same rows and columns whichever font is loaded: single lines on
    row 7 and column 4, doubles on rows 6 and 8 and columns 3 and 5.
    """
    for code, glyph in SHADES.items():
        font[code] = list(glyph)
    for code in LINES:
        font[code] = list(adapter[code])


def check_font(font: list[list[int]]) -> None:
    assert len(font) == 256
    for code, g in enumerate(font):
        assert g is not None and len(g) == ROWS and all(0 <= r <= 0xFF for r in g), hex(code)
    for code in (0xB0, 0xB1, 0xB2):
        assert any(font[code]), f"shade {code:02X}h is empty"
    assert font[0xDB] == [0xFF] * 16
    assert font[0xDC] == [0] * 8 + [0xFF] * 8
    assert font[0xDD] == [0xF0] * 16
    assert font[0xDE] == [0x0F] * 16
    assert font[0xDF] == [0xFF] * 8 + [0] * 8
    assert font[0] == BLANK and font[0x20] == BLANK and font[0xFF] == BLANK


# ---------------------------------------------------------------------------
# Glyph transforms
# ---------------------------------------------------------------------------


def embolden(g: list[int], keep_gaps: bool = True) -> list[int]:
    """Smear one pixel to the right (the classic way to bold a bitmap).

    With keep_gaps a pixel is only added where it does not close a one-pixel
    gap, so the middle of 'M' or the counters of small letters stay open.
    """
    out = []
    for r in g:
        grow = r >> 1
        if keep_gaps:
            grow &= ~(r << 1)
        out.append((r | grow) & 0xFF)
    return out


def shift(g: list[int], dx: int = 0, dy: int = 0) -> list[int]:
    """Move a glyph right by dx and down by dy (negative: left/up)."""
    out = [0] * ROWS
    for y, r in enumerate(g):
        ny = y + dy
        if 0 <= ny < ROWS:
            out[ny] = ((r >> dx) if dx >= 0 else (r << -dx)) & 0xFF
    return out


def bbox(g: list[int]):
    """(top, bottom, left, right) of the inked area, inclusive, or None."""
    rows = [y for y in range(len(g)) if g[y]]
    if not rows:
        return None
    ink = 0
    for r in g:
        ink |= r
    cols = [x for x in range(8) if ink & (0x80 >> x)]
    return rows[0], rows[-1], cols[0], cols[-1]


def pixel(g: list[int], x: int, y: int) -> int:
    if 0 <= x < 8 and 0 <= y < ROWS:
        return (g[y] >> (7 - x)) & 1
    return 0


def from_art(art: str) -> list[int]:
    """Glyph from 16 lines of '#'/'.' art (shorter art is padded at the bottom)."""
    lines = [ln.strip() for ln in art.strip("\n").splitlines()]
    rows = []
    for ln in lines:
        ln = ln.ljust(8, ".")[:8]
        rows.append(int("".join("1" if c == "#" else "0" for c in ln), 2))
    return (rows + [0] * ROWS)[:ROWS]


def embolden_down(g: list[int], keep_gaps: bool = True) -> list[int]:
    """Smear one pixel downwards: horizontal strokes become two rows thick.

    With keep_gaps a one-row gap (the dot of an 'i', the eye of an 'e') is
    never filled.
    """
    out = []
    for y in range(ROWS):
        above = g[y - 1] if y else 0
        below = g[y + 1] if y + 1 < ROWS else 0
        grow = above
        if keep_gaps:
            # never bridge a blank row between two parts (an accent and its letter)
            grow = 0 if (g[y] == 0 and below) else above & ~below
        out.append(g[y] | grow)
    return out


def embolden_up(g: list[int], keep_gaps: bool = True) -> list[int]:
    """Smear one pixel upwards (horizontal strokes two rows thick, baseline kept)."""
    return flip(embolden_down(flip(g), keep_gaps))


def set_pixel(g: list[int], x: int, y: int, on: bool = True) -> None:
    if 0 <= x < 8 and 0 <= y < ROWS:
        if on:
            g[y] |= 0x80 >> x
        else:
            g[y] &= ~(0x80 >> x) & 0xFF


def run_length(g, x, y, dx, dy) -> int:
    """How many inked pixels in a row starting at (x, y) going (dx, dy)."""
    n = 0
    while pixel(g, x, y):
        n += 1
        x += dx
        y += dy
    return n


def square_corners(g: list[int], arm: int = 2) -> list[int]:
    """Fill the notch of every cut corner, turning curves into right angles.

    An empty pixel is filled when strokes at least `arm` pixels long start
    beside it in two perpendicular directions and meet diagonally, i.e. the
    pixel is the missing corner of an L.
    """
    out = list(g)
    for y in range(ROWS):
        for x in range(8):
            if pixel(g, x, y):
                continue
            for dx, dy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
                if not pixel(g, x + dx, y + dy):
                    continue
                if pixel(g, x - dx, y) or pixel(g, x, y - dy):
                    continue
                if run_length(g, x + dx, y, dx, 0) >= arm and run_length(g, x, y + dy, 0, dy) >= arm:
                    set_pixel(out, x, y, True)
                    break
    return out


def slant(g: list[int], baseline: int, step: int = 5) -> list[int]:
    """Lean a glyph to the right, as in italic: each row moves right one
    pixel per `step` rows above the baseline, and left below it.

    The whole glyph may move sideways first so the lean keeps every pixel
    inside the cell; a glyph too wide for that leans less (or not at all).
    """
    if not any(g):
        return list(g)
    for k in (step, step + 2, step + 5, None):
        if k is None:
            return list(g)

        def offset(y: int) -> int:
            return (baseline - y) // k if y <= baseline else -((y - baseline + k - 1) // k)

        lo = min(min(x for x in range(8) if pixel(g, x, y)) + offset(y) for y in range(ROWS) if g[y])
        hi = max(max(x for x in range(8) if pixel(g, x, y)) + offset(y) for y in range(ROWS) if g[y])
        if hi - lo > 7:
            continue
        # move back into the cell, as little as possible
        pre = -lo if lo < 0 else (7 - hi if hi > 7 else 0)
        out = []
        for y, r in enumerate(g):
            d = offset(y) + pre
            out.append(((r >> d) if d >= 0 else (r << -d)) & 0xFF)
        return out
    return list(g)


def remap_rows(g: list[int], sources: list[list[int]]) -> list[int]:
    """New glyph whose row y is the union of the source rows sources[y]."""
    out = []
    for rows in sources:
        r = 0
        for s in rows:
            r |= g[s]
        out.append(r)
    return out


def cut_row(g: list[int], row: int) -> list[int]:
    """Clear one scan line wherever it crosses an upright or a curve,
    leaving strokes that run along it: a thin gap right through a line of
    text, the 'speed line' of a futuristic face."""
    out = list(g)
    for x in range(8):
        if pixel(g, x, row) and (pixel(g, x, row - 1) or pixel(g, x, row + 1)):
            set_pixel(out, x, row, False)
    return out


# ---------------------------------------------------------------------------
# Font source file
# ---------------------------------------------------------------------------


def write_font(path: str | Path, header: list[str], font: list[list[int]]) -> None:
    check_font(font)
    lines = [f"# {h}".rstrip() for h in header]
    lines.append("")
    for code, g in enumerate(font):
        lines.append(f"glyph 0x{code:02X}")
        for r in g:
            lines.append("".join("#" if r & (0x80 >> x) else "." for x in range(8)))
        lines.append("")
    Path(path).write_text("\n".join(lines))


def read_font(path: str | Path) -> list[list[int]]:
    """Read a font source file back (lenient; fontbuild does the strict check)."""
    font: list[list[int]] = []
    cur: list[int] | None = None
    for line in Path(path).read_text().splitlines():
        s = line.strip()
        if cur is not None and len(cur) < ROWS:
            cur.append(int("".join("1" if c == "#" else "0" for c in s), 2))
        elif s.startswith("glyph"):
            cur = []
            font.append(cur)
    return font


# ---------------------------------------------------------------------------
# Box drawing: which sides each line glyph B3h-DAh reaches, and how
# (1 = single line, 2 = double line), as (up, down, left, right).
# ---------------------------------------------------------------------------

BOX_SIDES = {
    0xB3: (1, 1, 0, 0), 0xB4: (1, 1, 1, 0), 0xB5: (1, 1, 2, 0), 0xB6: (2, 2, 1, 0),
    0xB7: (0, 2, 1, 0), 0xB8: (0, 1, 2, 0), 0xB9: (2, 2, 2, 0), 0xBA: (2, 2, 0, 0),
    0xBB: (0, 2, 2, 0), 0xBC: (2, 0, 2, 0), 0xBD: (2, 0, 1, 0), 0xBE: (1, 0, 2, 0),
    0xBF: (0, 1, 1, 0), 0xC0: (1, 0, 0, 1), 0xC1: (1, 0, 1, 1), 0xC2: (0, 1, 1, 1),
    0xC3: (1, 1, 0, 1), 0xC4: (0, 0, 1, 1), 0xC5: (1, 1, 1, 1), 0xC6: (1, 1, 0, 2),
    0xC7: (2, 2, 0, 1), 0xC8: (2, 0, 0, 2), 0xC9: (0, 2, 0, 2), 0xCA: (2, 0, 2, 2),
    0xCB: (0, 2, 2, 2), 0xCC: (2, 2, 0, 2), 0xCD: (0, 0, 2, 2), 0xCE: (2, 2, 2, 2),
    0xCF: (1, 0, 2, 2), 0xD0: (2, 0, 1, 1), 0xD1: (0, 1, 2, 2), 0xD2: (0, 2, 1, 1),
    0xD3: (2, 0, 0, 1), 0xD4: (1, 0, 0, 2), 0xD5: (0, 1, 0, 2), 0xD6: (0, 2, 0, 1),
    0xD7: (2, 2, 1, 1), 0xD8: (1, 1, 2, 2), 0xD9: (1, 0, 1, 0), 0xDA: (0, 1, 0, 1),
}


def _runs(bits: list[int]) -> list[tuple[int, int]]:
    runs, start = [], None
    for i, b in enumerate(bits + [0]):
        if b and start is None:
            start = i
        elif not b and start is not None:
            runs.append((start, i - 1))
            start = None
    return runs


def box_edges(g: list[int]):
    """Ink runs on each edge of a glyph: (top, bottom, left, right)."""
    top = _runs([pixel(g, x, 0) for x in range(8)])
    bottom = _runs([pixel(g, x, ROWS - 1) for x in range(8)])
    left = _runs([pixel(g, 0, y) for y in range(ROWS)])
    right = _runs([pixel(g, 7, y) for y in range(ROWS)])
    return top, bottom, left, right


def box_problems(font: list[list[int]]) -> list[str]:
    """Line glyphs that miss a cell edge or don't line up with each other."""
    problems = []
    seen: dict[tuple[int, int], tuple] = {}
    for code, sides in BOX_SIDES.items():
        edges = box_edges(font[code])
        for axis, (want, runs) in enumerate(zip(sides, edges)):
            if len(runs) != want:
                problems.append(f"{code:02X}h side {'UDLR'[axis]}: {len(runs)} lines, want {want}")
                continue
            if want:
                key = (axis // 2, want)  # vertical/horizontal, single/double
                ref = seen.setdefault(key, tuple(runs))
                if tuple(runs) != ref:
                    problems.append(f"{code:02X}h side {'UDLR'[axis]}: lines at {runs}, others at {list(ref)}")
    return problems


# ---------------------------------------------------------------------------
# Building missing glyphs out of a font's own parts
# ---------------------------------------------------------------------------


def crop(g: list[int]) -> list[int]:
    """The inked rows of a glyph, shifted flush left (an accent 'stamp')."""
    box = bbox(g)
    if box is None:
        return []
    top, bottom, left, _ = box
    return [(g[y] << left) & 0xFF for y in range(top, bottom + 1)]


def stamp_width(rows: list[int]) -> int:
    ink = 0
    for r in rows:
        ink |= r
    return 8 - (ink & -ink).bit_length() + 1 if ink else 0


def mirror(g: list[int]) -> list[int]:
    return [int(f"{r:08b}"[::-1], 2) for r in g]


def flip(g: list[int]) -> list[int]:
    return list(reversed(g))


def rotate180(g: list[int]) -> list[int]:
    return mirror(flip(g))


def overlay(*glyphs: list[int]) -> list[int]:
    out = [0] * ROWS
    for g in glyphs:
        out = [a | b for a, b in zip(out, g)]
    return out


def place(rows: list[int], left: int, top: int) -> list[int]:
    """A glyph holding a stamp with its top-left corner at (left, top)."""
    g = [0] * ROWS
    for i, r in enumerate(rows):
        y = top + i
        if 0 <= y < ROWS:
            g[y] = ((r >> left) if left >= 0 else (r << -left)) & 0xFF
    return g


def ink_center(g: list[int], top: int = 0, bottom: int = ROWS - 1) -> float:
    """Horizontal centre of the ink between two rows (inclusive)."""
    ink = 0
    for y in range(top, bottom + 1):
        ink |= g[y]
    cols = [x for x in range(8) if ink & (0x80 >> x)]
    return (cols[0] + cols[-1]) / 2 if cols else 3.5


def squash(g: list[int], rows_to_drop: int, keep_below: int) -> list[int]:
    """Make a glyph shorter by merging rows, keeping its baseline.

    Each step merges the pair of adjacent inked rows that differ least
    (straight parts of stems first), nearest the middle of the glyph, and
    what lies above moves down a row. Rows at or below `keep_below` stay.
    """
    g = list(g)
    for _ in range(rows_to_drop):
        box = bbox(g)
        if box is None:
            break
        top = box[0]
        mid = (top + keep_below) / 2
        candidates = [y for y in range(top, keep_below) if g[y] and g[y + 1]]
        if not candidates:
            break
        y = min(candidates, key=lambda r: (bin(g[r] ^ g[r + 1]).count("1"), abs(r + 0.5 - mid), r))
        g[y + 1] |= g[y]
        del g[y]
        g.insert(0, 0)
    return g


def add_accent(base: list[int], accent: list[int], gap: int = 1, min_top: int = 0,
               center: float | None = None, keep_below: int = 11) -> list[int]:
    """Put an accent stamp above a letter, centred on its ink.

    If the accent would not fit above the letter with `gap` blank rows in
    between, the letter is squashed to make room (its baseline stays).
    """
    box = bbox(base)
    if box is None or not accent:
        return list(base)
    top = box[0]
    need = len(accent) + gap
    if top - need < min_top:
        base = squash(base, min_top + need - top, keep_below)
        top = bbox(base)[0]
    acc_top = max(min_top, top - need)
    if center is None:
        center = ink_center(base, top, top + 3)
    left = round(center - (stamp_width(accent) - 1) / 2)
    left = max(0, min(8 - stamp_width(accent), left))
    return overlay(base, place(accent, left, acc_top))


def add_below(base: list[int], mark: list[int], row: int, center: float | None = None) -> list[int]:
    """Put a mark (e.g. a cedilla) with its top at `row`, centred on the letter."""
    if center is None:
        center = ink_center(base)
    left = round(center - (stamp_width(mark) - 1) / 2)
    left = max(0, min(8 - stamp_width(mark), left))
    cleared = list(base)
    for i in range(len(mark)):
        if row + i < ROWS:
            cleared[row + i] = 0
    return overlay(cleared, place(mark, left, row))


def without_dot(i_glyph: list[int], x_top: int) -> list[int]:
    """Dotless i: keep only what lies at or below the x-height."""
    return [r if y >= x_top else 0 for y, r in enumerate(i_glyph)]


def add_serifs(g: list[int], capital: bool, min_stem: int = 3) -> list[int]:
    """Give a one-pixel-stroke glyph serifs.

    Every vertical stem (a column run of at least `min_stem` pixels) whose
    end stands free gets a foot: one pixel each side at its bottom end, and
    at its top end one each side for capitals or just on the left for small
    letters (the slab of an 'n' or 'l'). A serif pixel is only added where it
    touches nothing but its own stem, so strokes never run together.
    """
    out = list(g)
    for x in range(8):
        y = 0
        while y < ROWS:
            if not pixel(g, x, y):
                y += 1
                continue
            start = y
            while y < ROWS and pixel(g, x, y):
                y += 1
            end = y - 1
            if end - start + 1 < min_stem:
                continue
            for row, outward in ((start, -1), (end, +1)):
                # the stem must stop here by itself: nothing beside its end or beyond it
                if any(pixel(g, x + dx, row + dy) for dx in (-1, 1) for dy in (0, outward)):
                    continue
                sides = (-1, +1) if (outward > 0 or capital) else (-1,)
                for side in sides:
                    if _serif_room(g, x + side, row, side, outward) and \
                            not any(pixel(out, x + 2 * side, row + dy) for dy in (-1, 0, 1)):
                        set_pixel(out, x + side, row)
    if capital:
        out = _arm_ticks(g, out)
    return out


def _arm_ticks(g: list[int], out: list[int]) -> list[int]:
    """Serifs on the free ends of a capital's top and bottom arms (E, T, Z)."""
    box = bbox(g)
    if box is None:
        return out
    top, bottom = box[0], box[1]
    for row, inward in ((top, +1), (bottom, -1)):
        for x in range(8):
            if not pixel(g, x, row):
                continue
            for direction in (-1, +1):
                # x is the end of an arm at least 3 long, going the other way
                if pixel(g, x + direction, row) or run_length(g, x, row, -direction, 0) < 3:
                    continue
                if any(pixel(g, x + direction, row + dy) for dy in (-1, 0, 1)):
                    continue
                if pixel(g, x, row - inward) or pixel(g, x, row + inward):
                    continue
                if not any(pixel(g, x + dx, row + 2 * inward) for dx in (-1, 0, 1)):
                    set_pixel(out, x, row + inward)
    return out


def _serif_room(g: list[int], sx: int, row: int, side: int, outward: int) -> bool:
    """Whether a serif pixel at (sx, row) would touch only its stem."""
    if not 0 <= sx < 8:
        return False
    if pixel(g, sx, row) or pixel(g, sx, row - outward) or pixel(g, sx, row + outward):
        return False
    return not any(pixel(g, sx + side, row + dy) for dy in (-1, 0, 1))


def add_spurs(g: list[int], min_stem: int = 6, outward_only: bool = False) -> list[int]:
    """Give every long one-pixel stem a spur at its middle, one pixel each
    side where that touches nothing else: the belly of a Tuscan letter.

    With outward_only a spur only points away from the letter (left of its
    leftmost stem, right of its rightmost), so a spur never reads as a bar
    struck through a stem (D as Eth, L as L-stroke).
    """
    out = list(g)
    ink = 0
    for r in g:
        ink |= r
    first = next((x for x in range(8) if ink & (0x80 >> x)), 0)
    last = next((x for x in range(7, -1, -1) if ink & (0x80 >> x)), 7)
    for x in range(8):
        y = 0
        while y < ROWS:
            if not pixel(g, x, y):
                y += 1
                continue
            start = y
            while y < ROWS and pixel(g, x, y):
                y += 1
            end = y - 1
            if end - start + 1 < min_stem:
                continue
            mid = (start + end + 1) // 2
            for side in (-1, 1):
                if outward_only and x != (first if side < 0 else last):
                    continue
                sx = x + side
                if 0 <= sx < 8 and not any(
                        pixel(g, sx + dx, mid + dy) for dx in (0, side) for dy in (-1, 0, 1)
                        if (sx + dx, mid + dy) != (x, mid)):
                    set_pixel(out, sx, mid)
    return out
