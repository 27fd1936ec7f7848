"""Where the program writes over the art of each interface design, and in which colours.

These numbers are the program's; the art must leave the places free (or carry the same text)
so that what the program writes sits cleanly in it. Keep them in step with the program.
"""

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

_KEYS = ("listTitleX listTitleY listTitleAttr listX listY listAttr listSelectedAttr "
         "windowX windowY windowWidth windowHeight slideEdge listRows "
         "menuSelectedAttr menuAttr scrollBarX scrollBarY scrollBarAttr "
         "titleX titleY titleAttr authorX authorY authorAttr textTop textAttr textRows "
         "slideIn").split()

_ROWS = [
    # d0   d1    d2    d3    d4
    (8, 3, 7, 10, 2),              # listTitleX
    (1, 1, 1, 5, 1),               # listTitleY
    (0x0B, 0x71, 0x1F, 0x4F, 0x70),  # listTitleAttr
    (8, 4, 9, 10, 2),              # listX
    (3, 4, 3, 7, 3),               # listY
    (0x03, 0x78, 0x1F, 0x40, 0x7E),  # listAttr
    (0x70, 0x17, 0x1B, 0x4C, 0x0E),  # listSelectedAttr
    (12, 16, 12, 12, 18),          # windowX
    (4, 5, 6, 0, 6),               # windowY
    (56, 48, 56, 57, 44),          # windowWidth
    (17, 15, 12, 23, 13),          # windowHeight
    (3, 3, 5, 0, 0),               # slideEdge
    (13, 8, 8, 10, 9),             # listRows
    (0x7B, 0x7F, 0x1B, 0x4C, 0x70),  # menuSelectedAttr
    (0x79, 0x71, 0x1F, 0x40, 0x7E),  # menuAttr
    (59, 63, 55, 62, 53),          # scrollBarX
    (3, 2, 2, 16, 3),              # scrollBarY
    (0x19, 0x19, 0x7F, 0x4C, 0x19),  # scrollBarAttr
    (13, 7, 14, 10, 6),            # titleX
    (3, 1, 1, 16, 3),              # titleY
    (0x09, 0x71, 0x1B, 0x78, 0x0B),  # titleAttr
    (13, 7, 14, 10, 9),            # authorX
    (4, 2, 2, 17, 4),              # authorY
    (0x09, 0x71, 0x1B, 0x78, 0x0B),  # authorAttr
    (8, 4, 5, 0, 8),               # textTop
    (0x07, 0x07, 0x07, 0x07, 0x03),  # textAttr
    (14, 18, 17, 14, 15),          # textRows
    (1, 1, 1, 0, 0),               # slideIn
]


class Design:
    def __init__(self, index):
        self.index = index
        for key, row in zip(_KEYS, _ROWS):
            setattr(self, key, row[index])
        self.labels = LABELS[index]

    def bg(self, a):
        return a >> 4


DESIGNS = [Design(i) for i in range(5)]

FIELD_WIDTH = 40        # reader title and author fields, list title rows
SCROLL_WIDTH = 16
TITLE_MAX = 22          # longest section title the list window shows
