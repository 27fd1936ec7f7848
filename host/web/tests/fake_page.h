// A page in simulated time for the web host's tests: sleeping lets its clock run, and the
// test says what the browser does meanwhile (a key, the page going away).
#pragma once
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/web/page.h"

namespace web::testing {

class FakePage : public Page {
 public:
  double nowMs() override { return ms; }

  void sleep(double m) override {
    sleeps.push_back(m);
    if (sleeps.size() > 200'000) throw std::runtime_error("the host never stops sleeping");
    if (m >= 0) ms += m;
    if (whileAsleep) whileAsleep();
    else if (m < 0) throw std::runtime_error("asleep for good with nothing to wake it");
  }

  void present(const host::Frame& frame) override {
    ++presents;
    presentedAt.push_back(ms);
    last = frame;
  }

  uint32_t audioRate() override { return paused ? 0 : rate; }
  // The output plays in real time (frame = the page's clock in frames), and stands still
  // while paused, as a suspended audio context does. Its clock moves a buffer at a time
  // (clockStep frames), as a browser's does.
  int64_t audioFrame() override {
    int64_t frame = paused ? frozenFrame : clockFrame() - framesPaused;
    return frame - frame % clockStep;
  }
  void play(int64_t firstFrame, std::span<const float> samples) override {
    blocks.push_back({firstFrame, audioFrame(), std::vector<float>(samples.begin(), samples.end())});
  }

  void pauseAudio(bool p) override {
    if (p == paused) return;
    if (p) {
      frozenFrame = audioFrame();
    } else {
      framesPaused = clockFrame() - frozenFrame;
    }
    paused = p;
    pauses.push_back({p, ms});
  }

  void report(const HostReport& r) override { reported = r; }

  int64_t clockFrame() const { return static_cast<int64_t>(ms * rate / 1000.0); }

  struct Block {
    int64_t first;
    int64_t playingWhenMade;
    std::vector<float> samples;
  };

  double ms = 0;
  uint32_t rate = 0;  // 0: no sound allowed yet
  int64_t clockStep = 1;
  bool paused = false;
  int64_t frozenFrame = 0, framesPaused = 0;
  std::vector<std::pair<bool, double>> pauses;  // each pause (true) or resume, and when
  std::vector<double> sleeps;
  std::function<void()> whileAsleep;
  int presents = 0;
  std::vector<double> presentedAt;
  host::Frame last;
  std::vector<Block> blocks;
  HostReport reported;
};

}  // namespace web::testing
