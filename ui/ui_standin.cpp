// Stand-ins until the designs, the menu, the list and the pickers are built: plain
// screens with the same keys, so that the program's flow can run end to end.
#include <cstdio>
#include <cstring>

#include "app/fatal_error.h"
#include "app/program.h"
#include "app/settings.h"
#include "player/player.h"
#include "ui/article_list.h"
#include "ui/keys.h"
#include "ui/pickers.h"
#include "ui/section_menu.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

namespace {

// The order matters, since an index here is also the index of the section in
// contentIndex.sections. The first five labels form the top row and the last five the bottom row,
// so a step of 5 changes rows.
constexpr MenuItem LABELS[MENU_ENTRIES] = {
    {"Introduction", 3, 1},          {"uRQ", 19, 1},     {"Group Politics", 26, 1},
    {"Area Code Reports", 44, 1},    {"Game Reviews", 65, 1},
    {"Miscellaneous Articles", 5, 23}, {"BBS Ads", 31, 23}, {"Interviews", 42, 23},
    {"Conclusion", 56, 23},          {"Quit", 70, 23},
};

// The field is exactly as wide as the text, so cells to its right keep what they held.
void writeText(int16_t page, int16_t x, int16_t y, int16_t attribute, const char* text) {
  writeField(page, x, y, attribute, static_cast<int16_t>(std::strlen(text)), text);
}

}  // namespace

const InterfaceDesign designs[INTERFACE_COUNT] = {{0, LABELS}, {1, LABELS}, {2, LABELS}, {3, LABELS}, {4, LABELS}};
// The design last drawn, or nullptr to make the next selectInterface call redraw even the same
// design.
const InterfaceDesign* currentDesign = nullptr;
int16_t menuSelection = 0;

// Redraws the whole set, so the old highlight goes out as the new one appears. A highlighted value
// outside the table marks none.
void drawMenuLabels(const InterfaceDesign* design, int16_t highlighted, int16_t page) {
  for (int16_t i = 0; i < MENU_ENTRIES; ++i) {
    const MenuItem& item = design->menuItems[i];
    // A null label ends a shorter menu early.
    if (item.label == nullptr) return;
    writeText(page, item.x, item.y, i == highlighted ? 0x70 : 0x07, item.label);
  }
}

// An index out of range or the design already current changes nothing. menuSelection survives a
// change of design, but the lists go back to their first article.
void selectInterface(int16_t index) {
  if (index < 0 || index >= INTERFACE_COUNT || currentDesign == &designs[index]) return;
  currentDesign = &designs[index];
  clearPage(PAGE_MENU);
  char title[40];
  std::snprintf(title, sizeof title, "Zephyrine - interface %d", index + 1);
  writeText(PAGE_MENU, 28, 12, 0x0F, title);
  drawMenuLabels(currentDesign, menuSelection, PAGE_MENU);
  // PAGE_MENU stays free of lists and picker rows, so that closeArticleList can restore PAGE_WORK
  // from it.
  copyPage(PAGE_MENU, PAGE_WORK);
  for (auto& section : contentIndex.sections) section.selected = section.top = 0;
}

void previewInterface(int16_t index) {
  if (index < 0 || index >= INTERFACE_COUNT) return;
  // Without this, previewing the current design would return early and leave the old picker rows
  // standing.
  currentDesign = nullptr;
  selectInterface(index);
  writeText(PAGE_WORK, 30, 9, 0x0F, "Interface Selection");
  for (int16_t i = 0; i < INTERFACE_COUNT; ++i) {
    char row[22];
    // With one-digit numbers this makes 19 characters, which writeField pads to 21.
    std::snprintf(row, sizeof row, "  %d. Interface %d   ", i + 1, i + 1);
    writeField(PAGE_WORK, 30, static_cast<int16_t>(11 + i), i == index ? PICK_ATTR : PICK_NORMAL_ATTR, 21, row);
  }
}

// Returns with the article list already drawn on PAGE_WORK, ready for runArticleList. The arrow
// keys change menuSelection, which lasts between calls.
SectionTable* runSectionMenu() {
  // A page restored from PAGE_MENU can show an older highlight, because moves are drawn on
  // PAGE_WORK alone.
  drawMenuLabels(currentDesign, menuSelection, PAGE_WORK);
  setActivePage(PAGE_WORK);
  for (;;) {
    int16_t before = menuSelection;
    switch (readKey()) {
      case KEY_ENTER: {
        if (menuSelection == QUIT_ENTRY) return nullptr;
        SectionTable* section = &contentIndex.sections[menuSelection];
        if (section->count < 1) fatalError(ERR_SECTION_INVALID);
        openArticleList(currentDesign, section);
        return section;
      }
      // Left and Right walk the whole table, so Right from entry 4 goes to 5 on the bottom row. Up
      // and Down keep the place in the row: from 7, Up gives 2.
      case KEY_LEFT: if (menuSelection != 0) --menuSelection; break;
      case KEY_RIGHT: if (menuSelection != QUIT_ENTRY) ++menuSelection; break;
      case KEY_UP: if (menuSelection >= 5) menuSelection -= 5; break;
      case KEY_DOWN: if (menuSelection < 5) menuSelection += 5; break;
      case KEY_F1: showHelp(); break;
      case KEY_F2: chooseInterface(); break;
      case KEY_F3: chooseFont(); break;
      case KEY_F4: chooseSong(); break;
      case KEY_F10: quitProgram(QUIT_FROM_TEXT);
      default: break;
    }
    if (menuSelection != before) drawMenuLabels(currentDesign, menuSelection, PAGE_WORK);
  }
}

// Draws at most 13 titles, on rows 5 to 17.
void openArticleList(const InterfaceDesign*, SectionTable* section) {
  for (int16_t i = 0; i < section->count && i < 13; ++i) {
    // The spare zero byte ends a title that fills all ENTRY_TEXT_SIZE bytes.
    char title[ENTRY_TEXT_SIZE + 1] = {};
    std::memcpy(title, section->entries[i].title, ENTRY_TEXT_SIZE);
    writeField(PAGE_WORK, 20, static_cast<int16_t>(5 + i), i == section->selected ? 0x70 : 0x03, 40, title);
  }
}

// Gives a pointer into the section's own entries, or nullptr when the section has no articles or
// the reader leaves the list.
const ArticleEntry* runArticleList(const InterfaceDesign*, SectionTable* section) {
  if (section == nullptr || section->entries == nullptr || section->count < 1) return nullptr;
  setActivePage(PAGE_WORK);
  for (;;) {
    switch (readKey()) {
      case KEY_ENTER: return &section->entries[section->selected];
      case KEY_ESC: closeArticleList(currentDesign); return nullptr;
      // No closeArticleList is needed here, as chooseInterface has already rebuilt PAGE_WORK
      // without the list.
      case KEY_F2: chooseInterface(); return nullptr;
      case KEY_F10: quitProgram(QUIT_FROM_TEXT);
      default: break;
    }
  }
}

void closeArticleList(const InterfaceDesign*) { copyPage(PAGE_MENU, PAGE_WORK); }

// Changes colours alone, so the text of the rows must already be on the page. The wait puts the
// change in the retrace, where it does not flicker.
void markPickerRows(int16_t page, int16_t x, int16_t firstRow, int16_t width, int16_t rows, int16_t highlighted) {
  if (page != PAGE_MENU) waitRetrace();
  for (int16_t i = 0; i < rows; ++i)
    setCellAttributes(page, x, static_cast<int16_t>(firstRow + i), i == highlighted ? PICK_ATTR : PICK_NORMAL_ATTR,
                      width);
}

// Remembers the page on view and returns to it, so any screen can call this.
void showHelp() {
  int16_t shown = getActivePage();
  setActivePage(PAGE_HELP);
  for (;;) {
    int16_t key = readKey();
    if (key == KEY_ESC) break;
    if (key == KEY_F10) quitProgram(QUIT_FROM_TEXT);
  }
  setActivePage(shown);
}

// An arrow key changes settings.font and loads the font at once, so Esc keeps the new font just as
// Enter does.
void chooseFont() {
  int16_t shown = getActivePage();
  markPickerRows(PAGE_FONTS, 24, 13, 32, FONT_COUNT, settings.font);
  setActivePage(PAGE_FONTS);
  for (;;) {
    switch (readKey()) {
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
      case KEY_F1: showHelp(); break;
      case KEY_F10: quitProgram(QUIT_FROM_TEXT);
      case KEY_ENTER:
      case KEY_ESC: setActivePage(shown); return;
      default: break;
    }
  }
}

// The arrows move a local choice, so Esc leaves settings.song and the music alone.
void chooseSong() {
  int16_t shown = getActivePage();
  int16_t choice = settings.song;
  markPickerRows(PAGE_SONGS, 20, 11, 39, SONG_COUNT, choice);
  setActivePage(PAGE_SONGS);
  int16_t key;
  for (;;) {
    key = readKey();
    if (key == KEY_UP && choice > 0) markPickerRows(PAGE_SONGS, 20, 11, 39, SONG_COUNT, --choice);
    if (key == KEY_DOWN && choice < SONG_COUNT - 1) markPickerRows(PAGE_SONGS, 20, 11, 39, SONG_COUNT, ++choice);
    if (key == KEY_F1) showHelp();
    if (key == KEY_F10) quitProgram(QUIT_FROM_TEXT);
    if (key == KEY_ENTER || key == KEY_ESC) break;
  }
  setActivePage(shown);
  // Choosing the same song again returns before playerStop, so it plays on without a break.
  if (key == KEY_ESC || choice == settings.song) return;
  settings.song = choice;
  playerStop();
  // A null file name stands for silence: the old song has stopped and none follows.
  if (SONG_FILES[choice] != nullptr) playSong(SONG_FILES[choice]);
}

// As with fonts, the setting follows the arrows, and both Enter and Esc keep it.
void chooseInterface() {
  previewInterface(settings.interface);
  setActivePage(PAGE_WORK);
  for (;;) {
    switch (readKey()) {
      case KEY_UP: if (settings.interface > 0) previewInterface(--settings.interface); break;
      case KEY_DOWN: if (settings.interface < INTERFACE_COUNT - 1) previewInterface(++settings.interface); break;
      case KEY_F1: showHelp(); break;
      case KEY_F10: quitProgram(QUIT_FROM_TEXT);
      case KEY_ENTER:
      case KEY_ESC:
        // Forces a full redraw, which removes the picker rows from PAGE_WORK.
        currentDesign = nullptr;
        selectInterface(settings.interface);
        setActivePage(PAGE_WORK);
        return;
      default: break;
    }
  }
}
