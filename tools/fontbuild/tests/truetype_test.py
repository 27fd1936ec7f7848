#!/usr/bin/env python3
"""fontbuild --ttf, read back by fontTools (Debian's python3-fonttools).

    truetype_test.py FONTBUILD FONT.txt [LICENCE.txt ...]

Makes the font in a scratch folder and checks what a browser's font sanitiser and an
operating system rely on: every table's checksum and the whole file's, the tables a TrueType
font needs, metrics that make the cell the line's whole height, every code page 437 character
mapped to its glyph, and each glyph's outline, filled dot by dot, the very dots of the source
in a 9-dot cell (C0h-DFh repeating their eighth column), as rectangles wound clockwise that
never overlap.
"""

from __future__ import annotations

import subprocess
import sys
import tempfile
from pathlib import Path

from fontTools.ttLib import TTFont

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "derive"))
import fontlib  # noqa: E402  (the fonts' own reading of a source and of code page 437)

DOT, CELL, ROWS, ASCENT = 16, 9, 16, 12
REQUIRED = {"head", "hhea", "maxp", "OS/2", "hmtx", "cmap", "loca", "glyf", "name", "post"}
# The look-alikes that the packer takes for a glyph, which the font must show too.
LOOK_ALIKES = {0x03B2: 0xE1, 0x03BC: 0xE6, 0x2126: 0xEA, 0x2205: 0xED, 0x03D5: 0xED, 0x2208: 0xEE}

failures: list[str] = []


def check(ok: bool, what: str) -> None:
    if not ok:
        failures.append(what)


def whole_checksum(data: bytes) -> int:
    data += b"\0" * (-len(data) % 4)
    return sum(int.from_bytes(data[i:i + 4], "big") for i in range(0, len(data), 4)) & 0xFFFFFFFF


def expected_dots(rows: list[int], code: int) -> set[tuple[int, int]]:
    dots = set()
    for y, bits in enumerate(rows):
        for x in range(8):
            if bits & (0x80 >> x):
                dots.add((x, y))
        if 0xC0 <= code <= 0xDF and bits & 1:
            dots.add((8, y))
    return dots


def outline_dots(glyph, glyf, code: int) -> set[tuple[int, int]]:
    """The dots the glyph's contours cover, each rectangle checked on the way."""
    dots: set[tuple[int, int]] = set()
    if glyph.numberOfContours == 0:
        return dots
    coordinates, ends, flags = glyph.getCoordinates(glyf)
    start = 0
    for end in ends:
        points = [tuple(coordinates[i]) for i in range(start, end + 1)]
        on_curve = all(flags[i] & 1 for i in range(start, end + 1))
        start = end + 1
        xs, ys = {p[0] for p in points}, {p[1] for p in points}
        area = sum(points[i][0] * points[(i + 1) % 4][1] - points[(i + 1) % 4][0] * points[i][1]
                   for i in range(len(points)))
        if len(points) != 4 or not on_curve or len(xs) != 2 or len(ys) != 2 or area >= 0:
            failures.append(f"glyph {code:02X}h: a contour that is no clockwise rectangle: {points}")
            continue
        if any(v % DOT for v in xs | ys):
            failures.append(f"glyph {code:02X}h: a rectangle off the dot grid: {points}")
        x0, x1 = sorted(xs)
        y0, y1 = sorted(ys)
        for x in range(x0 // DOT, x1 // DOT):
            for y in range(ASCENT - y1 // DOT, ASCENT - y0 // DOT):
                if (x, y) in dots:
                    failures.append(f"glyph {code:02X}h: rectangles overlap at dot {x},{y}")
                dots.add((x, y))
    return dots


def main() -> int:
    fontbuild, source, *licences = sys.argv[1:]
    source_rows = fontlib.read_font(source)
    with tempfile.TemporaryDirectory(prefix="zephy-truetype-") as scratch:
        path = Path(scratch) / "font.ttf"
        subprocess.run([fontbuild, "--ttf", source, str(path), "Zephyrine Test", *licences], check=True)
        data = path.read_bytes()
        font = TTFont(str(path), checkChecksums=2)  # a table whose checksum is wrong raises
        for tag in font.keys():
            font[tag]  # each table decompiles

    check(whole_checksum(data) == 0xB1B0AFBA, "the whole font's checksum is not B1B0AFBAh")
    check(set(font.keys()) - {"GlyphOrder"} == REQUIRED, f"tables {sorted(font.keys())}")

    names = font["name"]
    check(names.getDebugName(1) == "Zephyrine Test", f"family {names.getDebugName(1)!r}")
    check(names.getDebugName(6) == "ZephyrineTest", f"PostScript name {names.getDebugName(6)!r}")
    check((names.getDebugName(0) or "").startswith("Copyright"), f"copyright {names.getDebugName(0)!r}")
    licence = names.getDebugName(13) or ""
    check(licence.startswith("Licence:"), f"licence {licence[:40]!r}")
    for path in licences:
        check(Path(path).read_text().strip() in licence, f"the licence does not carry {path}")

    head, hhea, os2, post = font["head"], font["hhea"], font["OS/2"], font["post"]
    em = head.unitsPerEm
    check(em == ROWS * DOT, f"units per em {em}")
    check(hhea.ascent == ASCENT * DOT and hhea.ascent - hhea.descent == em and hhea.lineGap == 0,
          f"hhea {hhea.ascent} {hhea.descent} {hhea.lineGap}")
    check(os2.sTypoAscender - os2.sTypoDescender == em and os2.sTypoLineGap == 0
          and os2.usWinAscent + os2.usWinDescent == em and os2.fsSelection & 0x80,
          "OS/2 does not make the line the cell's height")
    check(post.isFixedPitch == 1, "not fixed pitch")
    check(os2.ulCodePageRange2 & (1 << 31), "code page 437 not announced")

    order = font.getGlyphOrder()
    check(len(order) == 257, f"{len(order)} glyphs")
    hmtx = font["hmtx"]
    check(all(hmtx[name][0] == CELL * DOT for name in order), "an advance other than 9 dots")

    cmap = font.getBestCmap()
    wanted = {fontlib.cp437_unicode(code): code for code in range(1, 256)}
    wanted[0x20] = 0x20
    wanted.update(LOOK_ALIKES)
    for character, code in wanted.items():
        name = cmap.get(character)
        check(name is not None and font.getGlyphID(name) == code + 1,
              f"U+{character:04X} shows {name}, not code {code:02X}h")

    glyf = font["glyf"]
    most_points = most_contours = 0
    for code in range(256):
        name = order[code + 1]
        glyph = glyf[name]
        got = outline_dots(glyph, glyf, code)
        want = expected_dots(source_rows[code], code)
        check(got == want, f"glyph {code:02X}h: dots {sorted(got ^ want)} differ from the source")
        if glyph.numberOfContours > 0:
            check(hmtx[name][1] == glyph.xMin, f"glyph {code:02X}h: side bearing {hmtx[name][1]} is not xMin")
            most_points = max(most_points, 4 * glyph.numberOfContours)
            most_contours = max(most_contours, glyph.numberOfContours)
    check(font["maxp"].maxPoints >= most_points and font["maxp"].maxContours >= most_contours, "maxp too small")
    # Runs that the rows below repeat are one rectangle: the full block is one.
    check(glyf[order[0xDB + 1]].numberOfContours == 1, "the full block is not one rectangle")

    for f in failures:
        print("FAIL", f)
    print(f"{len(wanted)} characters, 256 glyphs checked: " + ("ok" if not failures else f"{len(failures)} faults"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
