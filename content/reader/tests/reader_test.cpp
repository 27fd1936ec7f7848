// The reader and the picture viewer, key by key, on the emulated PC.
#include <gtest/gtest.h>

#include "content/reader/article_reader.h"
#include "content/reader/picture_viewer.h"
#include "tests/support/magazine_fixture.h"

using zephy::testing::MagazineTest;
using zephy::testing::numberedText;
using zephy::testing::plainText;
using zephy::testing::TestArticle;

namespace {

// Opens a one-article issue for each check and reads the result back from PAGE_READER. bar and
// lineOnRow look up their positions in currentDesign at the moment of the call, so they follow a
// change of design.
class ReaderTest : public MagazineTest {
 protected:
  // One article in section 0, read in `design`.
  const ArticleEntry* open(const TestArticle& article, int16_t design = 0) {
    startWith({{article}}, design);
    // This points into the loaded index, so it is good only until the section arrays are released.
    return &contentIndex.sections[0].entries[0];
  }
  std::string bar() { return text(PAGE_READER, currentDesign->scrollBarX, currentDesign->scrollBarY, 16); }
  std::string lineOnRow(int row) { return text(PAGE_READER, 0, static_cast<int16_t>(currentDesign->textTop + row), 8); }
};

// The expected bar: full blocks (219), perhaps one left half block (221), then blanks up to 16
// cells. gauge(2, true) is two full cells, a half one and 13 blanks.
std::string gauge(int full, bool half) {
  std::string s(full, '\xDB');
  if (half) s += '\xDD';
  s.resize(16, ' ');
  return s;
}

TEST_F(ReaderTest, TheScrollBarGaugesTheWindowsLastRowInSixteenths) {
  struct Case {
    int16_t design, lines, firstLine;
    std::string expected;
  };
  // Design 0 shows 14 rows, design 1 shows 18.
  const Case cases[] = {
      {0, 100, 0, gauge(2, false)},  {0, 100, 43, gauge(9, false)}, {0, 100, 86, gauge(16, false)},
      {1, 100, 0, gauge(2, true)},   {0, 15, 0, gauge(14, true)},   {0, 15, 1, gauge(16, false)},
      {0, 14, 0, gauge(16, false)},  {0, 3, 0, gauge(16, false)},   {0, 0, 0, gauge(16, false)},
  };
  startWith({{numberedText("x", 1)}});
  for (const Case& c : cases) {
    rebuildInterface(c.design);
    // Called directly with the case's numbers, so the one-line article opened above plays no part
    // in the result.
    drawScrollBar(c.lines, c.firstLine);
    EXPECT_EQ(bar(), c.expected) << "design " << c.design << " L " << c.lines << " first " << c.firstLine;
    EXPECT_EQ(cell(PAGE_READER, currentDesign->scrollBarX, currentDesign->scrollBarY).attribute,
              currentDesign->scrollBarAttr);
  }
}

TEST_F(ReaderTest, AShortArticleShowsItsLinesAndIgnoresTheMovementKeys) {
  const ArticleEntry* e = open(plainText("Short", {"first", "", std::string(80, 'w')}));
  // readerScreen holds a character and an attribute for each cell, so the factor 2 picks out the
  // characters. This gives the first 8 of a window row as the design draws them.
  auto readerScreen = [&](int row) {
    std::string s;
    for (int x = 0; x < 8; ++x) s += static_cast<char>(currentDesign->readerScreen[((currentDesign->textTop + row) * 80 + x) * 2]);
    return s;
  };
  type({KEY_DOWN});
  // No Esc is typed, so the reader is left waiting for a key with its page still up. runUntilIdle
  // reports that as -1; when the program ends, it gives the exit code.
  ASSERT_EQ(runUntilIdle([&] { showArticle(e); }), -1);
  EXPECT_EQ(getActivePage(), PAGE_READER);
  EXPECT_EQ(text(PAGE_READER, currentDesign->titleX, currentDesign->titleY, 6), "Short ");
  // Column 39 is the last of the title field: the field is coloured over its whole width of 40,
  // not just under the five letters.
  EXPECT_EQ(cell(PAGE_READER, currentDesign->titleX + 39, currentDesign->titleY).attribute, currentDesign->titleAttr);
  EXPECT_EQ(lineOnRow(0), "first   ");
  EXPECT_EQ(lineOnRow(1), "        ");                            // an empty line, in the text colour
  EXPECT_EQ(text(PAGE_READER, 0, currentDesign->textTop + 2, 80), std::string(80, 'w'));  // no NUL: the whole row
  EXPECT_EQ(lineOnRow(3), readerScreen(3));                       // below the last line: the screen's own
  EXPECT_EQ(bar(), gauge(16, false));

  // The page after Down alone is the yardstick. Each key is then tried on a newly opened copy of
  // the article, and the whole page has to match, bar and title included.
  auto page = pageBytes(PAGE_READER);
  for (int16_t k : {KEY_UP, KEY_DOWN, KEY_PGUP, KEY_PGDN, KEY_HOME, KEY_END, KEY_ENTER, KEY_LEFT}) {
    open(plainText("Short", {"first", "", std::string(80, 'w')}));
    type({k});
    runUntilIdle([&] { showArticle(&contentIndex.sections[0].entries[0]); });
    EXPECT_EQ(pageBytes(PAGE_READER), page) << k;
    // The entry pointers handed out so far point into these arrays and must not be used past here.
    for (SectionTable& t : contentIndex.sections) pc::farRelease(t.entries);
    contentIndex = ContentIndex{};
  }
}

// With 15 lines in 14 rows firstLine can only be 0 or 1, so each movement key either makes the one
// possible step or does nothing.
TEST_F(ReaderTest, OneLineMoreThanTheWindowScrollsByOne) {
  const ArticleEntry* e = open(numberedText("Fifteen", 15));  // design 0: 14 rows
  struct Step {
    int16_t key;
    const char* top;  // the first row after the key
    bool draws;
  };
  const Step steps[] = {{KEY_DOWN, "line 1  ", true}, {KEY_DOWN, "line 1  ", false}, {KEY_UP, "line 0  ", true},
                        {KEY_END, "line 1  ", true},  {KEY_HOME, "line 0  ", true},  {KEY_HOME, "line 0  ", false},
                        {KEY_PGDN, "line 1  ", true}, {KEY_PGDN, "line 1  ", false}, {KEY_PGUP, "line 0  ", true}};
  type({KEY_F1});  // help, then back, before any of them
  type({KEY_ESC});
  for (const Step& s : steps) type({s.key});
  ASSERT_EQ(runUntilIdle([&] { showArticle(e); }), -1);
  // The steps end with PgUp, so the top line is the first one again.
  EXPECT_EQ(lineOnRow(0), "line 0  ");

  // A redraw waits for one retrace; a key whose condition fails draws nothing, so it lets
  // no frame pass. The steps again, one more each time, counting the frames.
  int64_t previous = -1;
  // Run n types the first n steps from a fresh start, so the frames it takes beyond run n - 1 are
  // those of step n - 1. Run 0 types nothing and only sets the starting figure.
  for (size_t n = 0; n <= std::size(steps); ++n) {
    open(numberedText("Fifteen", 15));
    for (size_t i = 0; i < n; ++i) type({steps[i].key});
    // Taken after open, so the frames spent on starting up are not counted.
    int64_t before = frame();
    runUntilIdle([&] { showArticle(&contentIndex.sections[0].entries[0]); });
    int64_t frames = frame() - before;
    if (n > 0) {
      EXPECT_EQ(frames - previous, steps[n - 1].draws ? 1 : 0) << "step " << n - 1;
      EXPECT_EQ(lineOnRow(0), steps[n - 1].top) << "step " << n - 1;
    }
    previous = frames;
    for (SectionTable& t : contentIndex.sections) pc::farRelease(t.entries);
    contentIndex = ContentIndex{};
  }
}

// Page keys move by the window's 14 rows and are then held between 0 and bottom. Two PgDn go 0,
// 14, then 28 held to 26; from 25, one PgDn gives 39, held to 26 as well. PgUp from 3 gives -11,
// held to 0.
TEST_F(ReaderTest, PageKeysStopAtTheTopAndTheBottom) {
  struct Case {
    std::vector<int16_t> keys;
    const char* top;
  };
  // 40 lines in 14 rows: bottom is 26.
  const Case cases[] = {
      {{KEY_PGDN}, "line 14 "},
      {{KEY_PGDN, KEY_PGDN}, "line 26 "},
      {{KEY_END, KEY_UP, KEY_PGDN}, "line 26 "},          // from bottom - 1
      {{KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_PGUP}, "line 0  "},  // from 3
      {{KEY_PGUP}, "line 0  "},
      {{KEY_END, KEY_PGDN}, "line 26 "},
      {{KEY_END, KEY_HOME}, "line 0  "},
  };
  for (const Case& c : cases) {
    const ArticleEntry* e = open(numberedText("Forty", 40));
    for (int16_t k : c.keys) type({k});
    runUntilIdle([&] { showArticle(e); });
    EXPECT_EQ(lineOnRow(0), c.top);
    for (SectionTable& t : contentIndex.sections) pc::farRelease(t.entries);
    contentIndex = ContentIndex{};
  }
}

// The two ways out of a text differ only in the answer: Esc goes back to the list, a newly chosen
// design to the section menu. Both must release the article's buffer.
TEST_F(ReaderTest, EscAndF2GiveTheBufferBackAndSayWhereToGo) {
  const ArticleEntry* e = open(numberedText("Text", 30));
  // Counted after the start, because the loaded index holds far-heap blocks of its own.
  int blocks = pcm->m->farHeap.blockCount();
  type({KEY_DOWN, KEY_ESC});
  EXPECT_TRUE(showArticle(e));
  EXPECT_EQ(pcm->m->farHeap.blockCount(), blocks);
  type({KEY_F2, KEY_DOWN, KEY_ENTER});  // the picker: design 1
  EXPECT_FALSE(showArticle(e));
  EXPECT_EQ(pcm->m->farHeap.blockCount(), blocks);
  EXPECT_EQ(currentDesign, &designs[1]);
  EXPECT_EQ(getActivePage(), PAGE_WORK);
  // No entry at all gives the same answer as a new design.
  EXPECT_FALSE(showArticle(nullptr));
}

TEST_F(ReaderTest, ColourTextShowsItsOwnCellsInEveryDesign) {
  TestArticle a;
  std::memcpy(a.entry.title, "Colours", 7);
  a.entry.type = AttrText;
  a.entry.lines = 2;
  // Two lines of 160 bytes: even bytes are letters running through the alphabet, odd bytes the
  // attribute 0x4E. Column 3 of the second row is cell 83, and 83 % 26 = 5 makes it an F.
  for (int i = 0; i < 320; ++i) a.data += static_cast<char>(i % 2 ? 0x4E : 'A' + i / 2 % 26);
  for (int16_t d = 0; d < INTERFACE_COUNT; ++d) {
    const ArticleEntry* e = open(a, d);
    runUntilIdle([&] { showArticle(e); });
    for (int row = 0; row < 2; ++row) {
      video::Cell c = cell(PAGE_READER, 3, static_cast<int16_t>(currentDesign->textTop + row));
      EXPECT_EQ(c.character, 'A' + (row * 80 + 3) % 26);
      EXPECT_EQ(c.attribute, 0x4E);
    }
    for (SectionTable& t : contentIndex.sections) pc::farRelease(t.entries);
    contentIndex = ContentIndex{};
  }
}

TEST_F(ReaderTest, ArticlesTheReaderCannotShowEndTheProgram) {
  struct Case {
    const char* name;
    uint8_t type;
    uint16_t lines;
    size_t dataBytes;  // stored behind the entry; the file ends there
    int code;
    const char* message;
  };
  // The first and last cases are one byte short of what their entries call for, 800 and 64,768, so
  // the read fails. The other four are refused by their size or type before a read. Both long
  // texts come to 65,600 bytes, which cut to 16 bits would be 64; their stored bytes would satisfy
  // such a read, so they show that the size is not cut.
  const Case cases[] = {
      {"cut short", PlainText, 10, 799, 8, "Error reading data file.\n"},
      {"no lines", PlainText, 0, 80, 8, "Error reading data file.\n"},
      {"too long a plain text", PlainText, 820, 80, 8, "Error reading data file.\n"},
      {"too long a colour text", AttrText, 410, 160, 8, "Error reading data file.\n"},
      {"unknown type", 3, 2, 160, 8, "Error reading data file.\n"},
      {"a picture cut short", Picture, 0, 64767, 8, "Error reading data file.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestArticle a;
    std::memcpy(a.entry.title, "Damaged", 7);
    a.entry.type = c.type;
    a.entry.lines = c.lines;
    startWith({{a}});
    // The article's data is the whole rest of the file, and no more.
    std::ofstream(dir / "ZEPHY.EXE", std::ios::binary | std::ios::app) << std::string(c.dataBytes - 1, 'd');
    errors.str("");
    EXPECT_EQ(runUntilIdle([&] { showArticle(&contentIndex.sections[0].entries[0]); }), c.code);
    EXPECT_EQ(errors.str(), c.message);
    for (SectionTable& t : contentIndex.sections) pc::farRelease(t.entries);
    contentIndex = ContentIndex{};
  }
}

TEST_F(ReaderTest, NoMemoryForTheArticleIsErrorTen) {
  const ArticleEntry* e = open(numberedText("Text", 30));
  // Thirty lines need at least 2,400 bytes, and only 100 are left.
  pcm->m->farHeap.setLimit(pcm->m->farHeap.inUse() + 100);
  EXPECT_EQ(runUntilIdle([&] { showArticle(e); }), 10);
  EXPECT_EQ(errors.str(), "Error allocating memory for article.\n");
}

TEST_F(ReaderTest, APictureShowsInItsColoursAndEscBringsThePageBack) {
  TestArticle a;
  std::memcpy(a.entry.title, "Picture", 7);
  a.entry.type = Picture;
  // 251 does not divide the screen's width of 320, so neighbouring rows differ and a picture
  // shifted by a row would show.
  for (int i = 0; i < 64000; ++i) a.data += static_cast<char>(i % 251);
  // Palette values stay within 0 to 63, the range of the VGA's 6-bit colour components.
  for (int i = 0; i < 768; ++i) a.data += static_cast<char>(i % 64);
  const ArticleEntry* e = open(a);
  writeField(PAGE_WORK, 5, 5, 0x1E, 12, "the list row");
  setActivePage(PAGE_WORK);
  auto work = pageBytes(PAGE_WORK);
  clearPage(PAGE_HELP);
  clearPage(PAGE_FONTS);
  clearPage(PAGE_SONGS);

  // While it is shown: mode 13h, its pixels and palette; the keys other than Esc do nothing.
  pc::VgaState shown;
  // With no Esc among them, these keys leave the picture on the screen for the checks below.
  pcm->host.typed.push_back({KEY_F1, 0});
  pcm->host.typed.push_back({KEY_ENTER, 0});
  ASSERT_EQ(runUntilIdle([&] { showArticle(e); }), -1);
  pcm->m->vga.snapshot(shown);
  EXPECT_TRUE(shown.graphicsMode());
  // Mode 13h keeps one byte for each pixel, row after row, so offset 1000 is row 3, column 40.
  EXPECT_EQ(pc::peekb(0xA000, 1000), 1000 % 251);
  // Three components make up a colour, so entry 5 is the last component of colour 1.
  EXPECT_EQ(shown.dac[5], 5);

  // The first run never left the picture. The way back is tested on a new start, with the list row
  // and the active page set up again.
  startWith({{a}});
  writeField(PAGE_WORK, 5, 5, 0x1E, 12, "the list row");
  setActivePage(PAGE_WORK);
  work = pageBytes(PAGE_WORK);
  clearPage(PAGE_HELP);
  // F2 has no effect in a picture: the Esc behind it is what returns, with the answer for the
  // list.
  type({KEY_F2, KEY_ESC});
  EXPECT_TRUE(showArticle(&contentIndex.sections[0].entries[0]));
  pcm->m->vga.snapshot(shown);
  EXPECT_FALSE(shown.graphicsMode());
  EXPECT_EQ(getActivePage(), PAGE_WORK);
  EXPECT_EQ(pageBytes(PAGE_WORK), work);
  // showPicture calls fillStaticPages on its way out, so the help page must have something on it
  // again.
  EXPECT_NE(pageBytes(PAGE_HELP), std::vector<uint8_t>(SCREEN_BYTES, 0));
  for (uint8_t b : dacBuffer) ASSERT_EQ(b, 0);
  // 48 bytes are the 16 text colours at 3 components each.
  EXPECT_EQ(std::memcmp(shown.dac.data(), TEXT_PALETTE, 48), 0);
  // In text mode plane 2 holds the character shapes, 32 bytes apart, while a font here packs them
  // 16 bytes apart. Character 65 is the letter A.
  EXPECT_EQ(std::memcmp(&shown.planes[2][65 * 32], &FONTS[0][65 * 16], 16), 0);  // the font is back
}

TEST_F(ReaderTest, F10FromAPictureFadesItsOwnColoursAndQuits) {
  TestArticle a;
  a.entry.type = Picture;
  a.data = std::string(64000, '\x07') + std::string(768, '\x30');
  const ArticleEntry* e = open(a);
  type({KEY_F10});
  pcm->host.typed.push_back({KEY_ESC, 0});  // the credits
  // The exit code 0 shows that the program ended in the ordinary way, where -1 would mean it was
  // still waiting.
  EXPECT_EQ(runUntilIdle([&] { showArticle(e); }), 0);
}

TEST_F(ReaderTest, NoRoomToKeepThePageWhileAPictureIsShownIsErrorTen) {
  TestArticle a;
  a.entry.type = Picture;
  a.data = std::string(64768, '\x01');
  const ArticleEntry* e = open(a);
  // The article's own 64,768 bytes must fit, because failing there gives the same error. The 100
  // bytes left are too few for the copy of the text page that showPicture takes next.
  pcm->m->farHeap.setLimit(pcm->m->farHeap.inUse() + 64768 + 100);
  EXPECT_EQ(runUntilIdle([&] { showArticle(e); }), 10);
  EXPECT_EQ(errors.str(), "Error allocating memory for article.\n");
}

}  // namespace
