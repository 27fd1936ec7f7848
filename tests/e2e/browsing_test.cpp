// Browsing the issue through the headless host, as a reader does it.
#include <gtest/gtest.h>

#include "headless_run.h"
#include "ui/designs/design_layout.h"

using e2e::designShown;
using e2e::Folder;
using e2e::shows;
using e2e::textAt;

namespace {

const std::string TO_MENU = "Space Space";  // the opening picture, the start screen

// The braces build the string from a list of three characters, so zero bytes are kept: config(0,
// 3, 0) is the bytes 0, 3, 0.
std::string config(int font, int design, int song) {
  return {static_cast<char>(font), static_cast<char>(design), static_cast<char>(song)};
}

// A sound article of type 0: each line is filled with NULs to 80 bytes, so the data matches the
// line count, as 240 bytes for 3 lines.
Folder::Article text(const std::string& title, int lines) {
  std::string data;
  for (int i = 0; i < lines; ++i) {
    std::string line = title + " line " + std::to_string(i);
    line.resize(80, '\0');
    data += line;
  }
  return {title, 0, static_cast<uint16_t>(lines), data};
}

}  // namespace

// Each run starts the program afresh, so the list reached by Esc is compared with one from a
// separate run that stopped there.
TEST(Browsing, TheSecondArticleAndBackToTheSameList) {
  Folder f;
  f.write("ZEPHY.CFG", config(0, 0, 0));
  auto list = f.headless(TO_MENU + " Enter Down");
  auto reader = f.headless(TO_MENU + " Enter Down Enter");
  EXPECT_TRUE(shows(reader.screen, "Article 0.1"));
  EXPECT_FALSE(shows(reader.screen, "Article 0.0"));
  auto back = f.headless(TO_MENU + " Enter Down Enter Esc", {"--attrs", "back.txt"});
  EXPECT_EQ(back.screen, list.screen);
  f.headless(TO_MENU + " Enter Down", {"--attrs", "list.txt"});
  EXPECT_EQ(f.read("back.txt"), f.read("list.txt"));  // the highlight too
}

TEST(Browsing, F2InATextArticleLeadsToTheMenuOfTheDesignChosen) {
  Folder f;
  f.write("ZEPHY.CFG", config(0, 0, 0));
  auto run = f.headless(TO_MENU + " Enter Enter F2 Down Down Enter");
  EXPECT_EQ(designShown(run.screen), 2);
  // The menu runs again: Right moves its highlight in the new design.
  EXPECT_EQ(f.headless(TO_MENU + " Enter Enter F2 Down Down Enter Right Enter").status, 100);
}

TEST(Browsing, DesignThreesListCoversItsLabelsAndGivesThemBack) {
  Folder f;
  f.write("ZEPHY.CFG", config(0, 3, 0));
  auto menu = f.headless(TO_MENU);
  ASSERT_EQ(designShown(menu.screen), 3);
  auto open = f.headless(TO_MENU + " Enter");
  const MenuItem& urq = DESIGN_LAYOUTS[3].menuItems[1];
  // Guards the next check: were another label at this item, "uRQ" would be missing there even
  // without the list covering it.
  ASSERT_STREQ(urq.label, "uRQ");
  EXPECT_NE(textAt(open.screen, urq.y, urq.x, 3), "uRQ");
  auto closed = f.headless(TO_MENU + " Enter Esc");
  EXPECT_EQ(closed.screen, menu.screen);
}

TEST(Browsing, ADamagedArticleEndsWithItsMessageAndCode) {
  struct Case {
    const char* name;
    Folder::Article article;
  };
  // In turn: 10 lines need 800 bytes and one is missing; the count is 0; 820 lines are all present
  // but make 65,600 bytes, more than 16 bits can count; type 7 has complete data.
  const Case cases[] = {
      {"cut short", {"Cut short", 0, 10, std::string(799, 'x')}},
      {"no lines", {"No lines", 0, 0, std::string(80, 'x')}},
      {"too long", {"Too long", 0, 820, std::string(820 * 80, 'x')}},
      {"unknown type", {"Odd", 7, 1, std::string(160, 'x')}},
  };
  for (const Case& c : cases) {
    Folder f;
    f.write("ZEPHY.CFG", config(0, 0, 0));
    std::vector<std::vector<Folder::Article>> issue(9, {text("Fine", 3)});
    issue[8] = {c.article};  // the last in the file, so that its data can be cut short
    f.writeArticles(issue);
    // Down leads from section 0 to 5 and three Rights to 8; the first Enter opens its list, the
    // second the article.
    auto run = f.headless(TO_MENU + " Down Right Right Right Enter Enter");
    EXPECT_EQ(run.status, 8) << c.name;
    EXPECT_EQ(run.errors, "Error reading data file.\n") << c.name;
  }
}

// Section 0 is empty but highlighted at the start. Section 1 is opened and left first, which shows
// that the program runs normally until the empty one is chosen.
TEST(Browsing, AnEmptySectionIsRefusedWhenChosen) {
  Folder f;
  f.write("ZEPHY.CFG", config(0, 0, 0));
  f.writeIssue({0, 1, 1, 1, 1, 1, 1, 1, 1});
  auto run = f.headless(TO_MENU + " Right Enter Esc Left Enter");
  EXPECT_EQ(run.status, 11);
  EXPECT_EQ(run.errors, "Invalid section.\n");
}
