// Where the program writes over the art of each interface design, and in which colours.
// Written by assets/art/designs/tools/layout.py, whose tables the art is drawn to: change
// the numbers there and run it again, never here (a test compares the two).
#pragma once
#include <cstdint>

constexpr int16_t MENU_ENTRIES = 10;
constexpr int16_t LIST_ENTRY_WIDTH = 40;  // a title row of the list window
constexpr int16_t SCROLL_BAR_WIDTH = 16;

// One entry of a design's section menu; a null label ends the table early.
struct MenuItem {
  const char* label;
  int16_t x;
  int16_t y;
};

struct DesignLayout {
  // The list window (coordinates inside the window, 0 at its top left corner).
  int16_t listTitleX;
  int16_t listTitleY;
  int16_t listTitleAttr;
  int16_t listX;
  int16_t listY;
  int16_t listAttr;
  int16_t listSelectedAttr;
  int16_t listRows;
  // Where the list window stands on the menu screen, and how it opens.
  int16_t windowX;
  int16_t windowY;
  int16_t slideEdge;  // columns of the window's left edge that stay put while it slides in
  int16_t slideIn;  // 1: the list window unrolls from its left edge; 0: it appears at once
  // The section menu.
  int16_t menuSelectedAttr;
  int16_t menuAttr;
  // The reader.
  int16_t scrollBarX;
  int16_t scrollBarY;
  int16_t scrollBarAttr;
  int16_t titleX;
  int16_t titleY;
  int16_t titleAttr;
  int16_t authorX;
  int16_t authorY;
  int16_t authorAttr;
  int16_t textTop;
  int16_t textAttr;
  int16_t textRows;
  MenuItem menuItems[MENU_ENTRIES];
};

// In picker order: design 0 is the picker's number 1.
// clang-format off
inline constexpr DesignLayout DESIGN_LAYOUTS[] = {
    {  // design 0
        .listTitleX = 8, .listTitleY = 1, .listTitleAttr = 0x0B, .listX = 8, .listY = 3, .listAttr = 0x03,
        .listSelectedAttr = 0x70, .listRows = 13,
        .windowX = 12, .windowY = 4, .slideEdge = 3, .slideIn = 1,
        .menuSelectedAttr = 0x7B, .menuAttr = 0x79,
        .scrollBarX = 59, .scrollBarY = 3, .scrollBarAttr = 0x19, .titleX = 13, .titleY = 3,
        .titleAttr = 0x09, .authorX = 13, .authorY = 4, .authorAttr = 0x09, .textTop = 8, .textAttr = 0x07,
        .textRows = 14,
        .menuItems = {
            {"Introduction", 3, 1}, {"uRQ", 19, 1}, {"Group Politics", 26, 1}, {"Area Code Reports", 44, 1},
            {"Game Reviews", 65, 1}, {"Miscellaneous Articles", 5, 23}, {"BBS Ads", 31, 23},
            {"Interviews", 42, 23}, {"Conclusion", 56, 23}, {"Quit", 70, 23},
        },
    },
    {  // design 1
        .listTitleX = 3, .listTitleY = 1, .listTitleAttr = 0x71, .listX = 4, .listY = 4, .listAttr = 0x78,
        .listSelectedAttr = 0x17, .listRows = 8,
        .windowX = 16, .windowY = 5, .slideEdge = 3, .slideIn = 1,
        .menuSelectedAttr = 0x7F, .menuAttr = 0x71,
        .scrollBarX = 63, .scrollBarY = 2, .scrollBarAttr = 0x19, .titleX = 7, .titleY = 1, .titleAttr = 0x71,
        .authorX = 7, .authorY = 2, .authorAttr = 0x71, .textTop = 4, .textAttr = 0x07, .textRows = 18,
        .menuItems = {
            {"Introduction", 5, 1}, {"uRQ", 20, 1}, {"Group Politics", 26, 1}, {"Area Code Reports", 43, 1},
            {"Game Reviews", 63, 1}, {"Miscellaneous Articles", 7, 23}, {"BBS Ads", 32, 23},
            {"Interviews", 42, 23}, {"Conclusion", 55, 23}, {"Quit", 68, 23},
        },
    },
    {  // design 2
        .listTitleX = 7, .listTitleY = 1, .listTitleAttr = 0x1F, .listX = 9, .listY = 3, .listAttr = 0x1F,
        .listSelectedAttr = 0x1B, .listRows = 8,
        .windowX = 12, .windowY = 6, .slideEdge = 5, .slideIn = 1,
        .menuSelectedAttr = 0x1B, .menuAttr = 0x1F,
        .scrollBarX = 55, .scrollBarY = 2, .scrollBarAttr = 0x7F, .titleX = 14, .titleY = 1,
        .titleAttr = 0x1B, .authorX = 14, .authorY = 2, .authorAttr = 0x1B, .textTop = 5, .textAttr = 0x07,
        .textRows = 17,
        .menuItems = {
            {"Zephyrine", 8, 2}, {"uRQ", 21, 2}, {"Group Politics", 28, 2}, {"AC Reports", 46, 2},
            {"Game Reviews", 60, 2}, {"Misc. Articles", 8, 21}, {"BBS Ads", 26, 21}, {"Interviews", 37, 21},
            {"Conclusion", 51, 21}, {"Goodbye", 65, 21},
        },
    },
    {  // design 3
        .listTitleX = 10, .listTitleY = 5, .listTitleAttr = 0x4F, .listX = 10, .listY = 7, .listAttr = 0x40,
        .listSelectedAttr = 0x4C, .listRows = 10,
        .windowX = 12, .windowY = 0, .slideEdge = 0, .slideIn = 0,
        .menuSelectedAttr = 0x4C, .menuAttr = 0x40,
        .scrollBarX = 62, .scrollBarY = 16, .scrollBarAttr = 0x4C, .titleX = 10, .titleY = 16,
        .titleAttr = 0x78, .authorX = 10, .authorY = 17, .authorAttr = 0x78, .textTop = 0, .textAttr = 0x07,
        .textRows = 14,
        .menuItems = {
            {"Zephyrine", 7, 13}, {"uRQ", 19, 13}, {"Group Politics", 25, 13}, {"Area Code Reports", 42, 13},
            {"Game Reviews", 62, 13}, {"Misc. Articles", 11, 14}, {"BBS Ads", 28, 14}, {"Interviews", 38, 14},
            {"Conclusion", 51, 14}, {"Quit!", 64, 14},
        },
    },
    {  // design 4
        .listTitleX = 2, .listTitleY = 1, .listTitleAttr = 0x70, .listX = 2, .listY = 3, .listAttr = 0x7E,
        .listSelectedAttr = 0x0E, .listRows = 9,
        .windowX = 18, .windowY = 6, .slideEdge = 0, .slideIn = 0,
        .menuSelectedAttr = 0x70, .menuAttr = 0x7E,
        .scrollBarX = 53, .scrollBarY = 3, .scrollBarAttr = 0x19, .titleX = 6, .titleY = 3, .titleAttr = 0x0B,
        .authorX = 9, .authorY = 4, .authorAttr = 0x0B, .textTop = 8, .textAttr = 0x03, .textRows = 15,
        .menuItems = {
            {"Introduction", 5, 2}, {"uRQ", 20, 2}, {"Group Politics", 26, 2}, {"Area Code Reports", 43, 2},
            {"Game Reviews", 63, 2}, {"Miscellaneous Articles", 5, 22}, {"BBS Ads", 31, 22},
            {"Interviews", 42, 22}, {"Conclusion", 56, 22}, {"Quit", 70, 22},
        },
    },
};
// clang-format on
