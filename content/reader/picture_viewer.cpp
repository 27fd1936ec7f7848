#include "content/reader/picture_viewer.h"

#include <cstring>

#include "app/shell/effects.h"
#include "app/shell/fatal_error.h"
#include "app/shell/quit.h"
#include "app/shell/settings.h"
#include "assets/fonts/fonts.h"
#include "content/index/article_format.h"
#include "platform/dos.h"
#include "video/keyboard.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

// The article's pixels fill the screen of mode 13h.
static_assert(PICTURE_PIXEL_BYTES == PICTURE_PIXELS);

void showPicture(const uint8_t* picture) {
  const uint8_t* palette = picture + PICTURE_PIXEL_BYTES;
  int16_t page = getActivePage();
  // The picture's pixels take the memory of the text pages: the page shown now is kept
  // here meanwhile. Without room for it the program ends with its memory error.
  void* saved = pc::farAllocate(SCREEN_BYTES);
  if (saved == nullptr) fatalError(ERR_ARTICLE_ALLOC);
  copyFromPage(page, 0, 0, PAGE_COLUMNS, PAGE_ROWS, saved);

  setVideoMode(0x13);
  std::memset(dacBuffer, 0, sizeof dacBuffer);
  writeDac(dacBuffer, 256);
  blitPicture(picture);
  waitRetrace();
  writeDac(palette, 256);

  for (;;) {
    int16_t key = readKey();
    if (key == KEY_ESC) break;
    if (key == KEY_F10) {
      std::memcpy(dacBuffer, palette, sizeof dacBuffer);
      quitProgram(QUIT_FROM_PICTURE);
    }
  }

  enterTextMode(FONTS[settings.font]);
  copyToPage(page, 0, 0, PAGE_COLUMNS, PAGE_ROWS, saved);
  pc::farRelease(saved);
  setActivePage(page);
  waitRetrace();
  fillStaticPages();
}
