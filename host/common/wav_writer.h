// The sound output as a file: 8-bit unsigned mono WAV, one byte per timer interrupt, as
// zephy-headless --wav and zephy-mod --wav write it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>

#include "files/output_file.h"

namespace host {

// The whole rate nearest the interrupt rate of timer channel 0 at `count`: 8008 Hz for the
// magazine's divisor of 149 (8,007.9 interrupts a second).
uint32_t wavRateForTimerCount(uint32_t count);

// Streams samples to a file and fills in the sizes when closed, so that an hour of sound
// need not be held in memory. The file is written by the rules of files::OutputFile; to a
// pipe or a terminal, which cannot go back to the header, the header gives the longest sizes,
// as streamed WAVs do.
class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  bool open(const std::filesystem::path& path, uint32_t rate);
  bool write(std::span<const uint8_t> samples);
  bool write(uint8_t sample) { return write(std::span<const uint8_t>(&sample, 1)); }
  // Completes the header and puts the file in place; false if anything failed since open
  // (what was at the path before is then left as it was).
  bool close();
  // Why it failed, once it has.
  const files::Outcome& outcome() const { return out_.outcome(); }

 private:
  files::OutputFile out_;
  bool streamed_ = false;  // no way back to the header
  uint32_t rate_ = 0;
  uint64_t bytes_ = 0;
};

// The whole file at once.
files::Outcome writeWav(const std::filesystem::path& path, uint32_t rate, std::span<const uint8_t> samples);

}  // namespace host
