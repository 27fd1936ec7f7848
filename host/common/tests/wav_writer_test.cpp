/*
 * Writes WAV files through the writer and reads them back byte by byte, checking header fields at
 * their fixed offsets and the samples after byte 44. Regular files must end with their true sizes,
 * while a pipe keeps the header it was first sent. The conversion from timer count to sample rate
 * is checked on its own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <thread>
#include <iterator>
#include <vector>

#include "host/common/wav_writer.h"

namespace {

std::vector<uint8_t> readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators take the bytes raw; formatted reading would skip those that look like
  // white space.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is widened before the shift, since 24 places could overflow a signed int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

}  // namespace

TEST(WavWriter, WritesAnEightBitMonoFileWithItsSizes) {
  struct Case {
    std::vector<uint8_t> samples;
    uint32_t rate;
  } cases[] = {{{}, 8008}, {{128, 0, 255}, 8008}, {{1, 2, 3, 4}, 15'909}};
  auto path = std::filesystem::path(::testing::TempDir()) / "zephy-wav-test.wav";
  for (const Case& c : cases) {
    ASSERT_TRUE(host::writeWav(path, c.rate, c.samples).ok());
    std::vector<uint8_t> b = readAll(path);
    // Three samples take four bytes in the file: the RIFF size at offset 4 becomes 40, but the
    // data size at 40 stays 3.
    size_t padded = c.samples.size() + (c.samples.size() & 1);
    ASSERT_EQ(b.size(), 44 + padded);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(le32(b, 4), 36 + padded);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(b, 16), 16u);
    EXPECT_EQ(le16(b, 20), 1);  // PCM
    EXPECT_EQ(le16(b, 22), 1);  // mono
    EXPECT_EQ(le32(b, 24), c.rate);
    EXPECT_EQ(le32(b, 28), c.rate);
    EXPECT_EQ(le16(b, 32), 1);
    EXPECT_EQ(le16(b, 34), 8);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(le32(b, 40), c.samples.size());
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 44, b.begin() + 44 + c.samples.size()), c.samples);
  }
  std::filesystem::remove(path);
}

TEST(WavWriter, StreamsInPiecesAndFailsCleanly) {
  auto path = std::filesystem::path(::testing::TempDir()) / "zephy-wav-stream.wav";
  host::WavWriter w;
  ASSERT_TRUE(w.open(path, 8008));
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(w.write(static_cast<uint8_t>(i)));
  ASSERT_TRUE(w.close());
  std::vector<uint8_t> b = readAll(path);
  EXPECT_EQ(le32(b, 40), 1000u);
  // The cast wraps modulo 256, so sample 999 is 231.
  EXPECT_EQ(b[44 + 999], static_cast<uint8_t>(999));

  std::filesystem::remove(path);

  EXPECT_FALSE(w.open("/nonexistent-folder/x.wav", 8008));
  EXPECT_FALSE(w.write(1));
}

// A pipe cannot go back to the header: it gets the longest sizes, as a streamed WAV does,
// and every sample after them.
TEST(WavWriter, APipeGetsAStreamedHeader) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::string self = "/proc/self/fd/" + std::to_string(ends[1]);
  std::vector<uint8_t> b;
  // Reading in a thread keeps the pipe drained while the writer runs.
  std::thread reader([&] {
    uint8_t chunk[4096];
    for (ssize_t n; (n = ::read(ends[0], chunk, sizeof chunk)) > 0;) b.insert(b.end(), chunk, chunk + n);
  });
  files::Outcome o = host::writeWav(self, 8008, std::vector<uint8_t>{7, 8, 9});
  ::close(ends[1]);
  // The test's own write end has to be closed before this, or read would never return 0 and the
  // join would hang. Only after the join may b be looked at.
  reader.join();
  ::close(ends[0]);
  EXPECT_TRUE(o.ok()) << o.reason;
  // 44 + 3: a pipe gets no pad byte, even after an odd number of samples.
  ASSERT_EQ(b.size(), 47u);
  EXPECT_EQ(le32(b, 4), 0xFFFF'FFF8u);
  EXPECT_EQ(le32(b, 40), 0xFFFF'FFD3u);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 44, b.end()), (std::vector<uint8_t>{7, 8, 9}));
}

// A count of 0 stands for 65536, so both give 18.
TEST(WavWriter, TheRateIsTheWholeNumberNearestTheInterruptRate) {
  struct Case {
    uint32_t count, rate;
  } cases[] = {{149, 8008}, {75, 15'909}, {0, 18}, {0x10000, 18}, {1, 1'193'180}};
  for (const Case& c : cases) EXPECT_EQ(host::wavRateForTimerCount(c.count), c.rate) << c.count;
}
