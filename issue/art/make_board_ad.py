#!/usr/bin/env python3
"""Writes board-ad.ans, the Zephyrine board's ad for the BBS Ads section.

ANSI art as an art editor would save it: SGR colours, cursor-forward moves over the gaps,
CR LF line ends, the end-of-file mark and a SAUCE record. Run it again after changing it:
    python3 issue/art/make_board_ad.py
Standard library only.
"""
import datetime
import os
import struct

ESC = "\x1b["
WIDTH = 80

LETTERS = {
    "Z": ["#####", "   # ", "  #  ", " #   ", "#####"],
    "E": ["#####", "#    ", "#### ", "#    ", "#####"],
    "P": ["#### ", "#   #", "#### ", "#    ", "#    "],
    "H": ["#   #", "#   #", "#####", "#   #", "#   #"],
    "Y": ["#   #", " # # ", "  #  ", "  #  ", "  #  "],
    "R": ["#### ", "#   #", "#### ", "#  # ", "#   #"],
    "I": ["#####", "  #  ", "  #  ", "  #  ", "#####"],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #"],
}
# Bright white at the top, fading through cyan into blue.
ROW_COLOURS = ["1;37", "1;36", "0;36", "1;34", "0;34"]
FRAME = "0;35"


def sgr(code):
    return ESC + code + "m"


def forward(n):
    return ESC + str(n) + "C" if n > 0 else ""


def framed(inner):
    """One line inside the frame: the frame's sides around `inner` (already coloured)."""
    return sgr(FRAME) + " ║" + inner + sgr(FRAME) + "║"


def centred(text, colour, inner_width=76):
    left = (inner_width - len(text)) // 2
    right = inner_width - len(text) - left
    return framed(forward(left) + sgr(colour) + text + forward(right))


def title_rows(word, inner_width=76):
    """The word in block letters, five rows, each row one colour of the fade."""
    width = len(word) * 6 - 1
    left = (inner_width - width) // 2
    rows = []
    for r in range(5):
        line, column = "", 0
        for i, ch in enumerate(word):
            for j, px in enumerate(LETTERS[ch][r]):
                if px == "#":
                    x = left + i * 6 + j
                    line += forward(x - column) + "█"
                    column = x + 1
        rows.append(framed(sgr(ROW_COLOURS[r]) + line + forward(inner_width - column)))
    return rows


def starfield(seed, inner_width=76):
    """A row of scattered stars: dots of three brightnesses, spaced by cursor moves."""
    line, column, x = "", 0, seed
    while True:
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        step = 3 + x % 9
        if column + step >= inner_width:
            break
        column += step
        star = "·∙."[x % 3]
        colour = ["1;37", "0;37", "1;30"][(x >> 4) % 3]
        line += forward(step - 1) + sgr(colour) + star
    return framed(line + forward(inner_width - column))


def build():
    lines = []
    lines.append(sgr(FRAME) + " ╔" + "═" * 76 + "╗")
    lines.append(starfield(7))
    lines.extend(title_rows("ZEPHYRINE"))
    lines.append(starfield(11))
    lines.append(centred("an electronic magazine in one file", "1;33"))
    lines.append(framed(forward(76)))
    lines.append(centred("THE ZEPHYRINE BOARD", "1;32"))
    lines.append(centred("open all night on the emulated line", "0;32"))
    lines.append(framed(forward(76)))
    lines.append(centred("9 sections ─ 5 designs ─ 7 fonts ─ 5 songs", "0;37"))
    lines.append(centred("no phone number needed: it is already running", "0;37"))
    lines.append(centred("press F10 to hang up", "1;31"))
    lines.append(starfield(23))
    lines.append(starfield(31))
    lines.append(sgr(FRAME) + " ╚" + "═" * 76 + "╝")
    lines.append(sgr("0;36") + forward(52) + "art: the Zephyrine team" + sgr("0"))
    return lines


def sauce(size, lines):
    def text(s, n):
        return s.encode("cp437").ljust(n, b" ")[:n]

    date = datetime.date(2024, 1, 1).strftime("%Y%m%d")
    record = b"SAUCE00" + text("Zephyrine board ad", 35) + text("the Zephyrine team", 20)
    record += text("Zephyrine", 20) + date.encode("ascii")
    record += struct.pack("<IBBHHHHBB", size, 1, 1, WIDTH, lines, 0, 0, 0, 0)
    record += text("IBM VGA", 22).replace(b" ", b"\0")
    assert len(record) == 128
    return record


def main():
    lines = build()
    art = (sgr("0") + ESC + "2J" + "\r\n".join(lines) + "\r\n").encode("cp437")
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "board-ad.ans"), "wb") as f:
        f.write(art + b"\x1a" + sauce(len(art), len(lines)))


if __name__ == "__main__":
    main()
