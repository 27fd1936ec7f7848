// Song files are untrusted: whatever their bytes say, the player reads and writes only its
// own memory. These songs are noise, and run under the sanitizers in the sanitize build.
#include <gtest/gtest.h>

#include <random>

#include "player_fixture.h"

using namespace zephy::testing;

namespace {

// A well-formed file whose patterns and sample headers are random: every effect with
// every parameter, loops beyond their samples, volumes above 64, huge sample numbers.
std::vector<uint8_t> randomCellsSong(std::mt19937& rng) {
  ModuleBuilder song;
  song.songLength = static_cast<uint8_t>(rng() % 130);
  for (uint8_t& o : song.orders) o = static_cast<uint8_t>(rng() % 6);
  for (int s = 1; s <= 31; ++s) {
    song.sample(s, {.lengthWords = static_cast<uint16_t>(rng() % 600),
                    .finetune = static_cast<uint8_t>(rng()),
                    .volume = static_cast<uint8_t>(rng()),
                    .loopStartWords = static_cast<uint16_t>(rng()),
                    .loopLengthWords = static_cast<uint16_t>(rng() % 3 == 0 ? rng() : rng() % 700),
                    .fill = static_cast<int8_t>(rng())});
  }
  for (int p = 0; p < 6; ++p)
    for (uint8_t& b : song.pattern(p)) b = static_cast<uint8_t>(rng());
  if (rng() % 2) song.fifteenSamples();
  return song.bytes();
}

std::vector<uint8_t> randomBytes(std::mt19937& rng) {
  std::vector<uint8_t> file(rng() % 12'000);
  for (uint8_t& b : file) b = static_cast<uint8_t>(rng());
  if (file.size() >= 1084 && rng() % 2) std::copy_n("M.K.", 4, file.begin() + 1080);
  return file;
}

}  // namespace

TEST(Robustness, NoiseSongsLoadAndPlayWithinTheirMemory) {
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> file = seed % 3 == 0 ? randomBytes(rng) : randomCellsSong(rng);
    PlayerPc pcm;
    pcm.init();
    ModuleBuilder::writeBytes(pcm.folder / "NOISE.MOD", file);
    int blocks = pcm.m().memory.blockCount();
    uint16_t result = playerLoadModule("NOISE.MOD");
    EXPECT_TRUE(result == LOAD_OK || result == LOAD_PATTERN_MEMORY || result == LOAD_SAMPLE_TOO_LONG)
        << "seed " << seed << ": " << result;
    if (result == LOAD_OK) {
      ASSERT_TRUE(playerStart());
      pcm.advanceSeconds(2.0);
      EXPECT_GT(pcm.sent.size(), 16'000u);
    }
    EXPECT_TRUE(playerStop());
    EXPECT_EQ(pcm.m().memory.blockCount(), blocks) << "seed " << seed;
  }
}
