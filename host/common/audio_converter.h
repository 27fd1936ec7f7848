// What the emulated card's DAC (or the parallel-port converter) holds, changing once per
// timer interrupt, made into samples at the audio device's rate.
//
// The card held each byte until the next one: a staircase whose steps are the "crunch" of
// 8 kHz music. A band-limiting resampler would smooth that away, so each output sample is
// instead the staircase's exact mean over the sample's span (a zero-order hold, seen
// through the output sample's own width). Then, by default, a 2nd-order low-pass at
// 3.8 kHz, as the first cards' output stage had, takes the edge off the steps the way the
// card's own filter did. The machine's sound sink hands it each sample with its time
// (hold); rendering asks for the machine to have run up to endOfNext first.
#pragma once
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/clock.h"

namespace host {

struct AudioConverterOptions {
  uint32_t outputRate = 48'000;
  // The card's output filter: cut-off in Hz (0: none, the bare hold) and its Q
  // (0.7071: Butterworth, no peak).
  double filterHz = 3'800;
  double filterQ = 0.7071;
};

class AudioConverter {
 public:
  explicit AudioConverter(const AudioConverterOptions& options = {}, pc::Nanos start = 0,
                          uint8_t held = 0x80);

  // From time t on the DAC holds `value`. A time before what was rendered already counts
  // as the start of what is still to come.
  void hold(pc::Nanos t, uint8_t value);

  // Where the next `count` output samples end: the machine must have run up to there
  // (and told every change on the way) before they are rendered.
  pc::Nanos endOfNext(size_t count) const;

  // The next out.size() samples, -1..1 (silence, 128, is 0) or as signed 16-bit.
  void render(std::span<float> out);
  void render(std::span<int16_t> out);

  uint32_t outputRate() const { return options_.outputRate; }
  uint8_t held() const { return held_; }

 private:
  using Change = std::pair<pc::Nanos, uint8_t>;
  pc::Nanos boundary(uint64_t n) const;  // start of output sample n
  double next();
  // The changes still to render, oldest first, in a ring that doubles when it is full and
  // is never given back: a steady stream of samples (hold runs for every one, inside the
  // timer interrupt) allocates nothing.
  Change& change(size_t n) { return changes_[(first_ + n) & (changes_.size() - 1)]; }
  void grow();

  AudioConverterOptions options_;
  pc::Nanos start_;
  uint64_t rendered_ = 0;  // output samples rendered so far
  pc::Nanos renderedUntil_;  // boundary(rendered_), where what is still to come begins
  // One sample's span is SECOND / rate: its whole nanoseconds, and what it leaves over in
  // rate-ths of a nanosecond, added up in `over_` (boundary(rendered_)'s own remainder), so
  // that each next boundary is a few additions rather than a division.
  pc::Nanos spanNanos_ = 0;
  uint64_t spanOver_ = 0, over_ = 0;
  uint8_t held_;           // the value at the end of what was rendered
  std::vector<Change> changes_;  // the ring; its size a power of two
  size_t first_ = 0, pending_ = 0;
  bool filtered_ = false;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;  // normalised biquad
  double z1_ = 0, z2_ = 0;                             // its state (transposed form II)
};

}  // namespace host
