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

void quitProgram(int16_t mode) {
  playerStop();                                     // Q1
  if (mode == QUIT_FROM_PICTURE) {                  // Q2
    closingFade();
  } else {
    closingSlideDown();
  }
  waitRetrace();                                    // Q3
  setVideoMode(3);
  setCursorPosition(1, 0, 25);                      // Q4
  setActivePage(1);
  waitRetrace();                                    // Q5
  copyToPage(0, 0, 0, 80, 23, GOODBYE_SCREEN);
  goodbyeSlideUp();                                 // Q6
  setCursorPosition(0, 0, 22);                      // Q7
  setActivePage(0);
  waitRetrace();
  setSplitLine(SPLIT_OFF);
  if (settingsChanged()) saveSettings();            // Q8
  dos::setCloseHandler(nullptr);
  dos::terminate(0);                                // Q9
}
