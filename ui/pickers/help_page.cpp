/*
 * Shows the help page over the current one until Esc and then makes the earlier page active again,
 * so that the caller can simply read its next key.
 */
#include "ui/pickers/help_page.h"

#include "app/shell/quit.h"
#include "video/keyboard.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

namespace {

void quitOnF10(int16_t key) {
  if (key == KEY_F10) quitProgram(QUIT_FROM_TEXT);
}

}  // namespace

void showHelp() {
  int16_t shown = getActivePage();
  setActivePage(PAGE_HELP);
  for (;;) {
    int16_t key = readKey();
    if (key == KEY_ESC) break;
    quitOnF10(key);
  }
  setActivePage(shown);
}

bool handleHelpOrQuitKey(int16_t key) {
  quitOnF10(key);
  if (key != KEY_F1) return false;
  showHelp();
  return true;
}
