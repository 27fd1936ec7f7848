#include "host/common/audio_converter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {

AudioConverter::AudioConverter(const AudioConverterOptions& options, pc::Nanos start, uint8_t held)
    : options_(options), start_(start), held_(held) {
  if (options_.outputRate == 0) options_.outputRate = 48'000;
  double nyquist = options_.outputRate / 2.0;
  if (options_.filterHz > 0 && options_.filterHz < nyquist && options_.filterQ > 0) {
    // The low-pass of the audio cookbook (bilinear transform of an analogue 2nd-order one).
    double w0 = 2 * std::numbers::pi * options_.filterHz / options_.outputRate;
    double alpha = std::sin(w0) / (2 * options_.filterQ);
    double cosw = std::cos(w0);
    double a0 = 1 + alpha;
    b0_ = (1 - cosw) / 2 / a0;
    b1_ = (1 - cosw) / a0;
    b2_ = b0_;
    a1_ = -2 * cosw / a0;
    a2_ = (1 - alpha) / a0;
    filtered_ = true;
    // Start settled on the held value, so that the first samples do not rise from zero.
    double x = (held_ - 128) / 128.0;
    z1_ = x - b0_ * x;
    z2_ = b2_ * x - a2_ * x;
  }
}

pc::Nanos AudioConverter::boundary(uint64_t n) const {
  return start_ + static_cast<pc::Nanos>(static_cast<__int128>(n) * 1'000'000'000 / options_.outputRate);
}

pc::Nanos AudioConverter::endOfNext(size_t count) const { return boundary(rendered_ + count); }

void AudioConverter::hold(pc::Nanos t, uint8_t value) {
  pc::Nanos from = boundary(rendered_);
  t = std::max(t, from);
  // Changes arrive in time order; one that does not would only reorder a single step.
  if (!changes_.empty() && t < changes_.back().first) t = changes_.back().first;
  changes_.emplace_back(t, value);
}

double AudioConverter::next() {
  pc::Nanos begin = boundary(rendered_), end = boundary(rendered_ + 1);
  ++rendered_;
  // The staircase's area over [begin, end), then its mean.
  double area = 0;
  pc::Nanos t = begin;
  while (!changes_.empty() && changes_.front().first < end) {
    auto [at, value] = changes_.front();
    changes_.pop_front();
    if (at > t) {
      area += double(held_ - 128) * double(at - t);
      t = at;
    }
    held_ = value;
  }
  area += double(held_ - 128) * double(end - t);
  double x = area / double(end - begin) / 128.0;
  if (!filtered_) return x;
  double y = b0_ * x + z1_;
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return y;
}

void AudioConverter::render(std::span<float> out) {
  for (float& s : out) s = static_cast<float>(next());
}

void AudioConverter::render(std::span<int16_t> out) {
  for (int16_t& s : out) s = static_cast<int16_t>(std::lround(std::clamp(next() * 32768.0, -32768.0, 32767.0)));
}

}  // namespace host
