// Stand-in list until the designs are drawn: the titles in a plain column.
#include "ui/screens/article_list.h"

#include <cstddef>
#include <cstring>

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
  if (positionsFor != designsMadeCurrent()) {
    for (ListPosition& p : positions) p = {};
    positionsFor = designsMadeCurrent();
  }
  static ListPosition outside;
  std::ptrdiff_t k = section - contentIndex.sections;
  if (k < 0 || k >= SECTION_COUNT) return outside = {};
  return positions[k];
}

}  // namespace

ListPosition listPosition(const SectionTable* section) { return positionOf(section); }

void openArticleList(const InterfaceDesign*, SectionTable* section) {
  const ListPosition& p = positionOf(section);
  for (int16_t i = 0; i < section->count && i < 13; ++i) {
    char title[ENTRY_TEXT_SIZE + 1] = {};
    std::memcpy(title, section->entries[i].title, ENTRY_TEXT_SIZE);
    writeField(PAGE_WORK, 20, static_cast<int16_t>(5 + i), i == p.selected ? 0x70 : 0x03, 40, title);
  }
}

const ArticleEntry* runArticleList(const InterfaceDesign*, SectionTable* section) {
  if (section == nullptr || section->entries == nullptr || section->count < 1) return nullptr;
  setActivePage(PAGE_WORK);
  for (;;) {
    int16_t key = readKey();
    switch (handleSharedKey(key, KeyScope::BROWSING)) {
      case SharedKey::INTERFACE_CHOSEN: return nullptr;
      case SharedKey::NOT_SHARED: break;
      default: continue;
    }
    if (key == KEY_ENTER) return &section->entries[positionOf(section).selected];
    if (key == KEY_ESC) {
      closeArticleList(currentDesign);
      return nullptr;
    }
  }
}

void closeArticleList(const InterfaceDesign*) { copyPage(PAGE_MENU, PAGE_WORK); }
