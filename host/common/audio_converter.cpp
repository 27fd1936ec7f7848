#include "host/common/audio_converter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {

namespace {

// Room for a few callbacks' worth of samples at the fastest rate the player sets.
constexpr size_t FIRST_RING = 4096;
constexpr uint64_t SECOND = 1'000'000'000;

// std::lround's answer (halves away from zero) for a value well inside int's range, without
// the call: the part after the point is exact, so comparing it with a half is too.
int roundHalfAway(double v) {
  int whole = static_cast<int>(v);
  double part = v - whole;
  return whole + (part >= 0.5) - (part <= -0.5);
}

}  // namespace

AudioConverter::AudioConverter(const AudioConverterOptions& options, pc::Nanos start, uint8_t held)
    : options_(options), start_(start), renderedUntil_(start), held_(held), changes_(FIRST_RING) {
  if (options_.outputRate == 0) options_.outputRate = 48'000;
  spanNanos_ = static_cast<pc::Nanos>(SECOND / options_.outputRate);
  spanOver_ = SECOND % options_.outputRate;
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
  return start_ + static_cast<pc::Nanos>(static_cast<__int128>(n) * SECOND / options_.outputRate);
}

pc::Nanos AudioConverter::endOfNext(size_t count) const { return boundary(rendered_ + count); }

void AudioConverter::hold(pc::Nanos t, uint8_t value) {
  t = std::max(t, renderedUntil_);
  // Changes arrive in time order; one that does not would only reorder a single step.
  if (pending_ > 0 && t < change(pending_ - 1).first) t = change(pending_ - 1).first;
  if (pending_ == changes_.size()) grow();
  change(pending_++) = {t, value};
}

void AudioConverter::grow() {
  std::vector<Change> bigger(2 * changes_.size());
  for (size_t n = 0; n < pending_; ++n) bigger[n] = change(n);
  changes_ = std::move(bigger);
  first_ = 0;
}

double AudioConverter::next() {
  pc::Nanos begin = renderedUntil_, end = begin + spanNanos_;
  over_ += spanOver_;
  if (over_ >= options_.outputRate) over_ -= options_.outputRate, ++end;
  ++rendered_;
  renderedUntil_ = end;
  double x;
  if (pending_ == 0 || change(0).first >= end) {
    // One step all the way: its mean is its value (the area below, an exact product,
    // divided by the span gives back exactly that).
    x = double(held_ - 128) / 128.0;
  } else {
    // The staircase's area over [begin, end), then its mean.
    double area = 0;
    pc::Nanos t = begin;
    while (pending_ > 0 && change(0).first < end) {
      auto [at, value] = change(0);
      first_ = (first_ + 1) & (changes_.size() - 1);
      --pending_;
      if (at > t) {
        area += double(held_ - 128) * double(at - t);
        t = at;
      }
      held_ = value;
    }
    area += double(held_ - 128) * double(end - t);
    x = area / double(end - begin) / 128.0;
  }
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
  for (int16_t& s : out) s = static_cast<int16_t>(roundHalfAway(std::clamp(next() * 32768.0, -32768.0, 32767.0)));
}

}  // namespace host
