// Sample synthesis. Every sample is made at the rate it plays at on C-2, from band-limited
// oscillators, so that nothing in it reaches above about 3.5 kHz at the highest note the
// song plays it at: the magazine mixes at 8 kHz, and anything higher would fold back as
// hiss.
//
// A looped sample is a head (attack and decay) and a loop in which every oscillator runs a
// whole number of cycles, so the loop joins without a click. The loop's length is chosen
// close to the one asked for, such that the main pitch stays within a fraction of a cent.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "tools/modbuild/song.h"

namespace modbuild {

namespace {

constexpr double PI = std::numbers::pi;
// Output frequencies above this are filtered out (at the highest note played).
constexpr double STOP_HZ = 3500.0;
constexpr int FIR_TAPS = 101;  // Blackman window: about 450 Hz of transition at 8.3 kHz
// Time for every filter to forget the head before the loop starts.
constexpr double SETTLE_SECONDS = 0.02;

// A small, fixed random generator: the same source always builds the same bytes.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
    if (state_ == 0) state_ = 1;
  }
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state_;
};

// An amplitude that falls from 1 to exactly 0 at `seconds`, fast at first as a struck
// string does.
double fall(double t, double seconds) {
  if (seconds <= 0) return 0.0;
  if (t >= seconds) return 0.0;
  constexpr double FLOOR = 0.006737946999085467;  // e^-5
  return (std::exp(-5.0 * t / seconds) - FLOOR) / (1.0 - FLOOR);
}

// One band-limited cycle value at `phase` (in cycles) with harmonics up to `harmonics`.
double waveValue(Wave wave, double phase, int harmonics, double width) {
  double x = 2.0 * PI * phase;
  switch (wave) {
    case Wave::Sine:
      return std::sin(x);
    case Wave::Noise:
      return 0.0;
    default:
      break;
  }
  // sin(h x) by the Chebyshev recurrence: one cosine per sample instead of one sine per
  // harmonic.
  double c2 = 2.0 * std::cos(x);
  double sPrev = 0.0, s = std::sin(x);
  double shifted = x - 2.0 * PI * width;
  double c2b = 2.0 * std::cos(shifted);
  double tPrev = 0.0, t = std::sin(shifted);
  double sum = 0.0;
  for (int h = 1; h <= harmonics; ++h) {
    switch (wave) {
      case Wave::Saw:
        sum += ((h & 1) ? s : -s) / h;
        break;
      case Wave::Square:
        if (h & 1) sum += s / h;
        break;
      case Wave::Triangle:
        if (h & 1) sum += (((h >> 1) & 1) ? -s : s) / (static_cast<double>(h) * h);
        break;
      case Wave::Pulse:
        sum += (s - t) / h;
        break;
      default:
        break;
    }
    double sNext = c2 * s - sPrev;
    sPrev = s;
    s = sNext;
    double tNext = c2b * t - tPrev;
    tPrev = t;
    t = tNext;
  }
  switch (wave) {
    case Wave::Saw:
      return sum * 2.0 / PI;
    case Wave::Square:
      return sum * 4.0 / PI;
    case Wave::Triangle:
      return sum * 8.0 / (PI * PI);
    case Wave::Pulse:
      return sum * 2.0 / PI;
    default:
      return 0.0;
  }
}

// A one-pole low-pass (topology-preserving form, so it stays stable at any cutoff).
struct OnePole {
  double state = 0.0;
  double lowpass(double in, double g) {
    double v = (in - state) * g / (1.0 + g);
    double out = v + state;
    state = out + v;
    return out;
  }
};

// A two-pole state-variable filter; k = 2 - 2 x resonance.
struct StateVariable {
  double ic1 = 0.0, ic2 = 0.0;
  // Returns {low, high}.
  std::pair<double, double> run(double in, double g, double k) {
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = in - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    double low = v2;
    double high = in - k * v1 - v2;
    return {low, high};
  }
};

double warp(double hz) {
  double limited = std::min(hz, 0.45 * RATE_AT_C2);
  return std::tan(PI * limited / RATE_AT_C2);
}

struct Voice {
  const Oscillator* osc;
  int oscIndex;
  double level;
  double startHz;  // with the detune applied
  double endHz;    // the same unless it sweeps; in a loop, a whole number of loop cycles
  bool sweeps;
  double cents;
  double phase = 0.0;
};

// The loop length (even, in bytes) near `target` in which every main pitch fits best.
size_t chooseLoopLength(size_t target, const std::vector<double>& pitches, size_t limit) {
  size_t lo = std::max<size_t>(16, target * 4 / 5);
  size_t hi = std::min(limit, target * 5 / 4);
  if (lo % 2) ++lo;
  if (pitches.empty() || lo > hi) return std::min(std::max<size_t>(16, target & ~size_t{1}), limit);
  size_t best = lo;
  double bestError = 1e9;
  for (size_t n = lo; n <= hi; n += 2) {
    double error = 0;
    for (double hz : pitches) {
      double cycles = hz * static_cast<double>(n) / RATE_AT_C2;
      double whole = std::max(1.0, std::round(cycles));
      error = std::max(error, std::abs(std::log2(whole / cycles)));
    }
    // Shorter loops win ties: less memory for the same tuning.
    if (error < bestError - 1e-7) {
      bestError = error;
      best = n;
    }
  }
  return best;
}

std::vector<double> blackmanLowpass(double cutoffHz) {
  std::vector<double> taps(FIR_TAPS);
  double fc = cutoffHz / RATE_AT_C2;
  int mid = FIR_TAPS / 2;
  double sum = 0;
  for (int i = 0; i < FIR_TAPS; ++i) {
    int n = i - mid;
    double sinc = n == 0 ? 2.0 * fc : std::sin(2.0 * PI * fc * n) / (PI * n);
    double w = 0.42 - 0.5 * std::cos(2.0 * PI * i / (FIR_TAPS - 1)) +
               0.08 * std::cos(4.0 * PI * i / (FIR_TAPS - 1));
    taps[i] = sinc * w;
    sum += taps[i];
  }
  for (double& t : taps) t /= sum;
  return taps;
}

// The frequencies a sample may hold, measured as it plays on C-2: everything above stopHz is
// filtered out, and the oscillators stop their harmonics a little below it.
struct BandLimit {
  double stopHz;
  double harmonicHz;
};

BandLimit bandLimitFor(const Instrument& ins, int topNote) {
  int top = std::clamp(ins.topNote.value_or(topNote), 0, NOTE_COUNT + 24);
  double topRatio = std::pow(2.0, (top - 12) / 12.0);
  double stopHz = std::min(STOP_HZ / topRatio, 0.5 * RATE_AT_C2);
  return {stopHz, stopHz * 0.96};
}

// The voices: every oscillator, and its two detuned copies when asked for.
std::vector<Voice> makeVoices(const Instrument& ins) {
  std::vector<Voice> voices;
  for (size_t i = 0; i < ins.oscillators.size(); ++i) {
    const Oscillator& osc = ins.oscillators[i];
    double base = osc.pitchHz.value_or(ins.pitchHz * osc.ratio);
    double end = osc.sweepToHz.value_or(base);
    auto add = [&](double cents, double level) {
      double f = std::pow(2.0, cents / 1200.0);
      voices.push_back({&osc, static_cast<int>(i), level * osc.level, base * f, end * f,
                        osc.sweepToHz.has_value(), cents});
    };
    add(0.0, 1.0);
    if (ins.detuneCents > 0 && osc.wave != Wave::Noise) {
      add(ins.detuneCents, 0.7);
      add(-ins.detuneCents, 0.7);
    }
  }
  return voices;
}

// Where the sample's bytes go: a one-shot is `total` bytes; a looped sample is a head and
// then a loop that ends the sample.
struct Layout {
  bool looped = false;
  size_t head = 0;
  size_t loopLength = 0;
  size_t total = 0;
  double worstCents = 0;  // how far fitting the loop moved the furthest main pitch
};

// How long a looped sample's head lasts: until the envelope, every sweep and every filter
// has settled.
size_t headLength(const Instrument& ins) {
  double settle = ins.attackSeconds + ins.decaySeconds;
  for (const Oscillator& osc : ins.oscillators) {
    if (osc.decaySeconds) settle = std::max(settle, *osc.decaySeconds);
    if (osc.sweepToHz) settle = std::max(settle, 5.0 * osc.glideSeconds);
  }
  if (ins.lowpassEndHz) settle = std::max(settle, ins.lowpassSeconds);
  size_t head = static_cast<size_t>(std::ceil((settle + SETTLE_SECONDS) * RATE_AT_C2));
  head += head % 2;
  if (head + 16 > MAX_SAMPLE_BYTES)
    throw std::invalid_argument("the attack and decay are too long for one sample");
  return head;
}

// Every pitch becomes a whole number of cycles in the loop; a detuned copy keeps at least
// one cycle's difference from its centre, or the detune would vanish. Returns how far the
// furthest main pitch moved, in cents.
double fitVoicesToLoop(std::vector<Voice>& voices, size_t loopLength) {
  double cycleHz = RATE_AT_C2 / static_cast<double>(loopLength);
  double centre = 0;
  double worstCents = 0;
  for (Voice& v : voices) {
    double whole = std::max(1.0, std::round(v.endHz / cycleHz));
    if (v.cents == 0.0)
      centre = whole;
    else if (whole == centre)
      whole = std::max(1.0, centre + (v.cents > 0 ? 1 : -1));
    double ratio = whole * cycleHz / v.endHz;
    if (v.cents == 0.0 && v.osc->wave != Wave::Noise)
      worstCents = std::max(worstCents, std::abs(1200.0 * std::log2(ratio)));
    v.endHz *= ratio;
    if (!v.sweeps) v.startHz = v.endHz;
  }
  return worstCents;
}

Layout loopedLayout(const Instrument& ins, std::vector<Voice>& voices) {
  Layout layout;
  layout.looped = true;
  layout.head = headLength(ins);
  std::vector<double> mains;
  for (const Voice& v : voices)
    if (v.osc->wave != Wave::Noise && v.level > 0 && v.cents == 0.0) mains.push_back(v.endHz);
  size_t target = static_cast<size_t>(*ins.loopSeconds * RATE_AT_C2);
  layout.loopLength = chooseLoopLength(target, mains, MAX_SAMPLE_BYTES - layout.head);
  layout.worstCents = fitVoicesToLoop(voices, layout.loopLength);
  layout.total = layout.head + layout.loopLength;
  return layout;
}

Layout oneShotLayout(const Instrument& ins) {
  Layout layout;
  layout.total = static_cast<size_t>(std::ceil(ins.lengthSeconds * RATE_AT_C2));
  layout.total += layout.total % 2;
  if (layout.total > MAX_SAMPLE_BYTES)
    throw std::invalid_argument("the sample is longer than 65534 bytes");
  return layout;
}

// Lays the sample out; in a loop this also retunes the voices to fit it.
Layout planLayout(const Instrument& ins, std::vector<Voice>& voices) {
  Layout layout = ins.loopSeconds ? loopedLayout(ins, voices) : oneShotLayout(ins);
  layout.total = std::max<size_t>(layout.total, 2);
  return layout;
}

// Each oscillator's noise: fresh in a one-shot, a repeating table in a loop.
struct NoiseSources {
  std::vector<Noise> generators;
  std::vector<std::vector<double>> tables;

  NoiseSources(const Instrument& ins, const Layout& layout) : tables(ins.oscillators.size()) {
    for (size_t i = 0; i < ins.oscillators.size(); ++i) {
      generators.emplace_back(static_cast<uint32_t>(ins.number * 131 + i * 7 + 1));
      if (layout.looped && ins.oscillators[i].wave == Wave::Noise) {
        tables[i].resize(layout.loopLength);
        for (double& n : tables[i]) n = generators[i].next();
      }
    }
  }

  // Oscillator `index`'s noise at byte `n`; the table is read so that the loop starts at
  // its first entry.
  double at(int index, size_t n, const Layout& layout) {
    size_t i = static_cast<size_t>(index);
    if (!layout.looped) return generators[i].next();
    size_t loop = layout.loopLength;
    return tables[i][(n + loop - layout.head % loop) % loop];
  }
};

// One voice's value at byte `n` (time `t`), stepping its phase on to the next byte.
double stepVoice(Voice& v, size_t n, double t, const Layout& layout, NoiseSources& noise,
                 double harmonicHz) {
  double hz = v.endHz;
  if (v.sweeps) {
    double glide = v.osc->glideSeconds;
    if (!layout.looped || t < 5.0 * glide)
      hz = v.endHz + (v.startHz - v.endHz) * std::exp(-t / glide);
  }
  double value;
  if (v.osc->wave == Wave::Noise) {
    value = noise.at(v.oscIndex, n, layout);
  } else {
    int harmonics = std::max(1, static_cast<int>(harmonicHz / std::max(hz, 1.0)));
    value = waveValue(v.osc->wave, v.phase, harmonics, v.osc->width);
  }
  v.phase += hz / RATE_AT_C2;
  v.phase -= std::floor(v.phase);
  return value;
}

// Each oscillator's own gentle filters and fade, kept from byte to byte.
struct LayerFilters {
  std::pair<OnePole, OnePole> low, high;

  double run(const Oscillator& osc, double x, double t) {
    if (osc.lowpassHz) {
      double g = warp(*osc.lowpassHz);
      x = low.second.lowpass(low.first.lowpass(x, g), g);
    }
    if (osc.highpassHz) {
      double g = warp(*osc.highpassHz);
      double once = x - high.first.lowpass(x, g);
      x = once - high.second.lowpass(once, g);
    }
    if (osc.decaySeconds) x *= fall(t, *osc.decaySeconds);
    return x;
  }
};

// The oscillators summed into layers (one per oscillator), each layer filtered, and the
// layers mixed.
std::vector<double> renderOscillators(const Instrument& ins, std::vector<Voice>& voices,
                                      const Layout& layout, double harmonicHz) {
  NoiseSources noise(ins, layout);
  std::vector<double> buffer(layout.total);
  std::vector<LayerFilters> filters(ins.oscillators.size());
  std::vector<double> layer(ins.oscillators.size());
  for (size_t n = 0; n < layout.total; ++n) {
    double t = static_cast<double>(n) / RATE_AT_C2;
    std::fill(layer.begin(), layer.end(), 0.0);
    for (Voice& v : voices)
      layer[static_cast<size_t>(v.oscIndex)] +=
          stepVoice(v, n, t, layout, noise, harmonicHz) * v.level;
    double mix = 0;
    for (size_t i = 0; i < ins.oscillators.size(); ++i)
      mix += filters[i].run(ins.oscillators[i], layer[i], t);
    buffer[n] = mix;
  }
  return buffer;
}

double peakOf(const std::vector<double>& buffer) {
  double peak = 0;
  for (double x : buffer) peak = std::max(peak, std::abs(x));
  return peak;
}

void normalise(std::vector<double>& buffer) {
  double peak = peakOf(buffer);
  if (peak > 0)
    for (double& x : buffer) x /= peak;
}

// The instrument's attack, decay and sustain at time `t`.
double envelopeAt(const Instrument& ins, double t) {
  if (t < ins.attackSeconds) return t / ins.attackSeconds;
  return ins.sustainLevel +
         (1.0 - ins.sustainLevel) * fall(t - ins.attackSeconds, ins.decaySeconds);
}

// Drive, envelope and crush, in that order: a crushed decay gets grainier as it fades, as a
// real 4-bit sampler would.
void shapeAmplitude(const Instrument& ins, const Layout& layout, std::vector<double>& buffer) {
  size_t total = layout.total;
  size_t release = layout.looped ? 0 : static_cast<size_t>(ins.releaseSeconds * RATE_AT_C2);
  for (size_t n = 0; n < total; ++n) {
    double t = static_cast<double>(n) / RATE_AT_C2;
    double x = buffer[n];
    if (ins.drive > 1.0) x = std::tanh(ins.drive * x) / std::tanh(ins.drive);
    double env = envelopeAt(ins, t);
    if (!layout.looped && release > 0 && n + release >= total)
      env *= static_cast<double>(total - 1 - n) / static_cast<double>(release);
    x *= env;
    if (ins.crushBits > 0) {
      double steps = std::pow(2.0, ins.crushBits - 1);
      x = std::round(x * steps) / steps;
    }
    buffer[n] = x;
  }
}

// The instrument's low-pass cutoff at byte `n`, moving towards its end when it sweeps.
double lowpassAt(const Instrument& ins, size_t n) {
  double hz = *ins.lowpassHz;
  if (ins.lowpassEndHz) {
    double t = static_cast<double>(n) / RATE_AT_C2;
    double progress = std::min(1.0, t / ins.lowpassSeconds);
    hz = *ins.lowpassHz * std::pow(*ins.lowpassEndHz / *ins.lowpassHz, progress);
  }
  return hz;
}

// The instrument's filters.
void applyInstrumentFilters(const Instrument& ins, std::vector<double>& buffer) {
  if (!ins.lowpassHz && !ins.highpassHz) return;
  StateVariable low, high;
  double k = 2.0 - 2.0 * ins.resonance;
  for (size_t n = 0; n < buffer.size(); ++n) {
    double x = buffer[n];
    if (ins.lowpassHz) x = low.run(x, warp(lowpassAt(ins, n)), k).first;
    if (ins.highpassHz) x = high.run(x, warp(*ins.highpassHz), std::numbers::sqrt2).second;
    buffer[n] = x;
  }
}

// The sample's value at `at`, which may lie outside it: silence before the start and after
// a one-shot's end, the loop again after a loop's end.
double sampleAround(const std::vector<double>& buffer, long at, const Layout& layout) {
  if (at < 0) return 0.0;
  size_t i = static_cast<size_t>(at);
  if (i < buffer.size()) return buffer[i];
  if (layout.looped) return buffer[layout.head + (i - layout.head) % layout.loopLength];
  return 0.0;
}

// The band limit: a linear-phase low-pass that reads around the loop where there is one.
void applyBandLimit(double stopHz, const Layout& layout, std::vector<double>& buffer) {
  const double rate = RATE_AT_C2;
  if (!(stopHz < 0.5 * rate - 1.0)) return;  // nothing above the limit to take out
  double transition = 5.5 * rate / FIR_TAPS;
  std::vector<double> taps = blackmanLowpass(std::max(100.0, stopHz - transition / 2));
  std::vector<double> filtered(buffer.size());
  long mid = FIR_TAPS / 2;
  for (size_t n = 0; n < buffer.size(); ++n) {
    double sum = 0;
    for (long i = 0; i < FIR_TAPS; ++i)
      sum += taps[static_cast<size_t>(i)] *
             sampleAround(buffer, static_cast<long>(n) + i - mid, layout);
    filtered[n] = sum;
  }
  buffer.swap(filtered);
}

// Scaled to the full 8-bit range, with the loop or the one-shot's silent first word.
SampleData toSampleBytes(const std::vector<double>& buffer, const Layout& layout) {
  SampleData out;
  out.bytes.resize(buffer.size());
  double peak = peakOf(buffer);
  double scale = peak > 0 ? 127.0 / peak : 0.0;
  for (size_t n = 0; n < buffer.size(); ++n)
    out.bytes[n] = static_cast<int8_t>(std::clamp(std::lround(buffer[n] * scale), -127L, 127L));
  if (layout.looped) {
    out.loopStart = layout.head;
    out.loopLength = layout.loopLength;
    out.worstCents = layout.worstCents;
  } else {
    // A one-shot's first word is the silent loop trackers park a finished voice on.
    out.bytes[0] = 0;
    out.bytes[1] = 0;
  }
  return out;
}

}  // namespace

SampleData synthesise(const Instrument& ins, int topNote) {
  BandLimit limit = bandLimitFor(ins, topNote);
  std::vector<Voice> voices = makeVoices(ins);
  Layout layout = planLayout(ins, voices);
  std::vector<double> buffer = renderOscillators(ins, voices, layout, limit.harmonicHz);
  normalise(buffer);
  shapeAmplitude(ins, layout, buffer);
  applyInstrumentFilters(ins, buffer);
  applyBandLimit(limit.stopHz, layout, buffer);
  return toSampleBytes(buffer, layout);
}

}  // namespace modbuild
