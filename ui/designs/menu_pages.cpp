// Stand-in menu pages until the designs are drawn: a title and the labels.
#include "ui/designs/menu_pages.h"

#include <cstdio>
#include <cstring>

#include "ui/designs/picker_rows.h"
#include "video/keys.h"
#include "video/text_pages.h"

namespace {

int16_t selection = 0;
uint32_t madeCurrent = 0;

void writeText(int16_t page, int16_t x, int16_t y, int16_t attribute, const char* text) {
  writeField(page, x, y, attribute, static_cast<int16_t>(std::strlen(text)), text);
}

void buildMenuPage(int16_t index) {
  clearPage(PAGE_MENU);
  char title[40];
  std::snprintf(title, sizeof title, "Zephyrine - interface %d", index + 1);
  writeText(PAGE_MENU, 28, 12, 0x0F, title);
  drawMenuLabels(currentDesign, selection, PAGE_MENU);
}

}  // namespace

int16_t menuSelection() { return selection; }

bool moveMenuSelection(int16_t key) {
  int16_t before = selection;
  switch (key) {
    case KEY_LEFT: if (selection != 0) --selection; break;
    case KEY_RIGHT: if (selection != QUIT_ENTRY) ++selection; break;
    case KEY_UP: if (selection >= 5) selection -= 5; break;
    case KEY_DOWN: if (selection < 5) selection += 5; break;
    default: break;
  }
  return selection != before;
}

uint32_t designsMadeCurrent() { return madeCurrent; }

void drawMenuLabels(const InterfaceDesign* design, int16_t highlighted, int16_t page) {
  for (int16_t i = 0; i < MENU_ENTRIES; ++i) {
    const MenuItem& item = design->menuItems[i];
    if (item.label == nullptr) return;
    writeText(page, item.x, item.y, i == highlighted ? 0x70 : 0x07, item.label);
  }
}

void selectInterface(int16_t index) {
  if (index < 0 || index >= INTERFACE_COUNT || currentDesign == &designs[index]) return;
  currentDesign = &designs[index];
  buildMenuPage(index);
  copyPage(PAGE_MENU, PAGE_WORK);
  ++madeCurrent;
}

void previewInterface(int16_t index) {
  if (index < 0 || index >= INTERFACE_COUNT) return;
  currentDesign = &designs[index];
  buildMenuPage(index);
  writeText(PAGE_MENU, 30, 9, 0x0F, "Interface Selection");
  for (int16_t i = 0; i < INTERFACE_COUNT; ++i) {
    char row[22];
    std::snprintf(row, sizeof row, "  %d. Interface %d   ", i + 1, i + 1);
    writeField(PAGE_MENU, 30, static_cast<int16_t>(11 + i), PICK_NORMAL_ATTR, 21, row);
  }
  markPickerRows(PAGE_MENU, 30, 11, 21, INTERFACE_COUNT, index);
  copyPage(PAGE_MENU, PAGE_WORK);
}
