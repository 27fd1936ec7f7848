#!/usr/bin/env python3
"""Render an XBin text screen to a PNG as the VGA shows it: 9-dot cells, 16-row glyphs.

    preview_xb.py SCREEN.xb OUT.png [--font FONT.txt] [--palette program|ega]
                  [--mark X,Y,W,N,H] [--picker fonts|songs|interface[:ROW]]

--mark recolours N rows of W cells from (X, Y), row H highlighted, as the program's pickers do
(0x70 for the highlighted row, 0x03 for the others, characters kept); --picker uses the fixed
places of the three pickers.  Python's standard library, and PIL (Debian's python3-pil) to
write the PNG.
"""

import argparse
import os
import sys

from PIL import Image

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from zcanvas import read_xbin  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))
DEFAULT_FONT = os.path.join(ROOT, "assets", "fonts", "0-sans-serif.txt")
ADAPTER_FONT = os.path.join(ROOT, "platform", "rom", "adapter-font-8x16.txt")

# 6-bit DAC values.  The program's own text palette, and the adapter's default (EGA) one that
# a mode set brings back.
PROGRAM_PALETTE = [(0, 0, 0), (0, 0, 47), (0, 47, 0), (0, 47, 47), (47, 0, 0), (47, 0, 47),
                   (47, 47, 0), (47, 47, 47), (31, 31, 31), (0, 0, 63), (0, 63, 0), (0, 63, 63),
                   (63, 0, 0), (63, 0, 63), (63, 63, 0), (63, 63, 63)]
EGA_PALETTE = [(0, 0, 0), (0, 0, 42), (0, 42, 0), (0, 42, 42), (42, 0, 0), (42, 0, 42),
               (42, 21, 0), (42, 42, 42), (21, 21, 21), (21, 21, 63), (21, 63, 21),
               (21, 63, 63), (63, 21, 21), (63, 21, 63), (63, 63, 21), (63, 63, 63)]

PICKERS = {  # column, first row, width, rows (in the image's own cells)
    "fonts": (24, 13, 32, 7),
    "songs": (20, 11, 39, 6),
    "interface": (3, 4, 21, 5),
}


def load_font(path):
    glyphs = {}
    cur, rows = None, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("glyph "):
                cur, rows = int(line.split()[1], 16), []
                glyphs[cur] = rows
            elif cur is not None and len(line) == 8 and set(line) <= {"#", "."}:
                rows.append(int(line.replace("#", "1").replace(".", "0"), 2))
    missing = [c for c in range(256) if len(glyphs.get(c, ())) != 16]
    if missing:
        raise ValueError("%s: glyphs incomplete: %s" % (path, missing[:8]))
    return [glyphs[c] for c in range(256)]


def render(w, h, cells, font, palette):
    pal = [tuple((v * 255 + 31) // 63 for v in c) for c in palette]
    rows = []
    for cy in range(h):
        band = [bytearray(w * 9 * 3) for _ in range(16)]
        for cx in range(w):
            ch, a = cells[cy * w + cx]
            fg, bg = pal[a & 15], pal[(a >> 4) & 7]
            glyph = font[ch]
            line_char = 0xC0 <= ch <= 0xDF
            for r in range(16):
                bits = glyph[r]
                row = band[r]
                base = cx * 27
                for b in range(9):
                    if b < 8:
                        on = bits >> (7 - b) & 1
                    else:
                        on = bits & 1 if line_char else 0
                    row[base + 3 * b:base + 3 * b + 3] = bytes(fg if on else bg)
        rows.extend(band)
    return w * 9, h * 16, rows


def mark(cells, w, x0, y0, width, n, hi):
    for i in range(n):
        for x in range(x0, x0 + width):
            ch, _ = cells[(y0 + i) * w + x]
            cells[(y0 + i) * w + x] = (ch, 0x70 if i == hi else 0x03)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("xb")
    ap.add_argument("png")
    ap.add_argument("--font")
    ap.add_argument("--palette", choices=("program", "ega"))
    ap.add_argument("--mark")
    ap.add_argument("--picker")
    ap.add_argument("--zoom", help="X,Y,W,H: only those cells, drawn twice as large")
    args = ap.parse_args(argv)

    goodbye = os.path.basename(args.xb).startswith("goodbye")
    font = load_font(args.font or (ADAPTER_FONT if goodbye else DEFAULT_FONT))
    palette = {"program": PROGRAM_PALETTE, "ega": EGA_PALETTE}[
        args.palette or ("ega" if goodbye else "program")]
    with open(args.xb, "rb") as f:
        w, h, cells = read_xbin(f.read())
    if args.picker:
        name, _, row = args.picker.partition(":")
        x0, y0, width, n = PICKERS[name]
        mark(cells, w, x0, y0, width, n, int(row or 0))
    if args.mark:
        mark(cells, w, *[int(v) for v in args.mark.split(",")])
    if args.zoom:
        zx, zy, zw, zh = [int(v) for v in args.zoom.split(",")]
        cells = [cells[(zy + y) * w + zx + x] for y in range(zh) for x in range(zw)]
        w, h = zw, zh
    pw, ph, rows = render(w, h, cells, font, palette)
    if args.zoom:
        rows = [bytes(b for i in range(0, len(r), 3) for b in r[i:i + 3] * 2) for r in rows]
        rows = [r for r in rows for _ in (0, 1)]
        pw, ph = pw * 2, ph * 2
    Image.frombytes("RGB", (pw, ph), b"".join(rows)).save(args.png, compress_level=9)


if __name__ == "__main__":
    main()
