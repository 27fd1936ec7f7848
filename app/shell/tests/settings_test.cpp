#include <gtest/gtest.h>

#include "tests/support/dos_folder.h"
#include "app/shell/settings.h"

namespace {

class SettingsTest : public pc::testing::DosFolderTest {
 protected:
  void SetUp() override {
    DosFolderTest::SetUp();
    settings = Settings{};
  }
  void TearDown() override {
    settings = Settings{};
    DosFolderTest::TearDown();
  }
  void file(const std::string& bytes) { put("ZEPHY.CFG", bytes); }
  std::string file() { return contents("ZEPHY.CFG"); }
};

}  // namespace

TEST_F(SettingsTest, TheFileBytesAreKeptAsReadAndTheChoicesCorrected) {
  struct Case {
    std::string bytes;
    bool read;
    Settings expected;  // font, fontInFile, interface, interfaceInFile, song, songInFile
  } cases[] = {
      {std::string("\x03\x02\x04", 3), true, {3, 3, 2, 2, 4, 4}},
      {std::string("\x09\x09\x09", 3), true, {0, 9, 0, 9, 0, 9}},
      {std::string("\x06\x04\x05\x07\x07", 5), true, {6, 6, 4, 4, 5, 5}},
      {std::string("\xFF\x05\x06", 3), true, {0, 255, 0, 5, 0, 6}},
      // A short file fails, leaving the choices at 0 but the bytes read so far in place.
      {std::string("\x03\x02", 2), false, {0, 3, 0, 2, 0, 0}},
      {std::string(), false, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    settings = Settings{};
    file(c.bytes);
    EXPECT_EQ(loadSettings(), c.read) << c.bytes.size();
    EXPECT_EQ(settings.font, c.expected.font);
    EXPECT_EQ(settings.fontInFile, c.expected.fontInFile);
    EXPECT_EQ(settings.interface, c.expected.interface);
    EXPECT_EQ(settings.interfaceInFile, c.expected.interfaceInFile);
    EXPECT_EQ(settings.song, c.expected.song);
    EXPECT_EQ(settings.songInFile, c.expected.songInFile);
    EXPECT_EQ(pcm->m->files.openCount(), 0);  // every handle went back
  }
}

TEST_F(SettingsTest, AFailingReadOrCloseMeansNoSettings) {
  using Call = pc::DosFiles::Call;
  for (auto [call, skip] : {std::pair{Call::READ, 1}, std::pair{Call::CLOSE, 0}}) {
    settings = Settings{};
    file(std::string("\x03\x02\x04", 3));
    pcm->m->files.failCall(call, skip);
    EXPECT_FALSE(loadSettings());
    EXPECT_EQ(settings.font, 0);
    EXPECT_EQ(pcm->m->files.openCount(), 0);
  }
}

// The save stops at the write that failed, silently, and DOS keeps the old file whole: the
// reader's earlier choices are not lost to a full disk.
TEST_F(SettingsTest, AFailingWriteLeavesNoHandleOpenAndTheOldFileWhole) {
  file(std::string("\x02\x03\x04", 3));
  settings.font = 1;
  pcm->m->files.failCall(pc::DosFiles::Call::WRITE, 1);
  saveSettings();
  EXPECT_EQ(file(), std::string("\x02\x03\x04", 3));
  EXPECT_EQ(pcm->m->files.openCount(), 0);
}

TEST_F(SettingsTest, AMissingFileIsNotRead) {
  EXPECT_FALSE(loadSettings());
  EXPECT_FALSE(settingsChanged());
}

TEST_F(SettingsTest, SavingWritesThreeBytesInPlaceOfWhateverWasThere) {
  file("abcdefgh");
  settings.font = 6, settings.interface = 4, settings.song = 5;
  saveSettings();
  EXPECT_EQ(file(), std::string("\x06\x04\x05", 3));
  EXPECT_EQ(pcm->m->files.openCount(), 0);
}
