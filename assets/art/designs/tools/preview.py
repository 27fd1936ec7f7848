#!/usr/bin/env python3
"""Render the interface art to PNG as the VGA text mode shows it (9-dot cells, 16 rows), with
what the program draws over it composited in, so the art can be judged as the reader sees it.

  preview.py raw FILE.xb OUT.png
  preview.py menu D OUT.png [--sel N] [--list] [--slide K] [--count N]
  preview.py reader D OUT.png [--lines L] [--first F]
  preview.py all OUTDIR          every design in every state
  preview.py sheet OUT.png       all five designs side by side on one picture

The art is read from the .xb files beside this folder; the font from assets/fonts. The PNGs
are written by PIL (Debian's python3-pil).
"""

import argparse
import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import zart                              # noqa: E402
from layout import DESIGNS, FIELD_WIDTH, SCROLL_WIDTH   # noqa: E402

ART = os.path.dirname(HERE)
FONT = os.path.join(ART, '..', '..', 'fonts', '0-sans-serif.txt')

DAC = [(0, 0, 0), (0, 0, 47), (0, 47, 0), (0, 47, 47), (47, 0, 0), (47, 0, 47), (47, 47, 0),
       (47, 47, 47), (31, 31, 31), (0, 0, 63), (0, 63, 0), (0, 63, 63), (63, 0, 0),
       (63, 0, 63), (63, 63, 0), (63, 63, 63)]
PALETTE = [tuple(round(v * 255 / 63) for v in c) for c in DAC]

SAMPLE_TITLES = [
    "Welcome to the issue", "A word from the editors", "How we made the interface",
    "Modem noise and midnight calls", "Notes from the party hall", "Sixteen colours are enough",
    "The long road to 80 columns", "Letters to the editor", "On tracker music",
    "Why text mode still matters", "Greetings and messages", "A night at the demo compo",
    "Keyboard shortcuts explained", "Where to find us", "The last page",
    "Extra article one", "Extra article two",
]
SAMPLE_AUTHOR = "the Zephyrine team"
SAMPLE_TEXT = """\
This is sample text, set where the reader puts an article. It fills the
whole width of the screen, eighty columns, one line per row, in the plain
text colour of the design.

  * The title and author fields sit above or below this window.
  * The scroll bar shows how far the last row has come through the text.

Lorem ipsum is not used here; these lines are only to judge how the frame
and the captions look around real text. A longer line follows now, running
all the way to the right edge of the screen to show the full width: ....|
""".split('\n')


def load_font(path):
    glyphs = [[0] * 16 for _ in range(256)]
    with open(path) as f:
        lines = [l.rstrip('\n') for l in f]
    i = 0
    while i < len(lines):
        l = lines[i].strip()
        if l.lower().startswith('glyph 0x'):
            code = int(l.split()[1], 16)
            rows = []
            for r in lines[i + 1:i + 17]:
                v = 0
                for ch in r.strip()[:8]:
                    v = (v << 1) | (ch == '#')
                rows.append(v)
            glyphs[code] = rows
            i += 17
        else:
            i += 1
    return glyphs


def render(cv, glyphs):
    """Canvas to rows of RGB bytes, 9 x 16 pixels a cell."""
    W, H = cv.w * 9, cv.h * 16
    rows = [bytearray(W * 3) for _ in range(H)]
    for y in range(cv.h):
        for x in range(cv.w):
            ch, a = cv.ch[y][x], cv.at[y][x]
            fg, bg = PALETTE[a & 15], PALETTE[(a >> 4) & 7]
            g = glyphs[ch]
            wide = 0xC0 <= ch <= 0xDF
            for r in range(16):
                bits = g[r]
                row = rows[y * 16 + r]
                for c in range(9):
                    if c < 8:
                        on = bits >> (7 - c) & 1
                    else:
                        on = bits & 1 if wide else 0
                    p = ((x * 9) + c) * 3
                    row[p:p + 3] = bytes(fg if on else bg)
    return W, H, rows


def art(name):
    return zart.load_xb(os.path.join(ART, name))


def write_field(cv, x, y, a, s, width):
    b = zart.cp(s)[:width]
    b += [32] * (width - len(b))
    for i, c in enumerate(b):
        cv.ch[y][x + i] = c
        cv.at[y][x + i] = a


def draw_labels(cv, d, sel):
    for i, (label, x, y) in enumerate(d.labels):
        a = d.menuSelectedAttr if i == sel else d.menuAttr
        for k, c in enumerate(zart.cp(label)):
            cv.ch[y][x + k] = c
            cv.at[y][x + k] = a


def compose_list(d, sel, count, selected=0):
    """The window template with the section title and the title rows written in."""
    win = art('list-%d.xb' % d.index)
    label = d.labels[sel][0]
    for k, c in enumerate(zart.cp(label)):
        win.ch[d.listTitleY][d.listTitleX + k] = c
        win.at[d.listTitleY][d.listTitleX + k] = d.listTitleAttr
    for i in range(min(count, d.listRows)):
        a = d.listSelectedAttr if i == selected else d.listAttr
        write_field(win, d.listX, d.listY + i, a, SAMPLE_TITLES[i % len(SAMPLE_TITLES)],
                    FIELD_WIDTH)
    return win


def menu_screen(d, sel=0, with_list=False, slide=None, count=None, selected=0):
    cv = art('menu-%d.xb' % d.index)
    draw_labels(cv, d, sel)
    if with_list:
        sel = min(sel, 8)
        win = compose_list(d, sel, d.listRows + 2 if count is None else count, selected)
        if slide is None or not d.slideIn:
            cv.blit(win, d.windowX, d.windowY)
        else:
            e = d.slideEdge
            k = max(e, min(slide, d.windowWidth - e))
            for j in range(d.windowHeight):
                for i in range(e):
                    cv.ch[d.windowY + j][d.windowX + i] = win.ch[j][i]
                    cv.at[d.windowY + j][d.windowX + i] = win.at[j][i]
                for i in range(k, d.windowWidth):
                    X = d.windowX + e + (i - k)
                    cv.ch[d.windowY + j][X] = win.ch[j][i]
                    cv.at[d.windowY + j][X] = win.at[j][i]
    return cv


def scroll_chars(L, first, H):
    e = first + H
    q, r = (e * 16) // L, (e * 16) % L
    if H >= L or q >= 16:
        return [219] * 16
    return [219] * q + [221 if r > L // 2 else 32] + [32] * (15 - q)


def shade_chars(L, first, H):
    """The other look a gauge may have: medium shade with one full block at the position."""
    pos = 0 if L <= H else min(15, first * 16 // max(1, L - H))
    return [219 if i == pos else 177 for i in range(16)]


def reader_screen(d, lines=100, first=0, bar='fill'):
    cv = art('reader-%d.xb' % d.index)
    write_field(cv, d.titleX, d.titleY, d.titleAttr, "Sixteen colours are enough", FIELD_WIDTH)
    write_field(cv, d.authorX, d.authorY, d.authorAttr, SAMPLE_AUTHOR, FIELD_WIDTH)
    H = d.textRows
    for i in range(min(H, lines)):
        write_field(cv, 0, d.textTop + i, d.textAttr,
                    SAMPLE_TEXT[(first + i) % len(SAMPLE_TEXT)], 80)
    chars = shade_chars(lines, first, H) if bar == 'shade' else scroll_chars(lines, first, H)
    for i, c in enumerate(chars):
        cv.ch[d.scrollBarY][d.scrollBarX + i] = c
        cv.at[d.scrollBarY][d.scrollBarX + i] = d.scrollBarAttr
    assert SCROLL_WIDTH == 16
    return cv


def save(cv, path, glyphs, crop=None, zoom=1):
    """crop: (x, y, w, h) in cells; zoom: whole-number enlargement of the picture."""
    if crop:
        x0, y0, w, h = crop
        part = zart.Canvas(w, h)
        for j in range(h):
            for i in range(w):
                part.ch[j][i], part.at[j][i] = cv.ch[y0 + j][x0 + i], cv.at[y0 + j][x0 + i]
        cv = part
    W, H, rows = render(cv, glyphs)
    if zoom > 1:
        big = []
        for r in rows:
            wide = bytearray()
            for p in range(0, len(r), 3):
                wide += r[p:p + 3] * zoom
            big += [wide] * zoom
        W, H, rows = W * zoom, H * zoom, big
    Image.frombytes('RGB', (W, H), b''.join(rows)).save(path, compress_level=9)


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('mode', choices=['raw', 'menu', 'reader', 'all', 'sheet'])
    ap.add_argument('what', help='design number, .xb file, or output folder for "all"')
    ap.add_argument('out', nargs='?')
    ap.add_argument('--sel', type=int, default=0, help='highlighted menu entry')
    ap.add_argument('--list', action='store_true', help='open the list window')
    ap.add_argument('--slide', type=int, help='show the slide at this column k')
    ap.add_argument('--count', type=int, help='articles in the sample section')
    ap.add_argument('--lines', type=int, default=100)
    ap.add_argument('--first', type=int, default=0)
    ap.add_argument('--bar', choices=['fill', 'shade'], default='fill',
                    help='scroll bar as a filling gauge, or shade cells with a position block')
    ap.add_argument('--crop', help='x,y,w,h in cells')
    ap.add_argument('--zoom', type=int, default=1)
    a = ap.parse_args()
    glyphs = load_font(FONT)
    crop = tuple(int(v) for v in a.crop.split(',')) if a.crop else None

    if a.mode == 'raw':
        save(zart.load_xb(a.what), a.out, glyphs, crop, a.zoom)
    elif a.mode == 'menu':
        d = DESIGNS[int(a.what)]
        save(menu_screen(d, a.sel, a.list, a.slide, a.count), a.out, glyphs, crop, a.zoom)
    elif a.mode == 'reader':
        d = DESIGNS[int(a.what)]
        save(reader_screen(d, a.lines, a.first, a.bar), a.out, glyphs, crop, a.zoom)
    elif a.mode == 'sheet':
        # every design on one picture: menu, menu with its list open, reader
        shots = []
        for d in DESIGNS:
            shots.append([menu_screen(d, 2), menu_screen(d, 3, True, count=12, selected=1),
                          reader_screen(d, 100, 20)])
        rows = []
        for row in shots:
            pics = [render(cv, glyphs)[2] for cv in row]
            for y in range(400):
                rows.append(bytearray(b''.join(bytes(p[y]) + b'\x40\x40\x40' * 8
                                               for p in pics)))
            rows += [bytearray(b'\x40' * len(rows[-1]))] * 8
        sheet = Image.frombytes('RGB', (len(rows[0]) // 3, len(rows)), b''.join(rows))
        sheet.save(a.what, compress_level=9)
    else:
        out = a.what
        os.makedirs(out, exist_ok=True)
        for d in DESIGNS:
            n = d.index
            save(art('menu-%d.xb' % n), os.path.join(out, 'menu-%d-raw.png' % n), glyphs)
            save(art('list-%d.xb' % n), os.path.join(out, 'list-%d-raw.png' % n), glyphs)
            save(art('reader-%d.xb' % n), os.path.join(out, 'reader-%d-raw.png' % n), glyphs)
            save(menu_screen(d, 2), os.path.join(out, 'menu-%d.png' % n), glyphs)
            save(menu_screen(d, 3, True, count=6, selected=1),
                 os.path.join(out, 'menu-%d-list.png' % n), glyphs)
            save(menu_screen(d, 5, True, count=30, selected=2),
                 os.path.join(out, 'menu-%d-list-full.png' % n), glyphs)
            if d.slideIn:
                save(menu_screen(d, 3, True, slide=d.windowWidth // 2, count=30),
                     os.path.join(out, 'menu-%d-slide.png' % n), glyphs)
            save(reader_screen(d, 100, 20), os.path.join(out, 'reader-%d.png' % n), glyphs)
        print('previews in', out)


if __name__ == '__main__':
    main()
