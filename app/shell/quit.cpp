#include "app/shell/quit.h"

#include "app/shell/effects.h"
#include "app/shell/shell_art.h"
#include "app/shell/settings.h"
#include "platform/dos.h"
#include "player/player.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

namespace {

void keepChangedSettings() {
  if (settingsChanged()) saveSettings();
}

}  // namespace

void keepSettingsAtClose() { dos::setCloseHandler(&keepChangedSettings); }

// The music stops first, so the closing effects run in silence; the goodbye screen is drawn
// on the page not shown and slides up over the other; the settings are written last,
// once the screen is the text screen DOS gets back.
void quitProgram(int16_t mode) {
  playerStop();
  if (mode == QUIT_FROM_PICTURE) {
    closingFade();
  } else {
    closingSlideDown();
  }
  waitRetrace();
  setVideoMode(3);
  setCursorPosition(1, 0, 25);
  setActivePage(1);
  waitRetrace();
  copyToPage(0, 0, 0, 80, 23, GOODBYE_SCREEN);
  goodbyeSlideUp();
  setCursorPosition(0, 0, 22);
  setActivePage(0);
  waitRetrace();
  setSplitLine(SPLIT_OFF);
  if (settingsChanged()) saveSettings();
  dos::setCloseHandler(nullptr);
  dos::terminate(0);
}
