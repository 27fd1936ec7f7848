/*
 * Writes eight-bit mono PCM to a WAV file in pieces. Opening puts down a provisional header,
 * writing appends samples and counts them, and closing goes back to fill in the sizes, then
 * commits the output. Output that cannot seek gets the largest sizes at the start instead, and its
 * header is never rewritten.
 */
#include "host/common/wav_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "platform/clock.h"

namespace host {

namespace {

constexpr uint32_t HEADER_BYTES = 44;
// RIFF sizes are 32 bits; a longer recording stops growing rather than wrap the header.
constexpr uint64_t MAX_DATA_BYTES = 0xFFFF'FFFFull - HEADER_BYTES;

void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

std::array<uint8_t, HEADER_BYTES> header(uint32_t rate, uint32_t dataBytes) {
  std::array<uint8_t, HEADER_BYTES> h{};
  uint8_t* p = h.data();
  std::copy_n("RIFF", 4, p);
  // A chunk of odd size is followed by a pad byte, which the RIFF size counts.
  put32(p + 4, 36 + dataBytes + (dataBytes & 1));
  std::copy_n("WAVEfmt ", 8, p + 8);
  put32(p + 16, 16);    // fmt chunk size
  put16(p + 20, 1);     // PCM
  put16(p + 22, 1);     // mono
  put32(p + 24, rate);
  put32(p + 28, rate);  // bytes per second
  put16(p + 32, 1);     // block align
  put16(p + 34, 8);     // bits per sample
  std::copy_n("data", 4, p + 36);
  put32(p + 40, dataBytes);
  return h;
}

}  // namespace

uint32_t wavRateForTimerCount(uint32_t count) {
  if (count == 0) count = 0x10000;
  // Adding half the count rounds to nearest: (1193180 + 74) / 149 gives 8008.
  return static_cast<uint32_t>((static_cast<uint64_t>(pc::PIT_HZ) + count / 2) / count);
}

WavWriter::~WavWriter() {
  if (out_.isOpen()) close();
}

bool WavWriter::open(const std::filesystem::path& path, uint32_t rate) {
  if (out_.isOpen()) close();
  rate_ = rate;
  bytes_ = 0;
  if (!out_.open(path)) return false;
  streamed_ = !out_.seekable();
  auto h = header(rate, streamed_ ? static_cast<uint32_t>(MAX_DATA_BYTES) : 0);
  return out_.write(h);
}

bool WavWriter::write(std::span<const uint8_t> samples) {
  if (!out_.isOpen() || !out_.outcome().ok()) return false;
  // bytes_ never exceeds the maximum, so the subtraction cannot wrap. Samples beyond the limit are
  // dropped and the call returns false, though those that fit were written.
  size_t n = static_cast<size_t>(std::min<uint64_t>(samples.size(), MAX_DATA_BYTES - bytes_));
  bool ok = out_.write(samples.first(n));
  bytes_ += n;
  return ok && n == samples.size();
}

bool WavWriter::close() {
  if (!out_.isOpen()) return false;
  if (!streamed_) {
    uint8_t pad = 0;
    // The pad goes in before the seek, while the position is still at the end; bytes_ leaves it
    // out.
    if (bytes_ & 1) out_.write(std::span<const uint8_t>(&pad, 1));
    auto h = header(rate_, static_cast<uint32_t>(bytes_));
    if (out_.outcome().ok() && std::fseek(out_.stream(), 0, SEEK_SET) != 0) out_.fail(errno);
    out_.write(h);
  }
  return out_.commit();
}

files::Outcome writeWav(const std::filesystem::path& path, uint32_t rate, std::span<const uint8_t> samples) {
  WavWriter w;
  if (w.open(path, rate)) {
    w.write(samples);
    // The results are not checked here; the outcome is read after closing, so it covers the final
    // header and the commit.
    w.close();
  }
  return w.outcome();
}

}  // namespace host
