// The settings file through whole runs of the magazine.
#include <gtest/gtest.h>

#include <filesystem>

#include "headless_run.h"

using e2e::Folder;
using e2e::shows;

namespace {

const std::string OPENING = "Space Space";            // the opening picture, the start screen
const std::string FIRST_RUN = "Enter Enter Enter";    // font, song and interface pickers
// Down moves five entries on and four Rights reach entry 9, just behind the nine sections 0 to 8.
// The cursor has to stand on entry 0 when these keys start.
const std::string QUIT = "Down Right Right Right Right Enter";  // to Quit in the menu, from entry 0

// Built from numbers because a plain string literal would end at its first zero byte.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

}  // namespace

TEST(SettingsFlow, AFirstRunAsksFontSongAndInterfaceThenWritesTheFileAtQuit) {
  Folder f;
  // Each headless call is a new run from the opening on; only the folder's files carry over, so
  // the keys are repeated from the start.
  EXPECT_TRUE(shows(f.headless(OPENING).screen, "Font Selection"));
  EXPECT_TRUE(shows(f.headless(OPENING + " Enter").screen, "Song Selection"));
  EXPECT_TRUE(shows(f.headless(OPENING + " Enter Enter").screen, "Interface Selection"));
  EXPECT_FALSE(f.exists("ZEPHY.CFG"));  // stopping a run writes nothing
  auto run = f.headless(OPENING + " " + FIRST_RUN + " " + QUIT);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(f.read("ZEPHY.CFG"), bytes({0, 0, 0}));  // written though nothing was changed
}

TEST(SettingsFlow, StoredChoicesSkipThePickersAndAnUnchangedRunLeavesTheFileAlone) {
  Folder f;
  // The bytes are font, interface, song, which is not the order the pickers appear in: the 2 in
  // the middle is the design checked below.
  f.write("ZEPHY.CFG", bytes({3, 2, 4}));
  auto before = std::filesystem::last_write_time(f.path() / "ZEPHY.CFG");
  EXPECT_EQ(e2e::designShown(f.headless(OPENING).screen), 2);
  auto run = f.headless(OPENING + " " + QUIT);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(f.read("ZEPHY.CFG"), bytes({3, 2, 4}));
  // Writing the same three bytes again would pass the content check, so only the file time shows
  // that no write took place.
  EXPECT_EQ(std::filesystem::last_write_time(f.path() / "ZEPHY.CFG"), before);
}

TEST(SettingsFlow, OutOfRangeBytesStartAtZeroAndAreRewrittenAtQuit) {
  Folder f;
  f.write("ZEPHY.CFG", bytes({9, 9, 9}));
  EXPECT_EQ(e2e::designShown(f.headless(OPENING).screen), 0);
  EXPECT_EQ(f.headless(OPENING + " " + QUIT).status, 0);
  EXPECT_EQ(f.read("ZEPHY.CFG"), bytes({0, 0, 0}));
}

TEST(SettingsFlow, FileLengthDecidesWhetherItCounts) {
  // Where the pickers show, the keys must answer them first, or QUIT would be typed into the font
  // picker. In the second case F2 opens the interface choice at 1 and Down makes it 2, so 1, 1, 0
  // is stored as 1, 2, 0.
  struct Case {
    std::string file;
    bool pickers;
    std::string keys;   // after the opening
    std::string after;  // the file after quitting
  } cases[] = {
      {bytes({1, 1}), true, FIRST_RUN + " " + QUIT, bytes({0, 0, 0})},              // 2 bytes: as missing
      {bytes({1, 1, 0, 7, 7}), false, "F2 Down Enter " + QUIT, bytes({1, 2, 0})},   // 5 bytes: first 3 used
  };
  for (const auto& c : cases) {
    Folder f;
    f.write("ZEPHY.CFG", c.file);
    EXPECT_EQ(shows(f.headless(OPENING).screen, "Font Selection"), c.pickers);
    EXPECT_EQ(f.headless(OPENING + " " + c.keys).status, 0);
    EXPECT_EQ(f.read("ZEPHY.CFG"), c.after);
  }
}

TEST(SettingsFlow, ChangingTheFontAndBackWritesNothing) {
  Folder f;
  f.write("ZEPHY.CFG", bytes({2, 0, 0}));
  auto before = std::filesystem::last_write_time(f.path() / "ZEPHY.CFG");
  // Font 2 goes to 3 and back, so at quit the settings equal the stored bytes.
  EXPECT_EQ(f.headless(OPENING + " F3 Down Up Esc " + QUIT).status, 0);
  EXPECT_EQ(std::filesystem::last_write_time(f.path() / "ZEPHY.CFG"), before);
}

TEST(SettingsFlow, AnUnwritableFileIsSilentAndTheQuitStillSucceeds) {
  Folder f;
  // Out-of-range bytes make the quit want to rewrite the file; with valid ones no write would be
  // tried and the permission would go untested.
  f.write("ZEPHY.CFG", bytes({9, 9, 9}));
  std::filesystem::permissions(f.path() / "ZEPHY.CFG", std::filesystem::perms::owner_read);
  auto run = f.headless(OPENING + " " + QUIT);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(f.read("ZEPHY.CFG"), bytes({9, 9, 9}));
}

TEST(SettingsFlow, QuittingInsideTheFirstRunPickersWritesOnlyWhatDiffers) {
  Folder f;
  EXPECT_EQ(f.headless(OPENING + " F10").status, 0);  // in the font picker, nothing changed
  EXPECT_FALSE(f.exists("ZEPHY.CFG"));
  // The run before left no file, so the font picker shows again. Down alone makes the choice,
  // without Enter.
  EXPECT_EQ(f.headless(OPENING + " Down F10").status, 0);  // font 1 chosen
  EXPECT_EQ(f.read("ZEPHY.CFG"), bytes({1, 0, 0}));
}
