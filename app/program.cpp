#include "app/program.h"

#include "app/shell/effects.h"
#include "app/shell/music.h"
#include "app/shell/quit.h"
#include "app/shell/settings.h"
#include "assets/fonts/fonts.h"
#include "content/reader/article_reader.h"
#include "content/index/content_index.h"
#include "platform/dos.h"
#include "platform/pc.h"
#include "player/player.h"
#include "ui/designs/menu_pages.h"
#include "ui/pickers/pickers.h"
#include "ui/screens/article_list.h"
#include "ui/screens/section_menu.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

namespace {

void firstRunFlow() {
  setActivePage(PAGE_FONTS);
  chooseFont();
  setActivePage(PAGE_SONGS);
  chooseSong();
  chooseInterface();
  settings.fontInFile = settings.interfaceInFile = settings.songInFile = -1;
}

}  // namespace

void programEntry() {
  keepSettingsAtClose();
  playerInit(AUTO_DEVICE);                // S1
  playerSetRate(OUTPUT_SAMPLE_RATE);      // S2
  loadContentIndex();                     // S3
  bool settingsRead = loadSettings();     // S4
  runIntro();                             // S5
  playerStop();
  enterTextMode(FONTS[settings.font]);    // S6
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
