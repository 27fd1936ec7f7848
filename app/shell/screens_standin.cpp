// Stand-in screens and opening picture until the art is drawn.
#include <cstdio>
#include <cstring>

#include "app/shell/shell_art.h"

#include "assets/fonts/fonts.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

namespace {

// The cells run row by row as character then attribute, the order of text memory, because
// copyToPage gets them as plain bytes.
struct Screen {
  Cell cells[PAGE_COLUMNS * PAGE_ROWS];

  Screen() {
    for (auto& c : cells) c = Cell{' ', 0x07};
  }
  // Text past column 79 is cut off; x must not be negative and y must be 0 to 24. Column 10 of row
  // 5 is cell 5 * 80 + 10 = 410.
  void text(int x, int y, uint8_t attribute, const char* s) {
    for (int i = 0; s[i] && x + i < PAGE_COLUMNS; ++i) cells[y * PAGE_COLUMNS + x + i] = Cell{static_cast<uint8_t>(s[i]), attribute};
  }
  // An odd space goes to the right: the 7 characters of "Issue 1" start at column 36, leaving 37
  // after them.
  void centred(int y, uint8_t attribute, const char* s) {
    text((PAGE_COLUMNS - static_cast<int>(std::strlen(s))) / 2, y, attribute, s);
  }
};

Screen makeStartScreen() {
  Screen s;
  s.centred(10, 0x0F, "Z E P H Y R I N E");
  s.centred(12, 0x03, "Issue 1");
  s.centred(20, 0x08, "press any key");
  return s;
}

// quitProgram copies just the first 23 rows, so text must stay on rows 0 to 22.
Screen makeGoodbyeScreen() {
  Screen s;
  s.centred(8, 0x0F, "Zephyrine");
  s.centred(10, 0x07, "was made by the Zephyrine team.");
  s.centred(14, 0x07, "Thank you for reading.");
  return s;
}

Screen makeHelpScreen() {
  Screen s;
  s.centred(2, 0x0F, "Z e p h y r i n e   H e l p");
  s.text(10, 5, 0x07, "Esc  Return to previous action     F1  Activate this help screen");
  s.text(10, 6, 0x07, "F2   Select an interface           F3  Select a font");
  s.text(10, 7, 0x07, "F4   Select a song                 F10 Exit Zephyrine");
  return s;
}

Screen makeFontPickerScreen() {
  Screen s;
  s.centred(10, 0x0F, "Font Selection");
  for (int i = 0; i < FONT_COUNT; ++i) {
    char row[33];
    // Padding fills each row to 32 characters, columns 24 to 55: "Antique" gets 12 spaces before
    // it and 13 after.
    int pad = (32 - static_cast<int>(std::strlen(FONT_NAMES[i]))) / 2;
    std::snprintf(row, sizeof row, "%*s%s%*s", pad, "", FONT_NAMES[i], 32 - pad - static_cast<int>(std::strlen(FONT_NAMES[i])), "");
    s.text(24, 13 + i, 0x03, row);
  }
  return s;
}

Screen makeSongPickerScreen() {
  Screen s;
  s.centred(8, 0x0F, "Song Selection");
  s.text(20, 11, 0x03, "    No Music                           ");
  // Song i stands on row 11 + i, below No Music on row 11, so the rows follow the song numbers.
  for (int i = 1; i <= 5; ++i) {
    char row[40];
    std::snprintf(row, sizeof row, "    Song %d                             ", i);
    s.text(20, 10 + i + 1, 0x03, row);
  }
  return s;
}

// FONT_NAMES holds constants set before any of these constructors run, so the font picker can read
// it from another source file.
const Screen START = makeStartScreen();
const Screen GOODBYE = makeGoodbyeScreen();
const Screen HELP = makeHelpScreen();
const Screen FONT_PICKER = makeFontPickerScreen();
const Screen SONG_PICKER = makeSongPickerScreen();

// A stand-in opening picture: bands of colour on a black background.
struct IntroPicture {
  uint8_t pixels[PICTURE_PIXELS];
  uint8_t palette[768];
  IntroPicture() {
    std::memset(pixels, 0, sizeof pixels);
    std::memset(palette, 0, sizeof palette);
    // The stars' colours, as 6-bit DAC greys from 55 at entry 17 down to 25 at entry 26.
    for (int i = 17; i <= 26; ++i)
      for (int c = 0; c < 3; ++c) palette[i * 3 + c] = static_cast<uint8_t>(55 - (i - 17) * 10 / 3);
    for (int i = 1; i < 16; ++i) {
      palette[(100 + i) * 3] = static_cast<uint8_t>(i * 4);
      palette[(100 + i) * 3 + 2] = static_cast<uint8_t>(63 - i * 3);
    }
    // Bands 14 pixels wide use colours 101 to 115; the last, x 256 to 259, gets 4.
    for (int y = 80; y < 120; ++y)
      for (int x = 60; x < 260; ++x) pixels[y * 320 + x] = static_cast<uint8_t>(101 + (x - 60) / 14);
  }
};
const IntroPicture INTRO;

}  // namespace

const uint8_t* const START_SCREEN = reinterpret_cast<const uint8_t*>(START.cells);
const uint8_t* const GOODBYE_SCREEN = reinterpret_cast<const uint8_t*>(GOODBYE.cells);
const uint8_t* const HELP_SCREEN = reinterpret_cast<const uint8_t*>(HELP.cells);
const uint8_t* const FONT_PICKER_SCREEN = reinterpret_cast<const uint8_t*>(FONT_PICKER.cells);
const uint8_t* const SONG_PICKER_SCREEN = reinterpret_cast<const uint8_t*>(SONG_PICKER.cells);
const uint8_t* const INTRO_PICTURE = INTRO.pixels;
const uint8_t* const INTRO_PALETTE = INTRO.palette;
