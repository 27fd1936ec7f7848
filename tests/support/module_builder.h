// Small songs written by the tests themselves: a header, patterns built cell by cell, and
// sample data, laid out as a four-channel song file.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zephy::testing {

// Lengths and loop points count 16-bit words, so a lengthWords of 16 takes 32 bytes of data; data
// beyond that is left out of the file.
struct TestSample {
  uint16_t lengthWords = 0;
  uint8_t finetune = 0;
  uint8_t volume = 64;
  uint16_t loopStartWords = 0;
  // One word is the song format's way of saying that the sample does not loop.
  uint16_t loopLengthWords = 1;
  std::vector<int8_t> data{};  // padded with `fill` up to 2 x lengthWords
  int8_t fill = 0;
};

struct Cell {
  uint8_t sample = 0;
  uint16_t period = 0;
  uint8_t effect = 0;
  uint8_t parameter = 0;
};

using Pattern = std::array<uint8_t, 1024>;

// Cells are packed into file form as they are set, while the header and sample data are laid out
// only in bytes(). That is why fifteenSamples() may be called before or after the samples are
// given.
struct ModuleBuilder {
  std::string tag = "M.K.";  // one not starting "M." or "FL" reads as the 15-sample layout
  bool thirtyOneSamples = true;
  uint8_t songLength = 1;
  uint8_t restart = 0;
  std::array<uint8_t, 128> orders{};
  std::vector<TestSample> samples;  // sample 1 first
  std::vector<Pattern> patterns;

  ModuleBuilder& fifteenSamples() {
    thirtyOneSamples = false;
    tag.clear();
    return *this;
  }

  // Asking for a pattern creates it and any before it, all empty. The reference holds only until a
  // higher number makes the vector grow.
  Pattern& pattern(size_t n) {
    if (patterns.size() <= n) patterns.resize(n + 1, Pattern{});
    return patterns[n];
  }

  // A row takes 16 bytes, four for each channel, so row 2, channel 1 starts at byte 36. Nothing
  // checks the range: row must be 0 to 63 and channel 0 to 3.
  ModuleBuilder& cell(size_t pat, int row, int channel, Cell c) {
    uint8_t* p = pattern(pat).data() + row * 16 + channel * 4;
    // The sample number is split around the 12-bit period. Sample 0x12, period 428 (0x1AC), effect
    // 0xC and parameter 0x20 give 11 AC 2C 20.
    p[0] = static_cast<uint8_t>((c.sample & 0xF0) | ((c.period >> 8) & 0x0F));
    p[1] = static_cast<uint8_t>(c.period & 0xFF);
    p[2] = static_cast<uint8_t>(((c.sample & 0x0F) << 4) | (c.effect & 0x0F));
    p[3] = c.parameter;
    return *this;
  }

  // Numbers start at 1. Skipped numbers become samples of length zero.
  ModuleBuilder& sample(int number, TestSample s) {
    if (samples.size() < static_cast<size_t>(number)) samples.resize(number);
    samples[number - 1] = std::move(s);
    return *this;
  }

  int sampleCount() const { return thirtyOneSamples ? 31 : 15; }
  // With 31 samples: 20 bytes of title, 31 x 30 of samples, 2 for length and restart, 128 orders
  // and a 4-byte tag make 1084. With 15 and no tag it is 600.
  size_t headerSize() const { return thirtyOneSamples ? 1084 : 600; }

  // The patterns in the file run up to the highest order entry, as the loader counts.
  size_t patternCount() const {
    // All 128 entries count, even those behind songLength. A pattern that was built but lies above
    // the highest order is not written.
    size_t highest = 0;
    for (uint8_t o : orders) highest = std::max<size_t>(highest, o);
    return highest + 1;
  }

  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out(headerSize(), 0);
    const char name[] = "zephyrine test";
    std::copy(name, name + sizeof name - 1, out.begin());
    // Words go high byte first: 16 is stored as 00 10.
    auto put16 = [&](size_t at, uint16_t v) {
      out[at] = static_cast<uint8_t>(v >> 8);
      out[at + 1] = static_cast<uint8_t>(v & 0xFF);
    };
    // Samples beyond what the layout describes are dropped from the header and the data alike,
    // keeping the two in step.
    int described = std::min<int>(sampleCount(), static_cast<int>(samples.size()));
    for (int s = 0; s < described; ++s) {
      size_t at = 20 + 30 * s;
      const TestSample& definition = samples[s];
      put16(at + 22, definition.lengthWords);
      out[at + 24] = definition.finetune;
      out[at + 25] = definition.volume;
      put16(at + 26, definition.loopStartWords);
      put16(at + 28, definition.loopLengthWords);
    }
    size_t lengthAt = thirtyOneSamples ? 950 : 470;
    out[lengthAt] = songLength;
    out[lengthAt + 1] = restart;
    std::copy(orders.begin(), orders.end(), out.begin() + lengthAt + 2);
    if (thirtyOneSamples) {
      for (size_t i = 0; i < 4 && i < tag.size(); ++i) out[1080 + i] = static_cast<uint8_t>(tag[i]);
    }
    // An ordered pattern that was never built is still written, as 1024 zero bytes, because the
    // sample data must start right behind the counted patterns.
    for (size_t p = 0; p < patternCount(); ++p) {
      Pattern empty{};
      const Pattern& pat = p < patterns.size() ? patterns[p] : empty;
      out.insert(out.end(), pat.begin(), pat.end());
    }
    for (int s = 0; s < described; ++s) {
      const TestSample& definition = samples[s];
      for (size_t i = 0; i < 2u * definition.lengthWords; ++i)
        out.push_back(static_cast<uint8_t>(i < definition.data.size() ? definition.data[i] : definition.fill));
    }
    return out;
  }

  void write(const std::filesystem::path& path) const { writeBytes(path, bytes()); }

  static void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& data) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
};

}  // namespace zephy::testing
