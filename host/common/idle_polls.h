// A magazine that polls the keyboard and does nothing else waits for a key as surely as one
// that blocks on it: it has found the keyboard empty on each of the last FRAMES frames,
// longer than any fade or slide (which check the keyboard too) lasts. Counted the same way
// by every host that must know: the headless host types its next key then, the page tells
// its tests the magazine is idle.
#pragma once
#include <cstdint>

namespace host {

class IdlePolls {
 public:
  static constexpr int FRAMES = 64;

  // A check of the keyboard at `frame`. Frames in a row each with an empty check count; a
  // fade followed by a slide, with a frame of other work between them, is two runs.
  void keyboardChecked(int64_t frame, bool empty) {
    if (!empty) {
      clear();
      return;
    }
    if (frame == lastEmptyFrame_) return;
    frames_ = frame == lastEmptyFrame_ + 1 ? frames_ + 1 : 1;
    lastEmptyFrame_ = frame;
  }
  // The keyboard had a key: the count starts over.
  void clear() {
    frames_ = 0;
    lastEmptyFrame_ = -2;
  }
  // The magazine waited for a key itself: the run of empty checks starts over, in this frame.
  void restart() { frames_ = 0; }
  bool idle() const { return frames_ >= FRAMES; }

 private:
  int frames_ = 0;
  int64_t lastEmptyFrame_ = -2;
};

}  // namespace host
