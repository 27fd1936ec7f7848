// The headless host's contract and the program's flow from start to end.
#include <gtest/gtest.h>

#include <filesystem>

#include "headless_run.h"

using e2e::Folder;
using e2e::shows;

TEST(HeadlessHost, ExitStatusesTellHowTheRunEnded) {
  Folder f;
  f.write("ZEPHY.CFG", std::string(3, '\0'));
  EXPECT_EQ(f.headless("Space").status, 100);                           // stopped waiting for a key
  EXPECT_EQ(f.headless("Space Space", {"--max-frames", "100"}).status, 101);  // the opening fade alone is 63
  EXPECT_EQ(f.headless("Sapce").status, 64);
  EXPECT_EQ(f.headless("wait:x").status, 64);
  EXPECT_EQ(f.headless("", {"--lpt", "0x378"}).status, 64);
  EXPECT_EQ(f.headless("", {"--sound-blaster", "loud"}).status, 64);
}

TEST(HeadlessHost, TheSameRunWritesTheSameFiles) {
  Folder f;
  f.write("ZEPHY.CFG", std::string(3, '\0'));
  std::vector<std::string> out = {"--png", "a.png", "--attrs", "a.txt"};
  auto first = f.headless("Space wait:30 Space Right F1", out);
  std::string png = f.read("a.png"), attrs = f.read("a.txt");
  auto second = f.headless("Space wait:30 Space Right F1", out);
  EXPECT_EQ(first.screen, second.screen);
  EXPECT_EQ(png, f.read("a.png"));
  EXPECT_EQ(attrs, f.read("a.txt"));
  EXPECT_GT(png.size(), 1000u);
  EXPECT_EQ(attrs.size(), 25u * 161);
}

TEST(HeadlessHost, AKeyTypedAtOnceDuringASlideIsSwallowed) {
  Folder f;
  f.write("ZEPHY.CFG", std::string(3, '\0'));
  // The Esc lands during the start screen's slide and is dropped; the start screen then
  // waits for a key of its own, so the menu is not shown yet.
  auto run = f.headless("Space wait:70 ~Esc");
  EXPECT_EQ(run.status, 100);
  EXPECT_TRUE(shows(run.screen, "press any key"));
}

TEST(ProgramFlow, QuitShowsTheCreditsWithTheCursorOnTheirLastRow) {
  Folder f;
  f.write("ZEPHY.CFG", std::string(3, '\0'));
  auto run = f.headless("Space Space Down Right Right Right Right Enter");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(shows(run.screen, "Thank you for reading."));
}

TEST(ProgramFlow, F10QuitsFromTheMenuAndFromTheHelpPage) {
  for (const char* keys : {"Space Space F10", "Space Space F1 F10"}) {
    Folder f;
    f.write("ZEPHY.CFG", std::string(3, '\0'));
    auto run = f.headless(keys);
    EXPECT_EQ(run.status, 0) << keys;
    EXPECT_TRUE(shows(run.screen, "Thank you for reading.")) << keys;
  }
}

TEST(ProgramFlow, AnEmptySectionEndsWithErrorEleven) {
  Folder f;
  f.write("ZEPHY.CFG", std::string(3, '\0'));
  f.writeIssue({1, 1, 1, 1, 0, 1, 1, 1, 1});
  auto run = f.headless("Space Space Right Right Right Right Enter");
  EXPECT_EQ(run.status, 11);
  EXPECT_EQ(run.errors, "Invalid section.\n");
  EXPECT_TRUE(shows(f.headless("Space Space Right Right Right Enter").screen, "Article 3.0"));
}

TEST(ProgramFlow, AMissingIssueEndsBeforeTheOpeningWithCodeTwelve) {
  Folder f;
  std::filesystem::remove(f.path() / "ZEPHY.EXE");
  auto run = f.headless("Space");
  EXPECT_EQ(run.status, 12);
  EXPECT_EQ(run.errors, "Error opening index file.\n");
  EXPECT_EQ(run.screen.find("mode 13h"), std::string::npos);  // nothing was drawn: text mode
}

TEST(ProgramFlow, AnArticleOpensFromTheListAndEscReturnsToIt) {
  Folder f;
  f.write("ZEPHY.CFG", std::string(3, '\0'));
  auto run = f.headless("Space Space Enter Enter");
  EXPECT_TRUE(shows(run.screen, "Article 0.0"));
  run = f.headless("Space Space Enter Enter Esc Esc Down Right Right Right Right Enter");
  EXPECT_EQ(run.status, 0);
}

TEST(ProgramFlow, F10AndEscOnlyEndTheOpeningAndTheStartScreen) {
  Folder f;
  f.write("ZEPHY.CFG", std::string(3, '\0'));
  auto run = f.headless("F10 Esc");
  EXPECT_EQ(run.status, 100);  // waiting in the menu, not quitting
  EXPECT_EQ(e2e::designShown(run.screen), 0);
}

TEST(ProgramFlow, StoredChoicesGiveTheirFontFromTheStart) {
  // The same menu in font 3 whatever the song; another font draws other pixels.
  Folder f;
  f.write("ZEPHY.CFG", std::string{3, 2, 0});
  f.headless("Space Space", {"--png", "a.png"});
  f.write("ZEPHY.CFG", std::string{3, 2, 4});
  f.headless("Space Space", {"--png", "b.png"});
  f.write("ZEPHY.CFG", std::string{0, 2, 4});
  f.headless("Space Space", {"--png", "c.png"});
  EXPECT_EQ(f.read("a.png"), f.read("b.png"));
  EXPECT_NE(f.read("a.png"), f.read("c.png"));
}
