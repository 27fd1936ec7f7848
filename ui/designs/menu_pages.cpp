#include "ui/designs/menu_pages.h"

#include <cstring>

#include "platform/dos.h"
#include "ui/designs/design_art.h"
#include "ui/designs/picker_rows.h"
#include "video/keys.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

namespace {

const InterfaceDesign* current = nullptr;  // what currentDesign reads: only this file changes it
int16_t selection = 0;
uint32_t madeCurrent = 0;

// The menu's two buffers for the current design, from the far heap. A design change gives
// back the pair of the one before. Either may be missing when the heap had no room: the
// menu then rebuilds what it would have held, so nothing is lost but the copy.
uint8_t* windowBackground = nullptr;
uint8_t* templateCopy = nullptr;

void releaseBuffers() {
  if (windowBackground != nullptr) pc::farRelease(windowBackground);
  if (templateCopy != nullptr) pc::farRelease(templateCopy);
  windowBackground = templateCopy = nullptr;
}

int16_t indexOf(const InterfaceDesign* design) { return static_cast<int16_t>(design - designs); }

// PAGE_MENU onto PAGE_WORK, which may be shown: read it all, then write it right after a
// retrace begins, so the new screen shows without a tear.
void copyMenuToWork() {
  void* cells = pc::farAllocate(SCREEN_BYTES);
  if (cells == nullptr) {
    waitRetrace();
    copyPage(PAGE_MENU, PAGE_WORK);
    return;
  }
  copyFromPage(PAGE_MENU, 0, 0, PAGE_COLUMNS, PAGE_ROWS, cells);
  waitRetrace();
  copyToPage(PAGE_WORK, 0, 0, PAGE_COLUMNS, PAGE_ROWS, cells);
  pc::farRelease(cells);
}

void buildMenuPage(const InterfaceDesign* design) {
  copyToPage(PAGE_MENU, 0, 0, PAGE_COLUMNS, PAGE_ROWS, design->menuScreen);
  drawMenuLabels(design, selection, PAGE_MENU);
}

}  // namespace

const InterfaceDesign* const& currentDesign = current;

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
    int16_t length = static_cast<int16_t>(std::strlen(item.label));
    writeField(page, item.x, item.y, i == highlighted ? design->menuSelectedAttr : design->menuAttr, length,
               item.label);
  }
}

void selectInterface(int16_t index) {
  if (index < 0 || index >= INTERFACE_COUNT || currentDesign == &designs[index]) return;
  current = &designs[index];
  const InterfaceDesign& d = designs[index];
  buildMenuPage(&d);
  copyMenuToWork();
  ++madeCurrent;  // every section's list starts again at its first article
  releaseBuffers();
  windowBackground = static_cast<uint8_t*>(pc::farAllocate(static_cast<uint16_t>(d.windowBytes)));
  templateCopy = static_cast<uint8_t*>(pc::farAllocate(static_cast<uint16_t>(d.windowBytes)));
  if (windowBackground != nullptr)
    copyFromPage(PAGE_WORK, d.windowX, d.windowY, d.windowWidth, d.windowHeight, windowBackground);
  if (templateCopy != nullptr) std::memcpy(templateCopy, d.windowTemplate, static_cast<size_t>(d.windowBytes));
}

void rebuildInterface(int16_t index) {
  current = nullptr;
  selectInterface(index);
}

void previewInterface(int16_t index) {
  if (index < 0 || index >= INTERFACE_COUNT) return;
  current = &designs[index];
  buildMenuPage(&designs[index]);
  copyToPage(PAGE_MENU, PICKER_BOX_X, PICKER_BOX_Y, PICKER_BOX_WIDTH, PICKER_BOX_HEIGHT, INTERFACE_PICKER_BOX);
  markPickerRows(PAGE_MENU, 30, 11, 21, INTERFACE_COUNT, index);
  copyMenuToWork();
}

void restoreWindowBackground() {
  const InterfaceDesign* d = currentDesign;
  if (d == nullptr) return;
  if (windowBackground != nullptr) {
    copyToPage(PAGE_WORK, d->windowX, d->windowY, d->windowWidth, d->windowHeight, windowBackground);
    return;
  }
  // No copy was had: the menu page under the window is the same menu, and the menu draws
  // its labels again before it reads a key.
  for (int16_t row = 0; row < d->windowHeight; ++row) {
    video::Cell cells[PAGE_COLUMNS];
    copyFromPage(PAGE_MENU, d->windowX, static_cast<int16_t>(d->windowY + row), d->windowWidth, 1, cells);
    copyToPage(PAGE_WORK, d->windowX, static_cast<int16_t>(d->windowY + row), d->windowWidth, 1, cells);
  }
}

void restoreWindowTemplate() {
  const InterfaceDesign* d = currentDesign;
  if (d == nullptr) return;
  const uint8_t* clean = templateCopy != nullptr ? templateCopy : cleanWindowTemplate(indexOf(d));
  std::memcpy(d->windowTemplate, clean, static_cast<size_t>(d->windowBytes));
}
