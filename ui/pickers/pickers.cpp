// Stand-in pickers and help page until their screens are drawn: the keys and the choices
// work as they will.
#include "ui/pickers/pickers.h"

#include "app/shell/music.h"
#include "app/shell/settings.h"
#include "assets/fonts/fonts.h"
#include "player/player.h"
#include "ui/designs/menu_pages.h"
#include "ui/pickers/shared_keys.h"
#include "video/keyboard.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

void showHelp() {
  int16_t shown = getActivePage();
  setActivePage(PAGE_HELP);
  for (;;) {
    int16_t key = readKey();
    if (key == KEY_ESC) break;
    handleSharedKey(key, KeyScope::HELP);
  }
  setActivePage(shown);
}

void chooseFont() {
  int16_t shown = getActivePage();
  markPickerRows(PAGE_FONTS, 24, 13, 32, FONT_COUNT, settings.font);
  setActivePage(PAGE_FONTS);
  for (;;) {
    int16_t key = readKey();
    if (handleSharedKey(key, KeyScope::PICKER) != SharedKey::NOT_SHARED) continue;
    switch (key) {
      case KEY_UP:
        if (settings.font > 0) {
          markPickerRows(PAGE_FONTS, 24, 13, 32, FONT_COUNT, --settings.font);
          waitRetrace();
          loadFont(FONTS[settings.font]);
        }
        break;
      case KEY_DOWN:
        if (settings.font < FONT_COUNT - 1) {
          markPickerRows(PAGE_FONTS, 24, 13, 32, FONT_COUNT, ++settings.font);
          waitRetrace();
          loadFont(FONTS[settings.font]);
        }
        break;
      case KEY_ENTER:
      case KEY_ESC: setActivePage(shown); return;
      default: break;
    }
  }
}

void chooseSong() {
  int16_t shown = getActivePage();
  int16_t choice = settings.song;
  markPickerRows(PAGE_SONGS, 20, 11, 39, SONG_COUNT, choice);
  setActivePage(PAGE_SONGS);
  int16_t key;
  for (;;) {
    key = readKey();
    if (handleSharedKey(key, KeyScope::PICKER) != SharedKey::NOT_SHARED) continue;
    if (key == KEY_UP && choice > 0) markPickerRows(PAGE_SONGS, 20, 11, 39, SONG_COUNT, --choice);
    if (key == KEY_DOWN && choice < SONG_COUNT - 1) markPickerRows(PAGE_SONGS, 20, 11, 39, SONG_COUNT, ++choice);
    if (key == KEY_ENTER || key == KEY_ESC) break;
  }
  setActivePage(shown);
  if (key == KEY_ESC || choice == settings.song) return;
  settings.song = choice;
  playerStop();
  if (SONG_FILES[choice] != nullptr) playSong(SONG_FILES[choice]);
}

void chooseInterface() {
  previewInterface(settings.interface);
  setActivePage(PAGE_WORK);
  // A list window may have been composed in the template.
  restoreWindowTemplate();
  for (;;) {
    int16_t key = readKey();
    if (handleSharedKey(key, KeyScope::PICKER) != SharedKey::NOT_SHARED) continue;
    switch (key) {
      case KEY_UP:
        if (settings.interface > 0) previewInterface(--settings.interface);
        break;
      case KEY_DOWN:
        if (settings.interface < INTERFACE_COUNT - 1) previewInterface(++settings.interface);
        break;
      case KEY_ENTER:
      case KEY_ESC:
        rebuildInterface(settings.interface);
        setActivePage(PAGE_WORK);
        return;
      default: break;
    }
  }
}
