#include "host/common/screen_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/virtual_host.h"
#include "platform/pc.h"

namespace {

// A text screen of blanks on grey, written a stretch at a time.
struct Screen {
  static constexpr host::TextCell BLANK{' ', 0x07};
  std::vector<host::TextCell> cells;
  Screen() : cells(host::SCREEN_ROWS * host::SCREEN_COLUMNS, BLANK) {}
  Screen& put(int row, int column, const std::string& text, uint8_t attribute, int width = 0) {
    for (int i = 0; i < std::max<int>(width, static_cast<int>(text.size())); ++i) {
      uint8_t code = i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : ' ';
      cells[static_cast<size_t>(row * host::SCREEN_COLUMNS + column + i)] = {code, attribute};
    }
    return *this;
  }
};

// A list of four in a box, the bar (black on grey, 70h) on entry `at`, the rest cyan (03h).
Screen list(int at, uint8_t bar = 0x70, uint8_t plain = 0x03) {
  Screen s;
  s.put(2, 10, "Articles", 0x0B);
  const char* entries[] = {"Alpha", "Beta two", "Gamma", "Delta"};
  for (int i = 0; i < 4; ++i) s.put(4 + i, 10, std::string(" ") + entries[i], i == at ? bar : plain, 30);
  s.put(24, 0, "Enter open  Esc back", 0x0E);
  return s;
}

}  // namespace

TEST(ScreenReading, TheBarMovingDownAListIsTheEntryItReached) {
  EXPECT_EQ(host::movedHighlight(list(0).cells, list(1).cells), "Beta two");
  EXPECT_EQ(host::movedHighlight(list(2).cells, list(1).cells), "Beta two");
  // A design whose bar is the dark one, on entries drawn light: still the rarer colour.
  EXPECT_EQ(host::movedHighlight(list(0, 0x0E, 0x7E).cells, list(3, 0x0E, 0x7E).cells), "Delta");
}

TEST(ScreenReading, TheMenuHighlightAlongARowIsTheLabelItReached) {
  auto menu = [](int at) {
    Screen s;
    const char* labels[] = {"Introduction", "uRQ", "Group Politics", "Game Reviews"};
    int column = 2;
    for (int i = 0; i < 4; ++i) {
      s.put(1, column, labels[i], i == at ? 0x7B : 0x79);
      column += static_cast<int>(std::string(labels[i]).size()) + 1;
      s.put(1, column - 1, "\xF9", 0x78);  // the separator dot, in a colour of its own
    }
    return s;
  };
  EXPECT_EQ(host::movedHighlight(menu(0).cells, menu(1).cells), "uRQ");
  EXPECT_EQ(host::movedHighlight(menu(1).cells, menu(3).cells), "Game Reviews");
}

TEST(ScreenReading, NothingMovedWhereNoBarMoved) {
  Screen article;
  for (int r = 0; r < 20; ++r) article.put(r, 0, "line " + std::to_string(r), 0x07);
  Screen scrolled;
  for (int r = 0; r < 20; ++r) scrolled.put(r, 0, "line " + std::to_string(r + 1), 0x07);
  Screen dimmed = article;
  for (auto& cell : dimmed.cells) cell.attribute = 0x08;  // a fade: every colour one way, none back
  Screen other;
  other.put(3, 3, "Something else entirely", 0x70);
  const Screen first = list(0);
  struct Case {
    const char* what;
    const Screen* before;
    const Screen* after;
  } cases[] = {{"the same screen", &article, &article},
               {"a scroll", &article, &scrolled},
               {"a fade", &article, &dimmed},
               {"another screen", &first, &other}};
  for (const auto& c : cases) EXPECT_EQ(host::movedHighlight(c.before->cells, c.after->cells), "") << c.what;
  // A picture (no cells) before or after, or nothing read yet.
  EXPECT_EQ(host::movedHighlight({}, list(1).cells), "");
  EXPECT_EQ(host::movedHighlight(list(0).cells, {}), "");
}

TEST(ScreenReading, ABarTwoRowsHighIsTwoLines) {
  auto tall = [](int at) {
    Screen s;
    for (int i = 0; i < 3; ++i) {
      uint8_t a = i == at ? 0x70 : 0x03;
      s.put(4 + 2 * i, 10, " Song " + std::to_string(i + 1), a, 20).put(5 + 2 * i, 10, "   by someone", a, 20);
    }
    return s;
  };
  EXPECT_EQ(host::movedHighlight(tall(0).cells, tall(2).cells), "Song 3\nby someone");
}

// The reader follows the pictures; the page reads when the screen is still.
TEST(ScreenReading, AReadTellsTheHighlightMovedSinceTheLastAndWhatNamesAPicture) {
  host::VirtualHost host;
  pc::Machine m({}, host);
  host.setMachine(&m);
  pc::attach(&m);
  auto show = [&](const Screen& s) {
    for (size_t i = 0; i < s.cells.size(); ++i)
      pc::pokew(0xB800, static_cast<uint16_t>(i * 2), static_cast<uint16_t>(s.cells[i].attribute << 8 | s.cells[i].code));
    pc::VgaState state;
    m.vga.snapshot(state);
    return state;
  };
  host::ScreenReader reader;
  pc::VgaState screen = show(list(0));
  reader.see(screen);
  auto first = reader.read(screen);
  EXPECT_EQ(first.highlight, "");  // a new screen: nothing to tell a highlight from
  EXPECT_NE(first.text.find("Articles\n\n           Alpha\n           Beta two\n"), std::string::npos) << first.text;
  EXPECT_TRUE(first.text.ends_with("Esc back\n")) << first.text;  // the blank rows after it cut

  // Two moves (to Beta, then Gamma) before the read.
  reader.see(show(list(1)));
  reader.see(screen = show(list(2)));
  auto moved = reader.read(screen);
  EXPECT_EQ(moved.highlight, "Gamma");
  EXPECT_EQ(moved.title, "Gamma");
  auto again = reader.read(screen);
  EXPECT_EQ(again.highlight, "");  // told once
  EXPECT_EQ(again.title, "Gamma");

  // Opened at once, before a read: the picture is named by the entry the bar was moved to.
  reader.see(show(list(3)));
  pc::Regs r;
  r.ax = 0x0013;
  pc::int86(0x10, r);
  m.vga.snapshot(screen);
  reader.see(screen);
  auto picture = reader.read(screen);
  EXPECT_EQ(picture.text, "");
  EXPECT_EQ(picture.title, "Delta");
  EXPECT_EQ(picture.highlight, "");

  // Another text screen: nothing of the list's is told.
  r.ax = 0x0003;
  pc::int86(0x10, r);
  Screen other;
  other.put(0, 0, "An article", 0x07);
  reader.see(screen = show(other));
  auto article = reader.read(screen);
  EXPECT_EQ(article.highlight, "");
  EXPECT_EQ(article.title, "");
  pc::attach(nullptr);
}
