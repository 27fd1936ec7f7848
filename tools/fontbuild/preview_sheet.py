#!/usr/bin/env python3
"""Preview sheets of the screen fonts, drawn as the VGA shows them.

    python3 tools/fontbuild/preview_sheet.py OUT_DIR [FONT.txt ...]

For each font (default: the seven in assets/fonts and the adapter font)
writes OUT_DIR/<name>.png: all 256 glyphs in a 16x16 chart with their
codes, box-drawing frames and shade and block fills in unbroken runs of
cells, and article text with accented letters. A last sheet, compare.png,
sets the same lines in every font one under another.

Every cell is nine dots wide: for C0h-DFh the ninth column repeats the
eighth, for every other code it is background, as in the VGA's 9-dot text
mode. Pixels are square in the PNG (the real screen stretches them a little
taller). Python 3's standard library, and PIL (Debian's python3-pil) to write
the PNGs.
"""

from __future__ import annotations

import argparse
import sys
from pathlib import Path

from PIL import Image

ROOT = Path(__file__).resolve().parents[2]
DEFAULT_FONTS = sorted((ROOT / "assets" / "fonts").glob("[0-9]-*.txt")) + [
    ROOT / "platform" / "rom" / "adapter-font-8x16.txt"]
LABEL_FONT = ROOT / "platform" / "rom" / "adapter-font-8x16.txt"

ROWS, DOTS = 16, 9

# The sixteen text colours of the default VGA palette.
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
SHEET_BG = (0x30, 0x30, 0x30)
GRID_GAP = (0x60, 0x60, 0x60)


# ---------------------------------------------------------------------------
# Font source files
# ---------------------------------------------------------------------------

def read_font(path: Path) -> tuple[str, list[list[int]]]:
    """(title, 256 glyphs of 16 row bytes) from a font source file.

    The title is the first header comment. Malformed files are refused
    with the line at fault rather than drawn wrong.
    """
    title = path.stem
    glyphs: list[list[int]] = []
    current: list[int] | None = None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.rstrip("\r")
        if current is not None and len(current) < ROWS:
            if len(line) != 8 or set(line) - set("#."):
                raise SystemExit(f"{path}:{number}: expected a row of 8 '#'/'.'")
            current.append(int(line.replace("#", "1").replace(".", "0"), 2))
        elif line.startswith("glyph 0x"):
            if line != f"glyph 0x{len(glyphs):02X}":
                raise SystemExit(f"{path}:{number}: expected glyph 0x{len(glyphs):02X}")
            current = []
            glyphs.append(current)
        elif line.startswith("#") and not glyphs and title == path.stem:
            title = line.lstrip("# ").strip() or title
    if len(glyphs) != 256 or len(glyphs[-1]) != ROWS:
        raise SystemExit(f"{path}: expected 256 glyphs of 16 rows")
    return title, glyphs


# ---------------------------------------------------------------------------
# Canvas and PNG
# ---------------------------------------------------------------------------

class Canvas:
    def __init__(self, width: int, height: int, fill=SHEET_BG):
        self.width, self.height = width, height
        self.rows = [bytearray(bytes(fill) * width) for _ in range(height)]

    def rect(self, x: int, y: int, w: int, h: int, colour) -> None:
        x0, x1 = max(0, x), min(self.width, x + w)
        if x1 <= x0:
            return
        run = bytes(colour) * (x1 - x0)
        for yy in range(max(0, y), min(self.height, y + h)):
            self.rows[yy][x0 * 3:x1 * 3] = run

    def cell(self, x: int, y: int, glyph: list[int], code: int, fg, bg, scale: int) -> None:
        """One character cell as the VGA draws it, top-left at (x, y)."""
        for line, bits in enumerate(glyph):
            dots = [(bits >> (7 - b)) & 1 for b in range(8)]
            dots.append(dots[7] if 0xC0 <= code <= 0xDF else 0)
            for d, on in enumerate(dots):
                self.rect(x + d * scale, y + line * scale, scale, scale, fg if on else bg)

    def save(self, path: Path) -> None:
        picture = Image.frombytes("RGB", (self.width, self.height), b"".join(self.rows))
        picture.save(path, compress_level=9)


# ---------------------------------------------------------------------------
# Text screens: lines of CP437 cells, one attribute per run
# ---------------------------------------------------------------------------

def cp437(text: str) -> bytes:
    return text.encode("cp437")


def draw_text(canvas: Canvas, font, x: int, y: int, lines: list[str], fg: int, bg: int,
              scale: int, width: int | None = None) -> int:
    """Set lines of text as unbroken rows of cells; returns the height used."""
    width = width or max(len(cp437(s)) for s in lines)
    for row, text in enumerate(lines):
        codes = cp437(text).ljust(width, b" ")
        for col, code in enumerate(codes):
            canvas.cell(x + col * DOTS * scale, y + row * ROWS * scale, font[code], code,
                        PALETTE[fg], PALETTE[bg], scale)
    return len(lines) * ROWS * scale


def text_size(lines: list[str], scale: int) -> tuple[int, int]:
    return max(len(cp437(s)) for s in lines) * DOTS * scale, len(lines) * ROWS * scale


# Frames: every line glyph B3h-DAh appears in one of the first four, joined
# to its neighbours on all sides; the last two put single-line tees and
# crosses on double frames and the other way round.
FRAMES = [
    ["┌──┬──┐", "│  │  │", "├──┼──┤", "│  │  │", "└──┴──┘"],
    ["╔══╦══╗", "║  ║  ║", "╠══╬══╣", "║  ║  ║", "╚══╩══╝"],
    ["╒══╤══╕", "│  │  │", "╞══╪══╡", "│  │  │", "╘══╧══╛"],
    ["╓──╥──╖", "║  ║  ║", "╟──╫──╢", "║  ║  ║", "╙──╨──╜"],
    ["╔══╤══╗", "║  │  ║", "╟──┼──╢", "║  │  ║", "╚══╧══╝"],
    ["┌──╥──┐", "│  ║  │", "╞══╬══╡", "│  ║  │", "└──╨──┘"],
]

# Fills: each shade and block tiled over a patch, and the half blocks and
# shades against each other and against the full block.
FILLS = [
    "░░░░░░▒▒▒▒▒▒▓▓▓▓▓▓██████",
    "░░░░░░▒▒▒▒▒▒▓▓▓▓▓▓██████",
    "░░░░░░▒▒▒▒▒▒▓▓▓▓▓▓██████",
    "▀▀▀▀▀▀▄▄▄▄▄▄▌▌▌▌▌▌▐▐▐▐▐▐",
    "▄▄▄▄▄▄▀▀▀▀▀▀▐▌▐▌▐▌▌▐▌▐▌▐",
    "█▓▒░ ░▒▓█▀▄▀▄▀▄█▌▐█▐▌ ▐▌",
    "▐█▌▄▀ ▄█▄ ▀█▀ ░▓░▒█▒▓░▓█",
]

PARAGRAPH = [
    "THE ZEPHYRINE WINTER ISSUE - Notes from the café at the end of the pier",
    "",
    "When the last ferry had gone, Zoë and her brother Noël sat in the café and",
    "read the crème-brûlée recipe aloud: \"Take 500 g of cream, 6 yolks, 90 g of",
    "sugar (½ vanilla pod, or ¼ if it is fresh).\" The señor at the counter, a",
    "naïve man from Málaga, laughed; his façade of calm lasted 3½ minutes.",
    "Outside, the Öresund wind pulled at the Müllerstraße sign (a joke of the",
    "Ångström twins), and a déjà-vu cyclist rode by: ¿Qué pasa? ¡Nada! «Au revoir»",
    "Prices: coffee £1.20, tea ¥150, cake 75¢; air 4°C ± 2°, wind ≥ 5 knots.",
    "",
    "Quick checks: rn m rnm | Il1| O0o 5S 2Z 8B 6b 9g qp dbqp cl d ij fi fl ft rt",
    "mm nn uu ww vv WMW MWM iiii llll \"quoted\" 'single' (round) [square] {curly}",
    "0123456789 !?.,:; +-*/= <> @#$%&^_~` áéíóú àèìòù âêîôû äëïöüÿ åæçñß ÆÇÉÑÖÜÅÄ",
    "The quick brown fox jumps over the lazy dog. THE QUICK BROWN FOX JUMPS OVER",
    "A long line of article text fills the screen from one edge to the other: 80.",
]

COMPARE_LINES = [
    "The quick brown fox jumps over the lazy dog; Zoë's café, naïve señor, déjà vu.",
    "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 rn m Il1| ┌─┬─╥═╗ ░▒▓█▀▄",
]


# ---------------------------------------------------------------------------
# Sheets
# ---------------------------------------------------------------------------

def font_sheet(title: str, font, label_font) -> Canvas:
    margin = 24
    chart_scale, scale = 4, 2
    gap = 4
    cell_w, cell_h = DOTS * chart_scale, ROWS * chart_scale
    label_w = 3 * DOTS * 2
    chart_w = label_w + 16 * (cell_w + gap)
    chart_h = ROWS * 2 + gap + 16 * (cell_h + gap)

    frame_scale = 4
    fw, fh = text_size(FRAMES[0], frame_scale)
    frames_w = 2 * fw + DOTS * frame_scale
    frames_h = 3 * fh + 2 * ROWS * frame_scale
    fill_w, fill_h = text_size(FILLS, 3)

    para_w, para_h = 80 * DOTS * scale, len(PARAGRAPH) * ROWS * scale
    width = max(chart_w + margin + frames_w, para_w, fill_w * 2 + margin) + 2 * margin
    height = (margin + ROWS * 2 + margin + max(chart_h, frames_h) + margin + fill_h + margin
              + para_h + margin + 5 * ROWS * scale + margin)
    c = Canvas(width, height)

    y = margin
    draw_text(c, label_font, margin, y, [title], 15, 0, 2)
    y += ROWS * 2 + margin

    # The chart: every glyph on a blue cell, so its nine dots show against the gaps.
    x0 = margin
    for col in range(16):
        draw_text(c, label_font, x0 + label_w + col * (cell_w + gap) + (cell_w - DOTS * 2) // 2, y,
                  [f"{col:X}"], 14, 0, 2)
    c.rect(x0 + label_w - gap, y + ROWS * 2, 16 * (cell_w + gap) + gap, 16 * (cell_h + gap) + gap, GRID_GAP)
    for row in range(16):
        cy = y + ROWS * 2 + gap + row * (cell_h + gap)
        draw_text(c, label_font, x0, cy + (cell_h - ROWS * 2) // 2, [f"{row:X}_"], 14, 0, 2)
        for col in range(16):
            code = row * 16 + col
            c.cell(x0 + label_w + col * (cell_w + gap), cy, font[code], code, PALETTE[15], PALETTE[1],
                   chart_scale)

    # Frames beside the chart, light on black and dark on grey.
    fx = x0 + chart_w + margin
    for i, frame in enumerate(FRAMES):
        col, row = i % 2, i // 2
        fg, bg = (7, 0) if row != 1 else (0, 7)
        draw_text(c, font, fx + col * (fw + DOTS * frame_scale), y + row * (fh + ROWS * frame_scale),
                  frame, fg, bg, frame_scale)
    y += max(chart_h, frames_h) + margin

    # Fills twice: on black and on blue, so the ninth column and seams show.
    draw_text(c, font, margin, y, FILLS, 7, 0, 3)
    draw_text(c, font, margin + fill_w + margin, y, FILLS, 14, 1, 3)
    y += fill_h + margin

    # Article text across a full 80-column line, then a few lines inverted.
    draw_text(c, font, margin, y, PARAGRAPH, 7, 0, scale, width=80)
    y += para_h + margin
    draw_text(c, font, margin, y, [""] + PARAGRAPH[2:5] + [""], 0, 7, scale, width=80)
    return c


def compare_sheet(fonts, label_font) -> Canvas:
    margin, scale = 24, 2
    block = (1 + len(COMPARE_LINES)) * ROWS * scale + margin
    c = Canvas(80 * DOTS * scale + 2 * margin, margin + block * len(fonts))
    y = margin
    for title, font in fonts:
        draw_text(c, label_font, margin, y, [title], 14, 0, scale)
        draw_text(c, font, margin, y + ROWS * scale, COMPARE_LINES, 7, 0, scale, width=80)
        y += block
    return c


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir", type=Path, help="folder for the PNG sheets (made if missing)")
    parser.add_argument("fonts", type=Path, nargs="*", help="font .txt files (default: all)")
    args = parser.parse_args()
    paths = args.fonts or DEFAULT_FONTS
    args.out_dir.mkdir(parents=True, exist_ok=True)
    _, label_font = read_font(LABEL_FONT)
    fonts = []
    for path in paths:
        title, font = read_font(path)
        fonts.append((title, font))
        out = args.out_dir / (path.stem + ".png")
        font_sheet(title, font, label_font).save(out)
        print(f"wrote {out}")
    out = args.out_dir / "compare.png"
    compare_sheet(fonts, label_font).save(out)
    print(f"wrote {out}")


if __name__ == "__main__":
    sys.exit(main())
