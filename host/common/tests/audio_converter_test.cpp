#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "host/common/audio_converter.h"

namespace {

constexpr pc::Nanos SECOND = 1'000'000'000;

host::AudioConverterOptions bareHold(uint32_t rate = 48'000) { return {.outputRate = rate, .filterHz = 0}; }

// A sine of `hz` held at `dacRate` steps for `seconds`, then the RMS of the last half of
// the output (the filter has settled by then), relative to the input's.
double gainAt(double hz, host::AudioConverterOptions options) {
  const double dacRate = 96'000, amplitude = 100, seconds = 0.5;
  host::AudioConverter c(options);
  for (int i = 0; i < dacRate * seconds; ++i) {
    double v = 128 + amplitude * std::sin(2 * std::numbers::pi * hz * i / dacRate);
    c.hold(static_cast<pc::Nanos>(i * SECOND / dacRate), static_cast<uint8_t>(std::lround(v)));
  }
  std::vector<float> out(static_cast<size_t>(options.outputRate * seconds));
  c.render(out);
  double sum = 0;
  for (size_t i = out.size() / 2; i < out.size(); ++i) sum += double(out[i]) * out[i];
  double rms = std::sqrt(sum / double(out.size() - out.size() / 2));
  return rms / (amplitude / 128.0 / std::sqrt(2.0));
}

double decibels(double gain) { return 20 * std::log10(gain); }

}  // namespace

TEST(AudioConverter, SilenceAndAHeldValueComeOutFlat) {
  struct Case {
    uint8_t held;
    double filterHz;
    float expected;
  } cases[] = {{128, 0, 0.0f}, {128, 3800, 0.0f}, {192, 0, 0.5f}, {192, 3800, 0.5f}, {0, 3800, -1.0f}};
  for (const Case& c : cases) {
    host::AudioConverter conv({.filterHz = c.filterHz}, 0, c.held);
    std::vector<float> out(480);
    conv.render(out);
    for (float s : out) ASSERT_NEAR(s, c.expected, 1e-6) << int(c.held) << " " << c.filterHz;
  }
}

// Ten thousand changes inside the first millisecond, 0 and 255 by turns, each held 100 ns:
// more than the converter keeps room for at first.
std::vector<std::pair<pc::Nanos, uint8_t>> manyChanges() {
  std::vector<std::pair<pc::Nanos, uint8_t>> changes;
  for (int i = 0; i < 10'000; ++i) changes.push_back({i * 100, static_cast<uint8_t>(i % 2 ? 255 : 0)});
  return changes;
}

TEST(AudioConverter, EachSampleIsTheMeanOfTheStaircaseOverItsSpan) {
  // At 1,000 Hz out, sample n covers [n ms, n+1 ms).
  struct Case {
    const char* what;
    std::vector<std::pair<pc::Nanos, uint8_t>> changes;
    std::vector<float> expected;
  } cases[] = {
      {"a change on a boundary", {{1'000'000, 192}}, {0.0f, 0.5f, 0.5f}},
      {"a change halfway", {{1'500'000, 192}}, {0.0f, 0.25f, 0.5f}},
      {"two steps inside one sample", {{1'250'000, 255}, {1'750'000, 0}}, {0.0f, (0.5f * 127 / 128) - 0.25f, -1.0f}},
      {"a change before what was rendered counts from now", {{-5, 0}}, {-1.0f, -1.0f, -1.0f}},
      {"ten thousand changes held before the first is rendered", manyChanges(),
       {(-1.0f + 127.0f / 128) / 2, 127.0f / 128, 127.0f / 128}},
  };
  for (const Case& c : cases) {
    host::AudioConverter conv(bareHold(1000));
    for (auto [t, v] : c.changes) conv.hold(t, v);
    std::vector<float> out(3);
    conv.render(out);
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-6) << c.what << " " << i;
  }
}

TEST(AudioConverter, EachSampleSpansFromItsBoundaryToTheNextExactly) {
  // Sample n spans [n s / rate, (n + 1) s / rate) to the nanosecond, however far into the
  // stream: a value changed on every boundary fills each sample alone, and one changed a
  // nanosecond after it leaves its trace.
  for (uint32_t rate : {48'000u, 44'100u, 22'050u, 7'919u}) {
    host::AudioConverter exact(bareHold(rate)), late(bareHold(rate));
    auto boundary = [&](int64_t n) { return static_cast<pc::Nanos>(n * SECOND / rate); };
    const int64_t count = 3 * rate;  // three seconds
    for (int64_t n = 0; n < count; ++n) {
      uint8_t value = n % 2 ? 255 : 0;
      exact.hold(boundary(n), value);
      late.hold(boundary(n) + 1, value);
    }
    std::vector<float> a(static_cast<size_t>(count)), b(a.size());
    exact.render(a);
    late.render(b);
    for (int64_t n = 0; n < count; ++n) {
      ASSERT_FLOAT_EQ(a[n], n % 2 ? 127.0f / 128 : -1.0f) << rate << " Hz, sample " << n;
      if (n > 0) {
        ASSERT_NE(b[n], a[n]) << rate << " Hz, sample " << n;
      }
    }
  }
}

TEST(AudioConverter, KeepsTheStepsOfAnEightKilohertzDac) {
  // The magazine's rate: a new byte every 149 timer counts. Without the filter every
  // output sample that lies inside one step is that step's value exactly.
  host::AudioConverter conv(bareHold());
  pc::Nanos period = pc::pitTicksToNanos(149);
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 800; ++i) {
    bytes.push_back(static_cast<uint8_t>(i * 37));
    conv.hold(i * period, bytes.back());
  }
  EXPECT_EQ(conv.endOfNext(4800), SECOND / 10);
  std::vector<float> out(4800);
  conv.render(out);
  int inside = 0;
  for (size_t n = 0; n < out.size(); ++n) {
    pc::Nanos begin = static_cast<pc::Nanos>(n * SECOND / 48'000), end = static_cast<pc::Nanos>((n + 1) * SECOND / 48'000);
    size_t step = std::min<size_t>(begin / period, bytes.size() - 1);  // the last byte is held
    if (step != std::min<size_t>((end - 1) / period, bytes.size() - 1)) continue;
    ++inside;
    ASSERT_FLOAT_EQ(out[n], (bytes[step] - 128) / 128.0f) << n;
  }
  EXPECT_GT(inside, 3500);
}

TEST(AudioConverter, FarIntoAStreamEachSampleStillSpansExactlyItsOwnTime) {
  // A change held on the boundary that endOfNext names falls wholly in the sample after it,
  // at any rate and after any number of samples: the spans, stepped on from one sample to
  // the next, stay where dividing the time would put them.
  for (uint32_t rate : {44'100u, 48'000u, 22'050u, 96'000u, 7u}) {
    host::AudioConverter conv(bareHold(rate), 0, 64);
    std::vector<float> before(100'003);
    conv.render(before);
    conv.hold(conv.endOfNext(1), 192);
    std::vector<float> out(2);
    conv.render(out);
    EXPECT_EQ(out[0], -0.5f) << rate << " Hz: the sample before the change";
    EXPECT_EQ(out[1], 0.5f) << rate << " Hz: the sample from the change";
  }
}

TEST(AudioConverter, TheOutputFilterIsASecondOrderLowPassNearItsCutOff) {
  host::AudioConverterOptions card;  // the default: 48 kHz, 3.8 kHz
  EXPECT_NEAR(decibels(gainAt(500, card)), 0.0, 0.3);
  EXPECT_NEAR(decibels(gainAt(3800, card)), -3.0, 0.6);
  EXPECT_LT(decibels(gainAt(15'200, card)), -22.0);  // two octaves up: about -24 dB
  EXPECT_GT(decibels(gainAt(15'200, bareHold())), -2.0);  // the bare hold lets it through
}
