// Synthesis: samples stay below the magazine's 8 kHz mixing limit, loops join cleanly and
// the settings mean what they say.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "tools/modbuild/song.h"

namespace modbuild::testing {
namespace {

Instrument instrument(Wave wave, double pitchHz) {
  Instrument ins;
  ins.number = 1;
  ins.pitchHz = pitchHz;
  Oscillator osc;
  osc.wave = wave;
  ins.oscillators.push_back(osc);
  return ins;
}

// The share of the signal's energy above `hz` (as played on C-2), by a plain DFT.
double energyAbove(const std::vector<int8_t>& s, double hz) {
  size_t n = s.size();
  double above = 0, all = 0;
  for (size_t k = 1; k < n / 2; ++k) {
    double re = 0, im = 0;
    for (size_t i = 0; i < n; ++i) {
      double a = 2 * std::numbers::pi * static_cast<double>(k * i) / static_cast<double>(n);
      // A Hann window, or the cut-off ends of the sample would smear into every band.
      double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                         static_cast<double>(n));
      re += hann * s[i] * std::cos(a);
      im -= hann * s[i] * std::sin(a);
    }
    double e = re * re + im * im;
    all += e;
    if (static_cast<double>(k) * RATE_AT_C2 / static_cast<double>(n) > hz) above += e;
  }
  return all > 0 ? above / all : 0;
}

TEST(BandLimit, NothingAboveTheLimitAtTheHighestNote) {
  struct Case {
    Wave wave;
    double hz;
    int topNote;
  };
  const Case cases[] = {
      {Wave::Saw, 110, 12}, {Wave::Square, 220, 24}, {Wave::Noise, 440, 12}, {Wave::Pulse, 55, 35}};
  for (const Case& c : cases) {
    Instrument ins = instrument(c.wave, c.hz);
    ins.lengthSeconds = 0.06;
    SampleData s = synthesise(ins, c.topNote);
    double ratio = std::pow(2.0, (c.topNote - 12) / 12.0);
    // 3.6 kHz at the top note, below the sample's own Nyquist limit.
    EXPECT_LT(energyAbove(s.bytes, 3600.0 / ratio), 1e-4) << static_cast<int>(c.wave);
  }
}

TEST(Loops, WholeCyclesAndTheMainPitchKept) {
  struct Case {
    double hz;
    double loopSeconds;
    double detune;
  };
  const Case cases[] = {{261.63, 0.1, 0}, {65.41, 0.2, 0}, {440.0, 0.25, 8}, {523.25, 0.05, 0}};
  for (const Case& c : cases) {
    Instrument ins = instrument(Wave::Triangle, c.hz);
    ins.loopSeconds = c.loopSeconds;
    ins.attackSeconds = 0.01;
    ins.detuneCents = c.detune;
    SampleData s = synthesise(ins, 12);
    ASSERT_GT(s.loopLength, 0u);
    EXPECT_EQ(s.loopStart % 2, 0u);
    EXPECT_EQ(s.loopLength % 2, 0u);
    EXPECT_EQ(s.loopStart + s.loopLength, s.bytes.size());
    EXPECT_NEAR(static_cast<double>(s.loopLength) / RATE_AT_C2, c.loopSeconds,
                c.loopSeconds * 0.26);
    double cycles = c.hz * static_cast<double>(s.loopLength) / RATE_AT_C2;
    double cents = 1200 * std::log2(std::round(cycles) / cycles);
    EXPECT_LT(std::abs(cents), 1.0) << c.hz;
    // The loop's last byte is the one the head had just before the loop: the wrap joins
    // the loop as seamlessly as the head led into it.
    EXPECT_LE(std::abs(s.bytes.back() - s.bytes[s.loopStart - 1]), 2) << c.hz;
  }
}

TEST(Envelope, OneShotDecaysAndEndsSilent) {
  Instrument ins = instrument(Wave::Sine, 200);
  ins.lengthSeconds = 0.2;
  ins.decaySeconds = 0.1;
  ins.sustainLevel = 0;
  SampleData s = synthesise(ins, 12);
  EXPECT_EQ(s.loopLength, 0u);
  int early = 0, late = 0;
  for (size_t i = 0; i < 200; ++i) early = std::max(early, std::abs(static_cast<int>(s.bytes[i])));
  for (size_t i = 1000; i < s.bytes.size(); ++i)
    late = std::max(late, std::abs(static_cast<int>(s.bytes[i])));
  EXPECT_GE(early, 120);  // normalised to full scale
  EXPECT_LE(late, 1);
}

TEST(Crush, FewBitsFewLevels) {
  Instrument ins = instrument(Wave::Sine, 100);
  ins.lengthSeconds = 0.05;
  ins.crushBits = 2;
  // No filter after the crush at this low top note, so the steps survive.
  SampleData s = synthesise(ins, 0);
  std::set<int> levels(s.bytes.begin() + 2, s.bytes.end());
  EXPECT_LE(levels.size(), 12u);
}

}  // namespace
}  // namespace modbuild::testing
