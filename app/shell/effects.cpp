/*
 * Runs the opening and closing effects, paced by the screen's retrace. The opening fades in a mode
 * 13h picture and moves stars over it until a key comes. The text-mode slides use two pages: the
 * VGA shows page 0 below the split line and the active page, here page 1, above it, so the screen
 * to be moved must lie in page 0. Each slide step drops at most one waiting key.
 */
#include "app/shell/effects.h"

#include <cstring>

#include "app/shell/shell_art.h"
#include "platform/dos.h"
#include "video/keyboard.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

namespace {

uint32_t randomState = 1;

void dropKeyIfPending() {
  if (keyPending()) readKey();
}

// The stars' grey: the faster, the lighter (colours 26 down to 17), and their speeds 1 to 6.
int16_t starColour(int16_t i) { return static_cast<int16_t>(26 - i * 10 / STAR_COUNT); }
int16_t starSpeed(int16_t i) { return static_cast<int16_t>(i * 6 / STAR_COUNT + 1); }

// A star is drawn only where the picture has its background, and taken away again before
// it moves, so the picture itself is never changed.
void starfield() {
  pc::TimeOfDay t = dos::getTime();
  // Hundredths of a second since midnight, at most 8,639,999; noon gives 4,320,000.
  seedRandom(((t.hour * 60u + t.minute) * 60u + t.second) * 100u + t.hundredths);
  Star stars[STAR_COUNT];
  for (Star& s : stars) {
    // Widened to 32 bits before multiplying: 32767 * 320 / 32768 gives 319, the last column.
    s.x = static_cast<int16_t>(int32_t{nextRandom()} * 320 / 32768);
    s.y = static_cast<int16_t>(int32_t{nextRandom()} * 200 / 32768);
    s.under = 0;
  }
  while (!keyPending()) {
    for (int16_t i = 0; i < STAR_COUNT; ++i) {
      Star& s = stars[i];
      // Of two stars on one pixel, the second finds the first's colour, so it neither draws nor
      // erases.
      s.under = getPixel(s.x, s.y);
      if (s.under == 0) putPixel(s.x, s.y, starColour(i));
    }
    waitRetrace();
    for (int16_t i = 0; i < STAR_COUNT; ++i) {
      Star& s = stars[i];
      if (s.under == 0) putPixel(s.x, s.y, 0);
      s.x = static_cast<int16_t>(s.x + starSpeed(i));
      if (s.x >= 320) s.x = static_cast<int16_t>(s.x - 320);
    }
  }
}

void slideUp() {
  for (int i = 0; i < SPLIT_STEPS; ++i) {
    waitRetrace();
    setSplitLine(SPLIT_SLIDE[i]);
    dropKeyIfPending();
  }
}

}  // namespace

void seedRandom(uint32_t seed) { randomState = seed; }

int16_t nextRandom() {
  randomState = randomState * 1103515245u + 12345u;
  return static_cast<int16_t>((randomState >> 16) & 0x7FFF);
}

void runIntro() {
  setVideoMode(0x13);
  std::memset(dacBuffer, 0, sizeof dacBuffer);
  writeDac(dacBuffer, 256);
  blitPicture(INTRO_PICTURE);
  fadeIn(INTRO_PALETTE);
  starfield();
  readKey();
  fadeOut();
}

int16_t showStartScreen() {
  setActivePage(1);
  waitRetrace();
  copyToPage(0, 0, 0, PAGE_COLUMNS, PAGE_ROWS, START_SCREEN);
  slideUp();
  waitRetrace();
  // Page 0 becomes the active page before the split goes, so the risen screen stays up.
  setActivePage(0);
  waitRetrace();
  setSplitLine(SPLIT_OFF);
  fillStaticPages();
  return readKey();
}

void fillStaticPages() {
  copyToPage(PAGE_HELP, 0, 0, PAGE_COLUMNS, PAGE_ROWS, HELP_SCREEN);
  copyToPage(PAGE_FONTS, 0, 0, PAGE_COLUMNS, PAGE_ROWS, FONT_PICKER_SCREEN);
  copyToPage(PAGE_SONGS, 0, 0, PAGE_COLUMNS, PAGE_ROWS, SONG_PICKER_SCREEN);
}

void closingSlideDown() {
  // Copied before page 1 is cleared, since page 1 may be the one showing.
  copyPage(getActivePage(), 0);
  setSplitLine(0);
  waitRetrace();
  setActivePage(1);
  clearPage(1);
  for (int i = SPLIT_STEPS - 1; i >= 1; i -= 2) {
    waitRetrace();
    setSplitLine(SPLIT_SLIDE[i]);
    dropKeyIfPending();
  }
}

void closingFade() { fadeOut(); }

void goodbyeSlideUp() { slideUp(); }
