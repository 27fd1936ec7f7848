#include "ui/pickers/pickers.h"

#include "app/shell/music.h"
#include "app/shell/settings.h"
#include "assets/fonts/fonts.h"
#include "player/player.h"
#include "ui/designs/menu_pages.h"
#include "ui/pickers/help_page.h"
#include "video/keyboard.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

namespace {

// Where each picker's rows are.
struct PickerRows {
  int16_t page, x, firstRow, width;
};
constexpr PickerRows FONT_ROWS = {PAGE_FONTS, 24, 13, 32};
constexpr PickerRows SONG_ROWS = {PAGE_SONGS, 20, 11, 39};

void mark(const PickerRows& rows, int16_t count, int16_t highlighted) {
  markPickerRows(rows.page, rows.x, rows.firstRow, rows.width, count, highlighted);
}

// The loop the three pickers share: Up and Down move `choice` within 0..count-1 and call
// `moved` with it; F1 shows the help page, F10 quits; Enter or Esc ends the loop, and the
// key is returned. Every other key is ignored.
int16_t runPicker(int16_t& choice, int16_t count, void (*moved)(int16_t choice)) {
  for (;;) {
    int16_t key = readKey();
    if (handleHelpOrQuitKey(key)) continue;
    if (key == KEY_UP && choice > 0) {
      moved(--choice);
    } else if (key == KEY_DOWN && choice < count - 1) {
      moved(++choice);
    } else if (key == KEY_ENTER || key == KEY_ESC) {
      return key;
    }
  }
}

void fontMoved(int16_t font) {
  mark(FONT_ROWS, FONT_COUNT, font);
  waitRetrace();
  loadFont(FONTS[font]);
}

void songMoved(int16_t song) { mark(SONG_ROWS, SONG_COUNT, song); }

void interfaceMoved(int16_t design) { previewInterface(design); }

}  // namespace

void chooseFont() {
  int16_t shown = getActivePage();
  mark(FONT_ROWS, FONT_COUNT, settings.font);
  setActivePage(PAGE_FONTS);
  // Each move loads its font at once; leaving keeps the one last loaded, Esc included.
  runPicker(settings.font, FONT_COUNT, fontMoved);
  setActivePage(shown);
}

void chooseSong() {
  int16_t shown = getActivePage();
  int16_t choice = settings.song;
  mark(SONG_ROWS, SONG_COUNT, choice);
  setActivePage(PAGE_SONGS);
  int16_t key = runPicker(choice, SONG_COUNT, songMoved);
  setActivePage(shown);
  // Moving touches nothing; only Enter on another song changes the music.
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
  runPicker(settings.interface, INTERFACE_COUNT, interfaceMoved);
  // Enter and Esc alike make the highlighted design current, built anew even if it was.
  rebuildInterface(settings.interface);
  setActivePage(PAGE_WORK);
}
