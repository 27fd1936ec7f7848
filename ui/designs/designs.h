// The five interface designs: where the menu, the list window and the reader put things,
// in which colours, and the images they are drawn on.
#pragma once
#include <cstdint>

#include "app/shell/settings.h"
#include "ui/designs/design_layout.h"

constexpr int16_t QUIT_ENTRY = 9;

// A design's layout (design_layout.h), and the images it is drawn on.
struct InterfaceDesign : DesignLayout {
  // The list window image's size, as drawn.
  int16_t windowWidth, windowHeight, windowBytes;
  uint8_t* windowTemplate;  // windowWidth x windowHeight cells; a list is composed in it
  const uint8_t* menuScreen;    // 80 x 25 cells
  const uint8_t* readerScreen;  // 80 x 25 cells
};

// In picker order: design 0 is the picker's number 1.
extern const InterfaceDesign designs[INTERFACE_COUNT];

// The design in use, or none (before the first is made current, and for a moment while
// the interface picker forces a rebuild). Only the menu pages (menu_pages.h) change it: it
// reads their own pointer, which nothing else can write.
extern const InterfaceDesign* const& currentDesign;

// The clean list window image of design `index`, as drawn: what its template holds
// whenever no list is composed in it.
const uint8_t* cleanWindowTemplate(int16_t index);
