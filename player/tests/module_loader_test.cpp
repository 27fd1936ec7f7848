/*
 * Builds small modules, loads them through the emulated DOS file system and compares what the
 * loader left in the global player with the bytes that went into the file. The tests cover both
 * header layouts, block sizes, files cut short, what a load resets or keeps, and each failure
 * code. A fresh PlayerPc and its init() come before a load, and blocks are read back by segment
 * through pc::blockMemory. The failure cases rely on one order: fill memory, count the blocks, arm
 * the DOS fault, then load, so that the count afterwards shows whether everything was given back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "player_fixture.h"

using namespace zephy::testing;

namespace {

// Each pattern and sample carries its own marker, so a block shows which file bytes it got.
ModuleBuilder markedSong(int highestPattern) {
  ModuleBuilder song;
  // One order entry is enough to get all the patterns loaded: the loader goes by the highest
  // number in the table, so 5 here brings in patterns 0 to 5.
  song.orders[0] = static_cast<uint8_t>(highestPattern);
  for (int p = 0; p <= highestPattern; ++p) song.pattern(p)[0] = static_cast<uint8_t>(0xA0 + p);
  // The finetune has its high 4 bits set to show that the header byte is kept whole. The loop
  // words have two different bytes each, so a swapped read would give 0x0201 for 0x0102.
  song.sample(1, {.lengthWords = 4, .finetune = 0x1D, .volume = 40, .loopStartWords = 0x0102,
                  .loopLengthWords = 0x0304, .data = {11, 12, 13, 14, 15, 16, 17, 18}});
  song.sample(2, {.lengthWords = 2, .data = {21, 22, 23, 24}});
  return song;
}

std::vector<uint8_t> blockBytes(uint16_t segment, size_t n) {
  // A segment without a block gives an empty vector, so a comparison fails instead of reading
  // through null.
  const uint8_t* p = pc::blockMemory(segment);
  return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>{};
}

// Leaves exactly `paragraphs` of DOS memory free.
uint16_t hogMemoryLeaving(pc::Machine& m, uint32_t paragraphs) {
  // Exact only while the free memory is in one piece. The caller keeps the returned segment to
  // free it later.
  return dos::allocateMemory(static_cast<uint16_t>(m.memory.largestFree() - paragraphs));
}

}  // namespace

// Only "M." and "FL" select 31 samples, case included, so "M!K!" falls to 15 although it starts
// with M. With a 20-byte title, 30 bytes a sample and 2 bytes before the orders, the table lies at
// 20 + 31 * 30 + 2 = 952, or 472 for 15 samples. The 128 orders end the short header at 600; the
// long one adds the 4-byte tag, 1084.
TEST(ModuleLoader, TheTagChoosesTheLayoutByItsFirstTwoCharacters) {
  struct Case {
    std::string tag;
    uint8_t sampleCount;
    uint16_t headerSize, orderTableOffset;
  } cases[] = {
      {"M.K.", 31, 1084, 952}, {"FLT4", 31, 1084, 952}, {"M.XY", 31, 1084, 952},
      {"FLxx", 31, 1084, 952}, {"M!K!", 15, 600, 472},  {"4CHN", 15, 600, 472},
      {"m.k.", 15, 600, 472},  {"", 15, 600, 472},
  };
  for (const Case& c : cases) {
    PlayerPc pcm;
    pcm.init();
    ModuleBuilder song = markedSong(5);
    song.tag = c.tag;
    EXPECT_EQ(pcm.load(song), LOAD_OK) << c.tag;
    EXPECT_EQ(player.layout.sampleCount, c.sampleCount) << c.tag;
    EXPECT_EQ(player.layout.headerSize, c.headerSize) << c.tag;
    EXPECT_EQ(player.layout.orderTableOffset, c.orderTableOffset) << c.tag;
  }
}

TEST(ModuleLoader, ReadsPatternsAndSamplesFromWhereEachLayoutPutsThem) {
  struct Case {
    bool fifteen;
    int highestPattern;
    size_t patternsAt, samplesAt;
  } cases[] = {
      {false, 5, 1084, 1084 + 6 * 1024},  // M.K.: sample data from 7,228
      {true, 2, 600, 600 + 3 * 1024},
  };
  for (const Case& c : cases) {
    PlayerPc pcm;
    pcm.init();
    ModuleBuilder song = markedSong(c.highestPattern);
    if (c.fifteen) song.fifteenSamples();
    std::vector<uint8_t> file = song.bytes();
    ASSERT_EQ(pcm.load(song), LOAD_OK);
    for (int p = 0; p <= c.highestPattern; ++p) {
      std::vector<uint8_t> expected(file.begin() + c.patternsAt + p * 1024, file.begin() + c.patternsAt + (p + 1) * 1024);
      EXPECT_EQ(blockBytes(player.state.patternBlocks[p], 1024), expected) << "pattern " << p;
    }
    // The slot after the highest pattern stays empty, which catches a loader that counts one
    // pattern too many.
    EXPECT_EQ(player.state.patternBlocks[c.highestPattern + 1], 0);
    EXPECT_EQ(blockBytes(player.state.sampleBlocks[0], 8), std::vector<uint8_t>(file.begin() + c.samplesAt, file.begin() + c.samplesAt + 8));
    // The second sample's bytes start right after the 8 bytes of the first, so a wrong length for
    // sample 1 would show here.
    EXPECT_EQ(blockBytes(player.state.sampleBlocks[1], 4), (std::vector<uint8_t>{21, 22, 23, 24}));
    // Headers are asked for by sample number from 1, while sampleBlocks counts from 0: header 1
    // belongs to block 0.
    SampleHeader h = sampleHeader(1);
    EXPECT_EQ(h.lengthWords, 4);
    EXPECT_EQ(h.finetune, 0x1D);  // the sequencer takes the low 4 bits
    EXPECT_EQ(h.defaultVolume, 40);
    EXPECT_EQ(h.loopStartWords, 0x0102);
    EXPECT_EQ(h.loopLengthWords, 0x0304);
  }
}

TEST(ModuleLoader, EveryOrderEntryCountsForThePatterns) {
  struct Case {
    int entry;
    uint8_t pattern;
    // With a length of 1, entries 1 and 127 are never part of the song, yet their patterns must be
    // loaded.
    uint8_t songLength;
  } cases[] = {{1, 3, 1}, {127, 4, 1}, {127, 63, 128}};
  for (const Case& c : cases) {
    PlayerPc pcm;
    pcm.init();
    ModuleBuilder song = markedSong(0);
    song.songLength = c.songLength;
    song.orders[c.entry] = c.pattern;
    ASSERT_EQ(pcm.load(song), LOAD_OK) << c.entry;
    EXPECT_NE(player.state.patternBlocks[c.pattern], 0) << c.entry;
    // Patterns 0 up to the named one, plus the two samples: entry 3 gives 4 + 2 = 6 blocks.
    EXPECT_EQ(pcm.m().memory.blockCount(), c.pattern + 1 + 2) << c.entry;
  }
}

// The multiple is strictly above the length: 15 words are 30 bytes and take 32, or 2 paragraphs,
// but 16 words are exactly 32 bytes and take 64. Sizes are measured as the distance between
// neighbouring segments, which works because the blocks are handed out one after the other.
TEST(ModuleLoader, SampleBlocksAreTheNextMultipleOf32BytesAboveTheSample) {
  struct Case {
    uint16_t words;
    uint16_t paragraphs;  // 0: no block
  } cases[] = {{0, 0}, {1, 2}, {15, 2}, {16, 4}, {17, 4}, {1000, 126}, {32'767, 4096}};
  for (const Case& c : cases) {
    PlayerPc pcm;
    pcm.init();
    ModuleBuilder song;
    song.sample(1, {.lengthWords = c.words, .fill = 5});
    song.sample(2, {.lengthWords = 1, .data = {77, 78}});  // its block follows the first
    ASSERT_EQ(pcm.load(song), LOAD_OK) << c.words;
    uint16_t first = player.state.sampleBlocks[0], second = player.state.sampleBlocks[1];
    if (c.paragraphs == 0) {
      EXPECT_EQ(first, 0) << c.words;
      // Without a first block the second sample follows the pattern directly, and a pattern
      // occupies 65 paragraphs, one more than its 1,024 bytes fill.
      EXPECT_EQ(second, player.state.patternBlocks[0] + 65) << c.words;
    } else {
      EXPECT_EQ(second - first, c.paragraphs) << c.words;
      EXPECT_EQ(pc::blockMemory(first)[2 * c.words - 1], 5) << c.words;
      EXPECT_EQ(pc::blockMemory(first)[2 * c.words], 0) << c.words;  // spare room, zeroed
    }
    // A sample of length 0 takes no file bytes: the next one's data follows at once.
    EXPECT_EQ(blockBytes(second, 2), (std::vector<uint8_t>{77, 78})) << c.words;
  }
}

TEST(ModuleLoader, AShortFileLeavesZerosBehindWhatItHolds) {
  PlayerPc pcm;
  pcm.init();
  ModuleBuilder song;
  song.sample(1, {.lengthWords = 100, .fill = 9});
  // The last cell of the pattern, at byte 63 * 16 + 3 * 4 = 1020, so the cut at 512 further down
  // removes it.
  song.cell(0, 63, 3, {.sample = 1, .period = 428});
  std::vector<uint8_t> file = song.bytes();
  file.resize(1084 + 1024 + 10);  // the sample's data stops after 10 of its 200 bytes
  ModuleBuilder::writeBytes(pcm.folder / "SHORT.MOD", file);
  ASSERT_EQ(playerLoadModule("SHORT.MOD"), LOAD_OK);
  const uint8_t* sample = pc::blockMemory(player.state.sampleBlocks[0]);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(sample[i], 9) << i;
  // Runs far past the 224 bytes of the sample's own block, over the whole 64 KiB a 16-bit position
  // can reach.
  for (int i = 10; i < 0x10000 + 64; ++i) ASSERT_EQ(sample[i], 0) << i;

  file.resize(1084 + 512);  // now the pattern too stops halfway
  ModuleBuilder::writeBytes(pcm.folder / "SHORTER.MOD", file);
  ASSERT_TRUE(playerStop());
  ASSERT_EQ(playerLoadModule("SHORTER.MOD"), LOAD_OK);
  // The first half holds no notes and the second is missing from the file, so any byte other than
  // zero would be a leftover, such as the note at 1020 from the load before.
  EXPECT_EQ(blockBytes(player.state.patternBlocks[0], 1024), std::vector<uint8_t>(1024, 0));
}

TEST(ModuleLoader, StandsTheSongAtItsStartAndKeepsWhatTheChannelsRemember) {
  PlayerPc pcm;
  pcm.init();
  ModuleBuilder song = markedSong(0);
  // Each value differs from what a load sets, so a field that is reset can be told from one left
  // alone.
  player.sequencer = {.speed = 3, .tick = 2, .rowOffset = 160, .songPosition = 4, .patternDelay = 2};
  player.channels[1].sampleSegment = 0x1234;
  player.channels[1].vibratoCommand = 0x47;
  player.state.voices[2] = {.segment = 0x1234, .step = 0x100, .volume = 20, .position = 9};
  ASSERT_EQ(pcm.load(song), LOAD_OK);
  EXPECT_EQ(player.sequencer.speed, 6);
  EXPECT_EQ(player.sequencer.tick, 0);
  EXPECT_EQ(player.sequencer.rowOffset, 0);
  EXPECT_EQ(player.sequencer.songPosition, 0);
  EXPECT_EQ(player.sequencer.patternDelay, 2);  // carried over from the earlier song
  // Segments in channels and voices are cleared because they would point at blocks of the earlier
  // song; effect memory such as the vibrato command holds no segment and stays.
  EXPECT_EQ(player.channels[1].sampleSegment, 0);
  EXPECT_EQ(player.channels[1].vibratoCommand, 0x47);
  for (const Channel& c : player.channels) EXPECT_EQ(c.masterVolume, 255);
  EXPECT_EQ(player.state.voices[2].segment, 0);
  EXPECT_EQ(player.state.voices[2].step, 0);
  EXPECT_TRUE(player.state.moduleLoaded);
  EXPECT_TRUE(player.state.halted);  // until playerStart
}

// --- failures ------------------------------------------------------------------------------

namespace {

// Which DOS call fails: DOS is told to fail it, as only a dying disk would.
struct Faults {
  // -1 means no failing read, since 0 is a real one. With two patterns, read 3 is the second
  // pattern and read 5 the second sample.
  int failingRead = -1;  // 0-based count of reads: 0 the tag, 1 the header, then patterns...
  bool failingTagSeek = false;  // the first seek is the one to the tag
  bool failingClose = false;
};

void inject(pc::Machine& m, const Faults& f) {
  using Call = pc::DosFiles::Call;
  if (f.failingRead >= 0) m.files.failCall(Call::READ, f.failingRead);
  if (f.failingTagSeek) m.files.failCall(Call::SEEK, 0);
  if (f.failingClose) m.files.failCall(Call::CLOSE, 0);
}

}  // namespace

TEST(ModuleLoader, EveryFailureHasItsCodeAndLeavesNothingBehind) {
  enum class Memory { PLENTY, NONE_FOR_PATTERN, NONE_FOR_SAMPLE };
  struct Case {
    const char* what;
    LoadResult expected;
    Faults faults;
    Memory memory = Memory::PLENTY;
    uint16_t firstSampleWords = 16;
    // Two patterns by default; 64 is the first number without a slot, as the slots run from 0 to
    // 63.
    uint8_t highOrder = 1;
  } cases[] = {
      {"seek to the tag", LOAD_HEADER_FAILED, {.failingTagSeek = true}},
      {"read of the tag", LOAD_HEADER_FAILED, {.failingRead = 0}},
      {"read of the header", LOAD_HEADER_FAILED, {.failingRead = 1}},
      {"no memory for a pattern", LOAD_PATTERN_MEMORY, {}, Memory::NONE_FOR_PATTERN},
      {"a pattern number beyond the 64 slots", LOAD_PATTERN_MEMORY, {}, Memory::PLENTY, 16, 64},
      {"read of the second pattern", LOAD_PATTERN_READ, {.failingRead = 3}},
      {"no memory for a sample", LOAD_SAMPLE_MEMORY, {}, Memory::NONE_FOR_SAMPLE},
      {"read of the second sample", LOAD_SAMPLE_READ, {.failingRead = 5}},
      {"close", LOAD_CLOSE_FAILED, {.failingClose = true}},
      {"a sample of 32,768 words", LOAD_SAMPLE_TOO_LONG, {}, Memory::PLENTY, 32'768},
  };
  for (const Case& c : cases) {
    PlayerPc pcm;
    pcm.init();
    ModuleBuilder song;
    song.orders[1] = c.highOrder;
    song.sample(1, {.lengthWords = c.firstSampleWords});
    song.sample(2, {.lengthWords = 16});
    song.write(pcm.folder / "SONG.MOD");
    uint16_t hog = 0;
    // One paragraph short of the 65 that a pattern needs.
    if (c.memory == Memory::NONE_FOR_PATTERN) hog = hogMemoryLeaving(pcm.m(), 64);
    // Room for both patterns at 65 paragraphs and the first sample at 4, leaving 3 where the
    // second sample needs 4.
    if (c.memory == Memory::NONE_FOR_SAMPLE) hog = hogMemoryLeaving(pcm.m(), 2 * 65 + 4 + 3);
    // Counted after the hog is in place, so an equal count later means the loader freed all it had
    // taken.
    int blocks = pcm.m().memory.blockCount();
    inject(pcm.m(), c.faults);

    EXPECT_EQ(playerLoadModule("SONG.MOD"), c.expected) << c.what;
    EXPECT_FALSE(player.state.moduleLoaded) << c.what;
    EXPECT_EQ(pcm.m().memory.blockCount(), blocks) << c.what;
    // Holds for the failed close too: the handle must not stay open.
    EXPECT_EQ(pcm.m().files.openCount(), 0) << c.what;
    for (uint16_t b : player.state.patternBlocks) EXPECT_EQ(b, 0) << c.what;
    for (uint16_t b : player.state.sampleBlocks) EXPECT_EQ(b, 0) << c.what;
    EXPECT_FALSE(playerStart()) << c.what;
    if (hog) dos::freeMemory(hog);
  }
}

// The open comes before anything of the old song is released, so a mistyped name leaves it loaded.
// The speed of 4 would have gone back to 6 had the load reset the sequencer.
TEST(ModuleLoader, AFileThatDoesNotOpenChangesNothing) {
  PlayerPc pcm;
  pcm.init();
  ASSERT_EQ(pcm.load(markedSong(0)), LOAD_OK);
  player.sequencer.speed = 4;
  PlayerState before = player.state;
  EXPECT_EQ(playerLoadModule("NOSUCH.MOD"), LOAD_OPEN_FAILED);
  EXPECT_EQ(playerLoadModule("not a dos name.mod"), LOAD_OPEN_FAILED);
  EXPECT_TRUE(player.state.moduleLoaded);
  EXPECT_EQ(player.state.sampleBlocks, before.sampleBlocks);
  EXPECT_EQ(player.state.patternBlocks, before.patternBlocks);
  EXPECT_EQ(player.sequencer.speed, 4);
}
