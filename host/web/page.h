// What the web host needs of the page that it runs in: a clock, a way to give the page
// back to the browser, a canvas, an audio output and a place to say how things stand. In
// the browser this is page_bridge.cpp (the page's JavaScript, through emscripten); the
// tests give one of their own in simulated time.
#pragma once
#include <cstdint>
#include <span>

#include "host/common/renderer.h"

namespace web {

// How the magazine stands, for the page (and for the tests that drive it).
struct HostReport {
  bool waitingForKey = false;   // blocked on an empty keyboard, or polling one for 64 frames
  bool pictureCurrent = false;  // the canvas shows what the magazine last drew
  bool blinking = false;        // and that picture blinks (text or the cursor)
  uint64_t keysPressed = 0;
  int64_t frame = 0;            // the emulated monitor's frame
  uint64_t samplesSent = 0;     // sample bytes sent to the sound output since power-on
  uint32_t audioRate = 0;       // 0 until sound plays
  int64_t framesAhead = 0;      // how far the sound made runs ahead of what is playing
  uint64_t framesDropped = 0;   // sound made too late to play
  uint64_t screenChanges = 0;   // pictures shown that differ from the one before (not the blink's turns)
};

class Page {
 public:
  virtual ~Page() = default;

  // A steady clock, in milliseconds.
  virtual double nowMs() = 0;

  // Gives the page back to the browser for `ms` milliseconds, or until woken sooner (a
  // key, the page closing); ms < 0: until woken.
  virtual void sleep(double ms) = 0;

  // Shows a frame on the canvas.
  virtual void present(const host::Frame& frame) = 0;

  // The audio output's rate once sound may play (after the reader's first key or click),
  // else 0; and the output frame that it is playing now: the first frame that sound handed
  // over now is sure to be in time for (an output renders a buffer's worth in one go, so
  // this is its clock past that buffer).
  virtual uint32_t audioRate() = 0;
  virtual int64_t audioFrame() = 0;
  // Plays `samples` (-1..1) from output frame `firstFrame` on.
  virtual void play(int64_t firstFrame, std::span<const float> samples) = 0;
  // Stops the audio output while nothing sounds (it costs the browser's audio threads
  // their work even for silence), and starts it again; audioRate() is 0 meanwhile.
  virtual void pauseAudio(bool paused) = 0;

  virtual void report(const HostReport& report) = 0;
};

}  // namespace web
