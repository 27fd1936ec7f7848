// The five interface designs: where the menu, the list window and the reader put things,
// in which colours, and the images they are drawn on.
#pragma once
#include <cstdint>

#include "app/shell/settings.h"

constexpr int16_t MENU_ENTRIES = 10;
constexpr int16_t QUIT_ENTRY = 9;
constexpr int16_t LIST_ENTRY_WIDTH = 40;
constexpr int16_t SCROLL_BAR_WIDTH = 16;

// One entry of a design's section menu; a null label ends the table early.
struct MenuItem {
  const char* label;
  int16_t x;
  int16_t y;
};

struct InterfaceDesign {
  // The list window (coordinates inside the window, 0 at its top left corner).
  int16_t listTitleX, listTitleY, listTitleAttr;
  int16_t listX, listY, listAttr, listSelectedAttr;
  int16_t windowX, windowY, windowWidth, windowHeight, windowBytes;
  int16_t slideEdge;  // columns of the window's left edge that stay put while it slides in
  int16_t listRows;
  uint8_t* windowTemplate;  // windowWidth x windowHeight cells; a list is composed in it
  // The section menu.
  const uint8_t* menuScreen;  // 80 x 25 cells
  int16_t menuSelectedAttr, menuAttr;
  const MenuItem* menuItems;  // MENU_ENTRIES of them
  // The reader.
  const uint8_t* readerScreen;  // 80 x 25 cells
  int16_t scrollBarX, scrollBarY, scrollBarAttr;
  int16_t titleX, titleY, titleAttr;
  int16_t authorX, authorY, authorAttr;
  int16_t textTop, textAttr, textRows;
  int16_t slideIn;  // 1: the list window unrolls from its left edge; 0: it appears at once
};

// In picker order: design 0 is the picker's number 1.
extern const InterfaceDesign designs[INTERFACE_COUNT];

// The design in use, or none (before the first is made current, and for a moment while
// the interface picker forces a rebuild). Only the menu pages (menu_pages.h) change it.
extern const InterfaceDesign* const& currentDesign;

// The clean list window image of design `index`, as drawn: what its template holds
// whenever no list is composed in it.
const uint8_t* cleanWindowTemplate(int16_t index);
