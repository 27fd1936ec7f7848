// When a host draws the emulated monitor: a frame is drawn when the VGA's picture changed
// since the one shown, or when the blink turned; at any other time nothing needs drawing,
// and an idle magazine costs the host nothing.
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>

#include "host/common/renderer.h"
#include "platform/clock.h"

namespace host {

class FramePacer {
 public:
  // A frame is taken a little after its retrace began, when a program that waited for the
  // retrace has made its changes: the picture the monitor then scans out.
  static constexpr pc::Nanos SCAN_OUT_DELAY = 2'000'000;

  // The frame the monitor shows at `t`, and the time that frame is taken.
  static int64_t frameAt(pc::Nanos t) { return pc::frameAt(std::max<pc::Nanos>(t - SCAN_OUT_DELAY, 0)); }
  static pc::Nanos takenAt(int64_t frame) { return pc::frameStart(frame) + SCAN_OUT_DELAY; }

  // Whether frame `k` is to be drawn, with the VGA at `generation`.
  bool due(int64_t k, uint64_t generation) const {
    bool changed = generation != shownGeneration_;
    bool blinkTurned = blinking_ && k / BLINK_TURN_FRAMES != shownFrame_ / BLINK_TURN_FRAMES;
    return (changed || blinkTurned) && k != shownFrame_;
  }
  // Frame `k` was drawn from the VGA at `generation`; `blinking`: something on it blinks.
  void shown(int64_t k, uint64_t generation, bool blinking) {
    shownFrame_ = k;
    shownGeneration_ = generation;
    blinking_ = blinking;
  }
  // The next frame to draw after `k`: the next one while the picture is changing, the next
  // blink's while something blinks, none until the VGA changes otherwise.
  std::optional<int64_t> next(int64_t k, uint64_t generation) const {
    if (generation != shownGeneration_) return k + 1;
    if (blinking_) return (k / BLINK_TURN_FRAMES + 1) * BLINK_TURN_FRAMES;
    return std::nullopt;
  }

  int64_t shownFrame() const { return shownFrame_; }
  bool current(uint64_t generation) const { return generation == shownGeneration_; }
  bool blinking() const { return blinking_; }

 private:
  uint64_t shownGeneration_ = ~uint64_t{0};
  int64_t shownFrame_ = -1;
  bool blinking_ = false;
};

}  // namespace host
