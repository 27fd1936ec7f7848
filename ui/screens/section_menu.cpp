/*
 * Draws the menu labels on the work page, moves the selection by key until Enter, and opens a
 * chosen section's list window before returning the section.
 */
#include "ui/screens/section_menu.h"

#include "app/shell/fatal_error.h"
#include "ui/designs/menu_pages.h"
#include "ui/pickers/shared_keys.h"
#include "ui/screens/article_list.h"
#include "video/keyboard.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

SectionTable* runSectionMenu() {
  drawMenuLabels(currentDesign, menuSelection(), PAGE_WORK);
  setActivePage(PAGE_WORK);
  for (;;) {
    int16_t key = readKey();
    if (handleSharedKey(key) != SharedKey::NOT_SHARED) continue;
    if (key == KEY_ENTER) {
      // Quit has no section behind it, so it is tested before the selection serves as an index.
      if (menuSelection() == QUIT_ENTRY) return nullptr;
      SectionTable* section = &contentIndex.sections[menuSelection()];
      if (section->count < 1) fatalError(ERR_SECTION_INVALID);
      openArticleList(currentDesign, section);
      return section;
    }
    if (moveMenuSelection(key)) drawMenuLabels(currentDesign, menuSelection(), PAGE_WORK);
  }
}
