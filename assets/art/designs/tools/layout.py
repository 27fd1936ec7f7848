#!/usr/bin/env python3
"""Where the program writes over the art of each interface design, and in which colours.

These numbers are the program's; the art must leave the places free (or carry the same text)
so that what the program writes sits cleanly in it. This file is their one home: the program
reads them from ui/designs/design_layout.h, which this file writes.

Run: python3 layout.py [OUT.h]   (writes ui/designs/design_layout.h, or OUT.h)
"""

import os
import sys

LABELS = [
    # design 0
    [("Introduction", 3, 1), ("uRQ", 19, 1), ("Group Politics", 26, 1),
     ("Area Code Reports", 44, 1), ("Game Reviews", 65, 1),
     ("Miscellaneous Articles", 5, 23), ("BBS Ads", 31, 23), ("Interviews", 42, 23),
     ("Conclusion", 56, 23), ("Quit", 70, 23)],
    # design 1
    [("Introduction", 5, 1), ("uRQ", 20, 1), ("Group Politics", 26, 1),
     ("Area Code Reports", 43, 1), ("Game Reviews", 63, 1),
     ("Miscellaneous Articles", 7, 23), ("BBS Ads", 32, 23), ("Interviews", 42, 23),
     ("Conclusion", 55, 23), ("Quit", 68, 23)],
    # design 2
    [("Zephyrine", 8, 2), ("uRQ", 21, 2), ("Group Politics", 28, 2),
     ("AC Reports", 46, 2), ("Game Reviews", 60, 2),
     ("Misc. Articles", 8, 21), ("BBS Ads", 26, 21), ("Interviews", 37, 21),
     ("Conclusion", 51, 21), ("Goodbye", 65, 21)],
    # design 3
    [("Zephyrine", 7, 13), ("uRQ", 19, 13), ("Group Politics", 25, 13),
     ("Area Code Reports", 42, 13), ("Game Reviews", 62, 13),
     ("Misc. Articles", 11, 14), ("BBS Ads", 28, 14), ("Interviews", 38, 14),
     ("Conclusion", 51, 14), ("Quit!", 64, 14)],
    # design 4
    [("Introduction", 5, 2), ("uRQ", 20, 2), ("Group Politics", 26, 2),
     ("Area Code Reports", 43, 2), ("Game Reviews", 63, 2),
     ("Miscellaneous Articles", 5, 22), ("BBS Ads", 31, 22), ("Interviews", 42, 22),
     ("Conclusion", 56, 22), ("Quit", 70, 22)],
]

# The program's numbers, in groups as the header declares them: (comment, [(name, note,
# value of design 0 .. 4)]).
_GROUPS = [
    ("The list window (coordinates inside the window, 0 at its top left corner).", [
        ("listTitleX", "", (8, 3, 7, 10, 2)),
        ("listTitleY", "", (1, 1, 1, 5, 1)),
        ("listTitleAttr", "", (0x0B, 0x71, 0x1F, 0x4F, 0x70)),
        ("listX", "", (8, 4, 9, 10, 2)),
        ("listY", "", (3, 4, 3, 7, 3)),
        ("listAttr", "", (0x03, 0x78, 0x1F, 0x40, 0x7E)),
        ("listSelectedAttr", "", (0x70, 0x17, 0x1B, 0x4C, 0x0E)),
        ("listRows", "", (13, 8, 8, 10, 9)),
    ]),
    ("Where the list window stands on the menu screen, and how it opens.", [
        ("windowX", "", (12, 16, 12, 12, 18)),
        ("windowY", "", (4, 5, 6, 0, 6)),
        ("slideEdge", "columns of the window's left edge that stay put while it slides in",
         (3, 3, 5, 0, 0)),
        ("slideIn", "1: the list window unrolls from its left edge; 0: it appears at once",
         (1, 1, 1, 0, 0)),
    ]),
    ("The section menu.", [
        ("menuSelectedAttr", "", (0x7B, 0x7F, 0x1B, 0x4C, 0x70)),
        ("menuAttr", "", (0x79, 0x71, 0x1F, 0x40, 0x7E)),
    ]),
    ("The reader.", [
        ("scrollBarX", "", (59, 63, 55, 62, 53)),
        ("scrollBarY", "", (3, 2, 2, 16, 3)),
        ("scrollBarAttr", "", (0x19, 0x19, 0x7F, 0x4C, 0x19)),
        ("titleX", "", (13, 7, 14, 10, 6)),
        ("titleY", "", (3, 1, 1, 16, 3)),
        ("titleAttr", "", (0x09, 0x71, 0x1B, 0x78, 0x0B)),
        ("authorX", "", (13, 7, 14, 10, 9)),
        ("authorY", "", (4, 2, 2, 17, 4)),
        ("authorAttr", "", (0x09, 0x71, 0x1B, 0x78, 0x0B)),
        ("textTop", "", (8, 4, 5, 0, 8)),
        ("textAttr", "", (0x07, 0x07, 0x07, 0x07, 0x03)),
        ("textRows", "", (14, 18, 17, 14, 15)),
    ]),
]

# The size of each list window image, which the drawing needs. The program takes it from the
# image itself (assets/art/CMakeLists.txt pins it), so it is not written into the header.
_ART_SIZES = [
    ("windowWidth", (56, 48, 56, 57, 44)),
    ("windowHeight", (17, 15, 12, 23, 13)),
]


class Design:
    def __init__(self, index):
        self.index = index
        for _, fields in _GROUPS:
            for key, _, row in fields:
                setattr(self, key, row[index])
        for key, row in _ART_SIZES:
            setattr(self, key, row[index])
        self.labels = LABELS[index]

    def bg(self, a):
        return a >> 4


DESIGNS = [Design(i) for i in range(5)]

FIELD_WIDTH = 40        # reader title and author fields, list title rows
SCROLL_WIDTH = 16
TITLE_MAX = 22          # longest section title the list window shows


# --- the program's header --------------------------------------------------------------------

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..',
                      'ui', 'designs', 'design_layout.h')


def _value(name, v):
    return '0x%02X' % v if name.endswith('Attr') else str(v)


def _c_string(text):
    if any(c in text for c in '"\\') or not text.isascii() or not text.isprintable():
        raise ValueError('label %r needs escaping' % text)
    return '"%s"' % text


def _wrapped(items, indent, width=110):
    """The items joined by spaces, in lines of at most `width` columns."""
    lines, line = [], indent
    for item in items:
        if line != indent and len(line) + 1 + len(item) > width:
            lines.append(line)
            line = indent
        line += ('' if line == indent else ' ') + item
    return lines + [line]


def header_text():
    entries = {len(labels) for labels in LABELS}
    if len(entries) != 1:
        raise ValueError('every design has the same number of menu labels')
    out = [
        '// Where the program writes over the art of each interface design, and in which colours.',
        '// Written by assets/art/designs/tools/layout.py, whose tables the art is drawn to: change',
        '// the numbers there and run it again, never here (a test compares the two).',
        '#pragma once',
        '#include <cstdint>',
        '',
        'constexpr int16_t MENU_ENTRIES = %d;' % entries.pop(),
        'constexpr int16_t LIST_ENTRY_WIDTH = %d;  // a title row of the list window' % FIELD_WIDTH,
        'constexpr int16_t SCROLL_BAR_WIDTH = %d;' % SCROLL_WIDTH,
        '',
        '// One entry of a design\'s section menu; a null label ends the table early.',
        'struct MenuItem {',
        '  const char* label;',
        '  int16_t x;',
        '  int16_t y;',
        '};',
        '',
        'struct DesignLayout {',
    ]
    for comment, fields in _GROUPS:
        out.append('  // ' + comment)
        for name, note, _ in fields:
            out.append('  int16_t %s;%s' % (name, '  // ' + note if note else ''))
    out += [
        '  MenuItem menuItems[MENU_ENTRIES];',
        '};',
        '',
        '// In picker order: design 0 is the picker\'s number 1.',
        '// clang-format off',
        'inline constexpr DesignLayout DESIGN_LAYOUTS[] = {',
    ]
    for d in DESIGNS:
        out.append('    {  // design %d' % d.index)
        for _, fields in _GROUPS:
            out += _wrapped(['.%s = %s,' % (name, _value(name, getattr(d, name))) for name, _, _ in fields],
                            ' ' * 8)
        out.append('        .menuItems = {')
        out += _wrapped(['{%s, %d, %d},' % (_c_string(text), x, y) for text, x, y in d.labels], ' ' * 12)
        out.append('        },')
        out.append('    },')
    out += ['};', '// clang-format on', '']
    return '\n'.join(out)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else HEADER
    with open(path, 'w', encoding='ascii', newline='\n') as f:
        f.write(header_text())
    print('written', os.path.normpath(path))


if __name__ == '__main__':
    main()
