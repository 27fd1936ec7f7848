// The help page and the three pickers, key by key.
#include <gtest/gtest.h>

#include "tests/support/module_builder.h"
#include "player/player.h"
#include "player/player_state.h"
#include "tests/support/magazine_fixture.h"
#include "ui/pickers/pickers.h"
#include "ui/screens/section_menu.h"

using zephy::testing::MagazineTest;
using zephy::testing::ModuleBuilder;
using zephy::testing::numberedText;

namespace {

class PickerTest : public MagazineTest {
 protected:
  // Nine sections of one article each are loaded, and the player is set up because the song picker
  // can start music.
  void SetUp() override {
    MagazineTest::SetUp();
    startWith(std::vector<std::vector<zephy::testing::TestArticle>>(9, {numberedText("a", 3)}));
    playerInit(AUTO_DEVICE);
    playerSetRate(8000);
  }
  // The player is stopped first and the base class torn down last, the reverse of SetUp.
  void TearDown() override {
    playerStop();
    MagazineTest::TearDown();
  }
  // Writes one small module under five names, zephy1.mod to zephy5.mod. Its sample length counts
  // words, so 64 goes with 128 bytes of data.
  void writeSongs() {
    ModuleBuilder song;
    song.samples.push_back({.lengthWords = 64, .data = std::vector<int8_t>(128, 40)});
    song.patterns.resize(1);
    for (int n = 1; n <= 5; ++n) song.write(dir / ("zephy" + std::to_string(n) + ".mod"));
  }
  // Which rows of a picker are marked: the highlighted one's index, or -1 if not exactly one.
  int marked(int16_t page, int16_t x, int16_t firstRow, int16_t rows) {
    // -1 means that no row has been found highlighted yet, and it stays the result if none is.
    int found = -1;
    for (int16_t i = 0; i < rows; ++i) {
      uint8_t a = cell(page, x, static_cast<int16_t>(firstRow + i)).attribute;
      if (a == PICK_ATTR) {
        if (found >= 0) return -1;
        found = i;
      } else if (a != PICK_NORMAL_ATTR) {
        // An attribute that is neither of the two fails the whole picker, so a row left unpainted
        // is noticed too.
        return -1;
      }
    }
    return found;
  }
  // Text-mode glyphs lie in plane 2 in slots of 32 bytes, of which a 16-line font fills the first
  // 16. Collecting those gives 256 * 16 = 4096 bytes, the length that font() takes for its
  // comparison.
  std::vector<uint8_t> fontRam() {
    pc::VgaState s;
    pcm->m->vga.snapshot(s);
    std::vector<uint8_t> glyphs;
    for (int g = 0; g < 256; ++g) glyphs.insert(glyphs.end(), &s.planes[2][g * 32], &s.planes[2][g * 32 + 16]);
    return glyphs;
  }
  std::vector<uint8_t> font(int n) { return {FONTS[n], FONTS[n] + 4096}; }
};

}  // namespace

// Each picker is started on its first row with Up and on its last with Down, the two moves that
// would leave the range 0..count-1.
TEST_F(PickerTest, EachPickerStopsAtItsFirstAndLastRow) {
  struct Case {
    const char* name;
    void (*picker)();
    int16_t* choice;
    int16_t page, x, firstRow, rows;
  };
  const Case cases[] = {
      {"font", chooseFont, &settings.font, PAGE_FONTS, 24, 13, 7},
      {"song", chooseSong, &settings.song, PAGE_SONGS, 20, 11, 6},
      {"interface", chooseInterface, &settings.interface, PAGE_WORK, 30, 11, 5},
  };
  for (const Case& c : cases) {
    for (int16_t start : {int16_t{0}, static_cast<int16_t>(c.rows - 1)}) {
      SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(start));
      *c.choice = start;
      // Setting the number does not change the current design, so the interface case also rebuilds
      // for it.
      if (c.choice == &settings.interface) rebuildInterface(start);
      type({start == 0 ? KEY_UP : KEY_DOWN});
      // The result -1 tells that the keys ran out while the picker was still waiting for one, so
      // the page can be examined with the picker open.
      EXPECT_EQ(runUntilIdle(c.picker), -1);
      EXPECT_EQ(marked(c.page, c.x, c.firstRow, c.rows), start);
      EXPECT_EQ(*c.choice, start);
      // The first run was cut off inside the picker. This one enters it anew and leaves by Esc.
      type({KEY_ESC});
      runUntilIdle(c.picker);
    }
  }
}

// The two Downs go from font 0 to 2. The second run starts from that setting, so its Up gives font
// 1, which Esc then leaves in place.
TEST_F(PickerTest, TheFontPickerLoadsEachFontAsItMovesAndEscKeepsIt) {
  setActivePage(PAGE_READER);
  type({KEY_DOWN, KEY_DOWN});
  EXPECT_EQ(runUntilIdle(chooseFont), -1);
  EXPECT_EQ(getActivePage(), PAGE_FONTS);
  EXPECT_EQ(fontRam(), font(2));
  setActivePage(PAGE_READER);  // the run above stopped inside the picker
  type({KEY_UP, KEY_ESC});
  chooseFont();
  EXPECT_EQ(settings.font, 1);
  EXPECT_EQ(fontRam(), font(1));
  EXPECT_EQ(getActivePage(), PAGE_READER);  // back where it was called from
}

TEST_F(PickerTest, HelpInsideAPickerComesBackWithTheHighlightWhereItWas) {
  type({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_F1});
  EXPECT_EQ(runUntilIdle(chooseFont), -1);
  EXPECT_EQ(getActivePage(), PAGE_HELP);
  // F2 to F4 and F1 do nothing on the help page.
  type({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_F1, KEY_F1, KEY_F2, KEY_F3, KEY_F4});
  type({KEY_ENTER});
  // The picker is entered afresh with font 3, so the three Downs reach 6, the last row, and the
  // first F1 opens the help page. The five keys after it land there and leave it showing.
  EXPECT_EQ(runUntilIdle(chooseFont), -1);
  EXPECT_EQ(getActivePage(), PAGE_HELP);
  // Back to font 0, so that three Downs highlight row 3 again.
  settings.font = 0;
  type({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_F1, KEY_ESC});
  EXPECT_EQ(runUntilIdle(chooseFont), -1);
  // Esc was used up by the help page, which gave back the picker's page. The picker itself is
  // still open.
  EXPECT_EQ(getActivePage(), PAGE_FONTS);
  EXPECT_EQ(marked(PAGE_FONTS, 24, 13, 7), 3);
}

TEST_F(PickerTest, FunctionKeysOtherThanHelpDoNothingInThePickers) {
  for (void (*picker)() : {chooseFont, chooseSong, chooseInterface}) {
    setActivePage(PAGE_READER);
    // The three settings are kept together, so that a change to any of them by any of the pickers
    // shows up in one comparison.
    auto before = std::make_tuple(settings.font, settings.song, settings.interface);
    type({KEY_F2, KEY_F3, KEY_F4, KEY_LEFT, KEY_HOME, KEY_PGDN});
    EXPECT_EQ(runUntilIdle(picker), -1);
    EXPECT_NE(getActivePage(), PAGE_HELP);
    EXPECT_EQ(std::make_tuple(settings.font, settings.song, settings.interface), before);
    setActivePage(PAGE_READER);  // the run above stopped inside the picker
    type({KEY_ESC});
    runUntilIdle(picker);
    // The font and song pickers return to the page they were called from, but the interface picker
    // ends on PAGE_WORK, whose contents it has rebuilt.
    EXPECT_EQ(getActivePage(), picker == chooseInterface ? PAGE_WORK : PAGE_READER);
  }
}

TEST_F(PickerTest, TheSongPickerChangesTheMusicOnlyOnEnterWithAnotherSong) {
  writeSongs();
  // A move alone, then Esc: nothing plays, nothing changes.
  type({KEY_DOWN, KEY_DOWN, KEY_ESC});
  chooseSong();
  EXPECT_EQ(settings.song, 0);
  EXPECT_FALSE(player.state.timerHooked);

  // Enter on song 2: loaded while a 128,000-byte reserve is held, the reserve given back.
  int64_t held = pcm->m->farHeap.inUse();
  type({KEY_DOWN, KEY_DOWN, KEY_ENTER});
  chooseSong();
  EXPECT_EQ(settings.song, 2);
  EXPECT_TRUE(player.state.timerHooked);
  EXPECT_GE(pcm->m->farHeap.peakInUse(), held + 128000);
  EXPECT_EQ(pcm->m->farHeap.inUse(), held);

  // Enter on the song already playing does not restart it; Esc after moving keeps it.
  uint32_t blocks = pc::blockGeneration();
  // Without a move the choice equals settings.song, so chooseSong returns before it reaches
  // playerStop. In the second call Down goes to song 3, but only in a local copy, which Esc drops.
  type({KEY_ENTER});
  chooseSong();
  type({KEY_DOWN, KEY_ESC});
  chooseSong();
  EXPECT_EQ(pc::blockGeneration(), blocks);
  EXPECT_EQ(settings.song, 2);
  EXPECT_TRUE(player.state.timerHooked);

  // "No Music" stops it and loads nothing.
  type({KEY_UP, KEY_UP, KEY_ENTER});
  // Two Ups lead from song 2 to 0. That differs from the setting, so playerStop runs.
  chooseSong();
  EXPECT_EQ(settings.song, 0);
  EXPECT_FALSE(player.state.timerHooked);
  EXPECT_FALSE(player.state.moduleLoaded);
}

TEST_F(PickerTest, TheInterfacePickerShowsEachDesignAndEnterOrEscMakesItCurrent) {
  for (int16_t leave : {KEY_ENTER, KEY_ESC}) {
    rebuildInterface(0);
    settings.interface = 0;
    type({KEY_DOWN, KEY_DOWN});
    EXPECT_EQ(runUntilIdle(chooseInterface), -1);
    EXPECT_EQ(currentDesign, &designs[2]);  // shown at once
    EXPECT_EQ(getActivePage(), PAGE_WORK);
    EXPECT_EQ(text(PAGE_WORK, PICKER_BOX_X, PICKER_BOX_Y, PICKER_BOX_WIDTH).size(), 27u);
    // The run above left design 2 current and stored. Both go back to 0, so that the two Downs end
    // on design 2 once more.
    rebuildInterface(0);
    settings.interface = 0;
    type({KEY_DOWN, KEY_DOWN, leave});
    chooseInterface();
    EXPECT_EQ(settings.interface, 2);
    EXPECT_EQ(currentDesign, &designs[2]);
    // The pages are the chosen design's menu, no picker box left.
    std::vector<uint8_t> menu(designs[2].menuScreen, designs[2].menuScreen + 4000);
    auto work = pageBytes(PAGE_WORK);
    // Only row 9 is compared: at 160 bytes a row it is bytes 1440 to 1599 of the page.
    int16_t y = 9;
    EXPECT_EQ(std::vector<uint8_t>(work.begin() + y * 160, work.begin() + y * 160 + 160),
              std::vector<uint8_t>(menu.begin() + y * 160, menu.begin() + y * 160 + 160));
  }
}
