// The music through whole runs: the song in ZEPHY.CFG plays from the menu on, the same
// bytes every time, on whichever output the PC has.
#include <gtest/gtest.h>

#include "headless_run.h"
#include "tests/support/module_builder.h"

using e2e::Folder;

namespace {

// A square wave looping under one long note, so every interrupt sends a changing byte.
void writeSong(const Folder& f) {
  zephy::testing::ModuleBuilder song;
  zephy::testing::TestSample square;
  square.lengthWords = 16;
  square.loopStartWords = 0;
  square.loopLengthWords = 16;
  for (int i = 0; i < 32; ++i) square.data.push_back(i < 16 ? 100 : -100);
  song.sample(1, square);
  song.cell(0, 0, 0, {1, 428, 0, 0});
  song.write(f.path() / "zephy1.mod");
}

uint32_t le32(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
         static_cast<uint8_t>(s[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

}  // namespace

TEST(Sound, TheStoredSongPlaysFromTheMenuAndRepeatsByteForByte) {
  Folder f;
  writeSong(f);
  f.write("ZEPHY.CFG", std::string("\x00\x00\x01", 3));
  const std::string keys = "Space Space wait:140";  // two seconds at the menu
  ASSERT_EQ(f.headless(keys, {"--wav", "a.wav"}).status, 100);
  ASSERT_EQ(f.headless(keys, {"--wav", "b.wav"}).status, 100);
  std::string a = f.read("a.wav"), b = f.read("b.wav");
  EXPECT_EQ(a, b);
  ASSERT_GT(a.size(), 44u);
  EXPECT_EQ(le32(a, 24), 8008u);  // the interrupt rate, 1,193,180 / 149, rounded
  size_t samples = a.size() - 44;
  EXPECT_NEAR(static_cast<double>(samples), 2.0 * 8008, 8008 * 0.1);
  EXPECT_NE(a.find_first_not_of('\x80', 44), std::string::npos);  // not silence
}

TEST(Sound, TheConverterOnAPrinterPortGetsTheSameMusic) {
  Folder f;
  writeSong(f);
  f.write("ZEPHY.CFG", std::string("\x00\x00\x01", 3));
  const std::string keys = "Space Space wait:70";
  f.headless(keys, {"--wav", "card.wav"});
  f.headless(keys, {"--wav", "lpt.wav", "--sound-blaster", "none", "--lpt", "0,0x278,0,0"});
  f.headless(keys, {"--wav", "none.wav", "--sound-blaster", "none", "--lpt", "0,0,0,0"});
  std::string card = f.read("card.wav"), lpt = f.read("lpt.wav"), none = f.read("none.wav");
  EXPECT_EQ(card, lpt);
  EXPECT_EQ(none.size(), 44u);  // no output device: the song runs, nothing is sent
}

TEST(Sound, NoMusicIsChosenOrTheSongIsMissing) {
  for (const char* cfg : {"\x00\x00\x00", "\x00\x00\x02"}) {
    Folder f;
    writeSong(f);  // zephy1.mod only
    f.write("ZEPHY.CFG", std::string(cfg, 3));
    auto run = f.headless("Space Space wait:70", {"--wav", "s.wav"});
    EXPECT_EQ(run.status, 100);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(f.read("s.wav").size(), 44u);
  }
}

TEST(Sound, ASongChosenInThePickerStartsAndIsKeptAtQuit) {
  Folder f;
  writeSong(f);
  f.write("ZEPHY.CFG", std::string("\x00\x00\x00", 3));
  auto run = f.headless("Space Space F4 Down Enter wait:70 Down Right Right Right Right Enter", {"--wav", "s.wav"});
  EXPECT_EQ(run.status, 0);
  EXPECT_GT(f.read("s.wav").size(), 44u + 8008 / 2);
  EXPECT_EQ(f.read("ZEPHY.CFG"), std::string("\x00\x00\x01", 3));
}
