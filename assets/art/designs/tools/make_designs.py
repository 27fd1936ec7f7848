#!/usr/bin/env python3
"""Draws the fifteen images of the five interface designs and writes them as XBin files
(menu-D.xb, list-D.xb, reader-D.xb) into the folder above this one.

Run: python3 make_designs.py [--check]   (--check only verifies the committed files)

Every image is checked before it is written: its size, the cells the program writes over (menu
labels, list title and rows, reader fields and scroll bar) and the reader's empty text window.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import zart                               # noqa: E402
from zart import SPACE                    # noqa: E402
import design0                            # noqa: E402
import design1                            # noqa: E402
import design2                            # noqa: E402
import design3                            # noqa: E402
import design4                            # noqa: E402
from layout import DESIGNS, FIELD_WIDTH, SCROLL_WIDTH, TITLE_MAX   # noqa: E402

OUT = os.path.dirname(HERE)


# --- checks ----------------------------------------------------------------------------------

class ArtError(Exception):
    pass


def need(cond, msg):
    if not cond:
        raise ArtError(msg)


def check_common(cv, name, w, h):
    need((cv.w, cv.h) == (w, h), '%s: size %dx%d, expected %dx%d' % (name, cv.w, cv.h, w, h))
    for y in range(cv.h):
        for x in range(cv.w):
            need(cv.at[y][x] < 0x80, '%s: blink bit set at (%d,%d)' % (name, x, y))


def check_menu(cv, d):
    name = 'menu-%d' % d.index
    check_common(cv, name, 80, 25)
    bg = d.menuAttr >> 4
    need(bg == d.menuSelectedAttr >> 4, name + ': label colours differ in background')
    for text, x, y in d.labels:
        for i, c in enumerate(zart.cp(text)):
            ch, a = cv.get(x + i, y)
            ok = (ch == c and a == d.menuAttr) or (ch == SPACE and a >> 4 == bg)
            need(ok, '%s: label "%s" cell %d holds %02x/%02x' % (name, text, i, ch, a))
        # one cell of the label's own background either side, so the highlight has room
        for X in (x - 1, x + len(text)):
            if 0 <= X < 80:
                need(cv.bg(X, y) == bg and cv.ch[y][X] in (SPACE, 0xF9, 0xFA, 0xB3, 0xBA),
                     '%s: no room beside label "%s" at column %d' % (name, text, X))


def check_list(cv, d):
    name = 'list-%d' % d.index
    check_common(cv, name, d.windowWidth, d.windowHeight)
    need(d.listX + FIELD_WIDTH <= d.windowWidth and d.listY + d.listRows <= d.windowHeight,
         name + ': rows do not fit')
    for i in range(TITLE_MAX):
        ch, a = cv.get(d.listTitleX + i, d.listTitleY)
        need(ch == SPACE and a >> 4 == d.listTitleAttr >> 4,
             '%s: title cell %d not clear (%02x/%02x)' % (name, i, ch, a))
    for r in range(d.listRows):
        for i in range(FIELD_WIDTH):
            ch, a = cv.get(d.listX + i, d.listY + r)
            need(ch == SPACE and a >> 4 == d.listAttr >> 4,
                 '%s: row %d cell %d not clear (%02x/%02x)' % (name, r, i, ch, a))


def check_reader(cv, d):
    name = 'reader-%d' % d.index
    check_common(cv, name, 80, 25)
    for y in range(d.textTop, d.textTop + d.textRows):
        for x in range(80):
            need(cv.get(x, y) == (SPACE, d.textAttr),
                 '%s: text window cell (%d,%d) not empty' % (name, x, y))
    for fx, fy, fa, n in [(d.titleX, d.titleY, d.titleAttr, FIELD_WIDTH),
                          (d.authorX, d.authorY, d.authorAttr, FIELD_WIDTH),
                          (d.scrollBarX, d.scrollBarY, d.scrollBarAttr, SCROLL_WIDTH)]:
        need(fx + n <= 80, name + ': field runs off the screen')
        for i in range(n):
            ch, a = cv.get(fx + i, fy)
            need(ch == SPACE and a >> 4 == fa >> 4,
                 '%s: field cell (%d,%d) not clear (%02x/%02x)' % (name, fx + i, fy, ch, a))


MAKERS = {0: design0.MAKERS, 1: design1.MAKERS, 2: design2.MAKERS, 3: design3.MAKERS, 4: design4.MAKERS}


def main():
    only_check = '--check' in sys.argv
    for d in DESIGNS:
        if d.index not in MAKERS:
            continue
        for kind, make, check in zip(('menu', 'list', 'reader'), MAKERS[d.index],
                                     (check_menu, check_list, check_reader)):
            path = os.path.join(OUT, '%s-%d.xb' % (kind, d.index))
            cv = zart.load_xb(path) if only_check else make(d)
            check(cv, d)
            if not only_check:
                cv.save(path)
    print('checked' if only_check else 'written and checked')


if __name__ == '__main__':
    main()
