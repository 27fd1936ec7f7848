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

// Start-up in the order the PC needs it: the sound card found and its rate set before the
// index is read (a damaged issue ends the program before anything shows); the settings read
// before the opening, so the font, the design and the song are known when the text screen
// comes; then the first run's questions or the reader's song, and the browse loop.
void programEntry() {
  keepSettingsAtClose();
  playerInit(AUTO_DEVICE);
  playerSetRate(OUTPUT_SAMPLE_RATE);
  loadContentIndex();
  bool settingsRead = loadSettings();
  runIntro();
  playerStop();
  enterTextMode(FONTS[settings.font]);
  showStartScreen();
  selectInterface(settings.interface);
  waitRetrace();
  if (!settingsRead) {
    firstRunFlow();
  } else {
    setActivePage(PAGE_WORK);
    if (SONG_FILES[settings.song] != nullptr) playSong(SONG_FILES[settings.song]);
  }
  for (;;) {
    SectionTable* section = runSectionMenu();
    if (section == nullptr) quitProgram(QUIT_FROM_TEXT);
    while (showArticle(runArticleList(currentDesign, section))) {
    }
  }
}
