// The MOD file's layout: header fields, byte order, periods, cells and the order list.
#include <gtest/gtest.h>

#include "tools/modbuild/tests/song_fixture.h"

namespace modbuild::testing {
namespace {

class SmallSong : public ::testing::Test {
 protected:
  void SetUp() override { mod = buildText(SMALL_SONG); }
  std::vector<uint8_t> mod;
};

TEST_F(SmallSong, HeaderHasTitleTagAndPatternsWhereTrackersExpectThem) {
  ASSERT_GE(mod.size(), HEADER_SIZE + 2 * PATTERN_SIZE);
  EXPECT_EQ(std::string(mod.begin(), mod.begin() + 9), "Test Song");
  for (size_t i = 9; i < 20; ++i) EXPECT_EQ(mod[i], 0) << "title padding at " << i;
  EXPECT_EQ(std::string(mod.begin() + 1080, mod.begin() + 1084), "M.K.");
  EXPECT_EQ(mod[951], 127);
}

TEST_F(SmallSong, OrderListNumbersPatternsByFirstUseAndLeavesUnusedOnesOut) {
  EXPECT_EQ(mod[950], 3);  // song length
  EXPECT_EQ(mod[952], 0);  // verse
  EXPECT_EQ(mod[953], 1);  // chorus
  EXPECT_EQ(mod[954], 0);  // verse again
  for (size_t i = 955; i < 1080; ++i) EXPECT_EQ(mod[i], 0);
  // Two patterns, then the samples: the file holds nothing of "unused".
  size_t samples = word(mod, sampleHeader(1) + 22) * 2 + word(mod, sampleHeader(3) + 22) * 2;
  EXPECT_EQ(mod.size(), HEADER_SIZE + 2 * PATTERN_SIZE + samples);
}

TEST_F(SmallSong, SampleHeadersAreBigEndianWordsWithLoopFields) {
  size_t tone = sampleHeader(1), drum = sampleHeader(3), empty = sampleHeader(2);
  EXPECT_EQ(
      std::string(mod.begin() + static_cast<long>(tone), mod.begin() + static_cast<long>(tone) + 4),
      "Tone");
  EXPECT_EQ(mod[tone + 24], 0);   // finetune
  EXPECT_EQ(mod[tone + 25], 48);  // volume
  unsigned length = word(mod, tone + 22), loopStart = word(mod, tone + 26),
           loopLength = word(mod, tone + 28);
  EXPECT_GT(loopLength, 4u);
  EXPECT_EQ(loopStart + loopLength, length);  // the loop runs to the sample's end
  EXPECT_NEAR(loopLength * 2 / RATE_AT_C2, 0.1, 0.025);

  EXPECT_EQ(word(mod, drum + 22), 415u);  // 100 ms at the C-2 rate, in words
  EXPECT_EQ(word(mod, drum + 26), 0u);
  EXPECT_EQ(word(mod, drum + 28), 1u);  // one-shot
  EXPECT_EQ(mod[drum + 25], 64);

  EXPECT_EQ(word(mod, empty + 22), 0u);
  EXPECT_EQ(word(mod, empty + 28), 1u);
}

TEST_F(SmallSong, OneShotStartsWithASilentWord) {
  size_t at = HEADER_SIZE + 2 * PATTERN_SIZE + word(mod, sampleHeader(1) + 22) * 2;
  EXPECT_EQ(mod.at(at), 0);
  EXPECT_EQ(mod.at(at + 1), 0);
}

TEST_F(SmallSong, CellsArePackedAsSampleNibblesPeriodAndEffect) {
  auto cell = [&](int pattern, int row, int channel) {
    size_t at = HEADER_SIZE + static_cast<size_t>(pattern) * PATTERN_SIZE +
                static_cast<size_t>(row * 4 + channel) * 4;
    return std::vector<uint8_t>(mod.begin() + static_cast<long>(at),
                                mod.begin() + static_cast<long>(at) + 4);
  };
  EXPECT_EQ(cell(0, 0, 0),
            (std::vector<uint8_t>{0x03, 0x58, 0x1C, 0x20}));  // C-1 856, sample 1, C20
  EXPECT_EQ(cell(0, 0, 2), (std::vector<uint8_t>{0x00, 0x71, 0x30, 0x00}));  // B-3 113, sample 3
  EXPECT_EQ(cell(0, 0, 3), (std::vector<uint8_t>{0x01, 0x94, 0x1F, 0x03}));  // C#2 404, F03
  EXPECT_EQ(cell(0, 1, 2), (std::vector<uint8_t>{0x00, 0x00, 0x0A, 0x01}));
  // A two-row pattern breaks on its last row, in the first channel with a free effect.
  EXPECT_EQ(cell(0, 1, 0), (std::vector<uint8_t>{0x00, 0x00, 0x0D, 0x00}));
  // The chorus's last row already jumps, so it gets no break.
  EXPECT_EQ(cell(1, 0, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(cell(1, 0, 3), (std::vector<uint8_t>{0x00, 0xFE, 0x3B, 0x00}));  // A-2 254, B00
  EXPECT_EQ(cell(1, 2, 0), (std::vector<uint8_t>{0, 0, 0, 0}));              // unwritten rows
}

TEST(CellPacking, SampleNumbersAboveFifteenUseTheHighNibble) {
  struct Case {
    Cell cell;
    std::array<uint8_t, 4> bytes;
  };
  const Case cases[] = {
      {{-1, 0, 0, 0, false}, {0, 0, 0, 0}},
      {{12, 16, 0xC, 0x40, true}, {0x11, 0xAC, 0x0C, 0x40}},
      {{35, 31, 0xF, 0x06, true}, {0x10, 0x71, 0xFF, 0x06}},
      {{0, 15, 0x3, 0x10, true}, {0x03, 0x58, 0xF3, 0x10}},
  };
  for (const Case& c : cases) EXPECT_EQ(packCell(c.cell), c.bytes);
}

// Every effect the player has that the builder takes goes into the cell as written: the
// command in the low nibble of byte 2, the parameter in byte 3.
TEST(Effects, ThePlayersEffectsArePackedAsWritten) {
  const char* const effects[] = {"037", "104", "203", "30C", "443", "502", "640", "748", "A0F",
                                 "B00", "C40", "D16", "E12", "E23", "E60", "E93", "EA1", "EB4",
                                 "EC3", "ED2", "EE1", "F1F"};
  for (const char* e : effects) {
    std::string source = std::string("title T\ninstrument 1 A\n  osc saw\nend\npattern p\n") +
                         "C-2 01 " + e + "\nend\norder p\n";
    std::vector<uint8_t> mod = buildText(source);
    unsigned value = static_cast<unsigned>(std::stoul(e, nullptr, 16));
    EXPECT_EQ(mod.at(HEADER_SIZE + 2) & 0x0F, value >> 8) << e;
    EXPECT_EQ(mod.at(HEADER_SIZE + 3), value & 0xFF) << e;
  }
}

TEST(PeriodTable, ProTrackerFinetuneZero) {
  const uint16_t expected[NOTE_COUNT] = {
      856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
      302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};
  for (int n = 0; n < NOTE_COUNT; ++n) EXPECT_EQ(periodOf(n), expected[n]) << n;
  EXPECT_EQ(periodOf(-1), 0);
  EXPECT_EQ(periodOf(NOTE_COUNT), 0);
}

TEST(NoteNames, TrackerAndScientific) {
  struct Case {
    const char* text;
    std::optional<int> note;
  };
  const Case cases[] = {{"C-1", 0},
                        {"C#1", 1},
                        {"B-1", 11},
                        {"C-2", 12},
                        {"A-2", 21},
                        {"B-3", 35},
                        {"C-4", std::nullopt},
                        {"C-0", std::nullopt},
                        {"H-2", std::nullopt},
                        {"Cb2", std::nullopt},
                        {"c-2", std::nullopt},
                        {"C-", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(parseTrackerNote(c.text), c.note) << c.text;
  EXPECT_NEAR(*parseScientificNote("A4"), 440.0, 1e-9);
  EXPECT_NEAR(*parseScientificNote("C4"), 261.6256, 1e-3);
  EXPECT_NEAR(*parseScientificNote("Bb3"), *parseScientificNote("A#3"), 1e-9);
  EXPECT_FALSE(parseScientificNote("H4"));
}

TEST(Build, SameSourceSameBytes) { EXPECT_EQ(buildText(SMALL_SONG), buildText(SMALL_SONG)); }

}  // namespace
}  // namespace modbuild::testing
