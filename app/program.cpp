#include "app/program.h"

#include "app/effects.h"
#include "app/settings.h"
#include "content/article_reader.h"
#include "content/content_index.h"
#include "platform/dos.h"
#include "platform/pc.h"
#include "player/player.h"
#include "ui/article_list.h"
#include "ui/pickers.h"
#include "ui/section_menu.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

namespace {

// Closing the desktop window ends the run as a quit would, as far as the reader's
// choices go: what changed is kept.
void keepChangedSettings() {
  if (settingsChanged()) saveSettings();
}

void firstRunFlow() {
  setActivePage(PAGE_FONTS);
  chooseFont();
  setActivePage(PAGE_SONGS);
  chooseSong();
  chooseInterface();
  settings.fontInFile = settings.interfaceInFile = settings.songInFile = -1;
}

}  // namespace

void playSong(const char* fileName) {
  void* reserve = pc::farAllocate(MODULE_HEAP_RESERVE);
  playerLoadModule(fileName);
  if (reserve != nullptr) pc::farRelease(reserve);
  playerStart();
}

void programEntry() {
  dos::setCloseHandler(&keepChangedSettings);
  playerInit(AUTO_DEVICE);                // S1
  playerSetRate(OUTPUT_SAMPLE_RATE);      // S2
  loadContentIndex();                     // S3
  bool settingsRead = loadSettings();     // S4
  runIntro();                             // S5
  playerStop();
  enterTextMode();                        // S6
  showStartScreen();                      // S7
  selectInterface(settings.interface);    // S8
  waitRetrace();                          // S9
  if (!settingsRead) {                    // S10
    firstRunFlow();
  } else {                                // S11
    setActivePage(PAGE_WORK);
    if (SONG_FILES[settings.song] != nullptr) playSong(SONG_FILES[settings.song]);
  }
  for (;;) {                              // S12
    SectionTable* section = runSectionMenu();
    if (section == nullptr) quitProgram(QUIT_FROM_TEXT);
    while (showArticle(runArticleList(currentDesign, section))) {
    }
  }
}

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
