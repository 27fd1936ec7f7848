/*
 * Shows a section's article titles in a window on the work page and lets the reader move through
 * them. Opening composes the menu label and the visible titles in the design's window template and
 * brings that to the page, at once or as a slide. Running expects the window to be up already and
 * redraws only its title rows after a key. Closing restores both the page and the template, since
 * the composing wrote into it. The place in each section outlives the window in a shared table,
 * which is cleared once a design has been made current again.
 */
#include "ui/screens/article_list.h"

#include <cstddef>

#include "ui/designs/menu_pages.h"
#include "ui/pickers/shared_keys.h"
#include "video/keyboard.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

namespace {

ListPosition positions[SECTION_COUNT];
uint32_t positionsFor = 0;  // designsMadeCurrent() when the positions were last valid

// The position of a section of the loaded index, started afresh after a design change.
ListPosition& positionOf(const SectionTable* section) {
  // Rebuilding the same design counts as well, so the comparison is with the counter and not with
  // the design.
  if (positionsFor != designsMadeCurrent()) {
    for (ListPosition& p : positions) p = {};
    positionsFor = designsMadeCurrent();
  }
  static ListPosition outside;
  std::ptrdiff_t k = section - contentIndex.sections;
  if (k < 0 || k >= SECTION_COUNT) return outside = {};
  return positions[k];
}

// With 13 list rows, a section of 5 articles gives 5 and one of 20 gives 13.
int16_t visibleRows(const InterfaceDesign& d, const SectionTable& s) {
  return s.count < d.listRows ? s.count : d.listRows;
}

// A title row: the entry's title up to its first NUL or 40 characters, blanks behind.
void writeTitleRow(const InterfaceDesign& d, const SectionTable& s, const ListPosition& p, int16_t i,
                   uint8_t* buffer, int16_t bufferWidth, int16_t x, int16_t y) {
  // The highlight is a row of the window, not an article number: article 13 with top 1 is row 12.
  int16_t attribute = i == p.selected - p.top ? d.listSelectedAttr : d.listAttr;
  const ArticleEntry& entry = s.entries[p.top + i];
  char title[ENTRY_TEXT_SIZE + 1] = {};
  // The buffer is zeroed and one character longer than the field, so a title that fills all of it
  // still ends in a NUL.
  for (int c = 0; c < ENTRY_TEXT_SIZE && entry.title[c] != '\0'; ++c) title[c] = entry.title[c];
  if (buffer != nullptr) {
    writeFieldToBuffer(buffer, bufferWidth, x, y, attribute, LIST_ENTRY_WIDTH, title);
  } else {
    writeField(PAGE_WORK, x, y, attribute, LIST_ENTRY_WIDTH, title);
  }
}

void redrawRows(const InterfaceDesign& d, const SectionTable& s, const ListPosition& p) {
  for (int16_t i = 0; i < visibleRows(d, s); ++i)
    writeTitleRow(d, s, p, i, nullptr, 0, static_cast<int16_t>(d.windowX + d.listX),
                  static_cast<int16_t>(d.windowY + d.listY + i));
}

// The window unrolls from its left edge, one column a frame, right end first; a key ends
// the slide with its last frame and is used up.
void slideIn(const InterfaceDesign& d) {
  copyToPageStrided(PAGE_WORK, d.windowX, d.windowY, d.slideEdge, d.windowHeight, d.windowTemplate, d.windowWidth);
  // k is the first template column of the moving strip, which is windowWidth - k wide. At width 56
  // and edge 3 it runs from 53 to 3, so the strip grows from 3 to 53 columns.
  for (int16_t k = static_cast<int16_t>(d.windowWidth - d.slideEdge); k >= d.slideEdge; --k) {
    if (keyPending()) {
      k = d.slideEdge;
      readKey();
    }
    waitRetrace();
    copyToPageStrided(PAGE_WORK, static_cast<int16_t>(d.windowX + d.slideEdge), d.windowY,
                      static_cast<int16_t>(d.windowWidth - k), d.windowHeight, d.windowTemplate + k * 2,
                      d.windowWidth);
  }
}

}  // namespace

ListPosition listPosition(const SectionTable* section) { return positionOf(section); }

void openArticleList(const InterfaceDesign* design, SectionTable* section) {
  const InterfaceDesign& d = *design;
  const ListPosition& p = positionOf(section);
  // The label comes from the menu's selection and not from `section`, so the two must agree when
  // this is called.
  const char* label = d.menuItems[menuSelection()].label;
  int16_t length = 0;
  while (label != nullptr && label[length] != '\0') ++length;
  writeFieldToBuffer(d.windowTemplate, d.windowWidth, d.listTitleX, d.listTitleY, d.listTitleAttr, length, label);
  for (int16_t i = 0; i < visibleRows(d, *section); ++i)
    writeTitleRow(d, *section, p, i, d.windowTemplate, d.windowWidth, d.listX, static_cast<int16_t>(d.listY + i));
  if (d.slideIn == 1) {
    slideIn(d);
  } else {
    copyToPage(PAGE_WORK, d.windowX, d.windowY, d.windowWidth, d.windowHeight, d.windowTemplate);
  }
}

const ArticleEntry* runArticleList(const InterfaceDesign* design, SectionTable* section) {
  if (section == nullptr || section->entries == nullptr || section->count < 1) return nullptr;
  const InterfaceDesign& d = *design;
  ListPosition& p = positionOf(section);
  setActivePage(PAGE_WORK);
  for (;;) {
    int16_t key = readKey();
    SharedKey shared = handleSharedKey(key);
    // The pages have been rebuilt, and `design` may no longer be the current one, so the list
    // leaves without drawing or closing anything.
    if (shared == SharedKey::INTERFACE_CHOSEN) return nullptr;
    if (shared == SharedKey::NOT_SHARED) {
      switch (key) {
        case KEY_ENTER:
          // The window stays on the page here; only Esc closes it.
          return &section->entries[p.selected];
        case KEY_ESC:
          closeArticleList(design);
          return nullptr;
        case KEY_HOME:
          p.selected = p.top = 0;
          break;
        case KEY_UP:
          if (p.selected > 0) --p.selected;
          if (p.selected < p.top) --p.top;
          break;
        case KEY_DOWN:
          if (p.selected < section->count - 1) ++p.selected;
          // With 14 articles on 13 rows, moving to article 13 meets 13 >= 0 + 13 and makes top 1.
          if (section->count > d.listRows && p.selected >= p.top + d.listRows) ++p.top;
          break;
        case KEY_END:
          p.selected = static_cast<int16_t>(section->count - 1);
          // For 20 articles on 13 rows this is selected 19 and top 7. A list that fits keeps top
          // 0.
          if (section->count > d.listRows) p.top = static_cast<int16_t>(section->count - d.listRows);
          break;
        default:
          break;
      }
    }
    redrawRows(d, *section, p);
  }
}

void closeArticleList(const InterfaceDesign*) {
  waitRetrace();
  restoreWindowBackground();
  restoreWindowTemplate();
}
