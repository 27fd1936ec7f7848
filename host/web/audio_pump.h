// The page's sound: the emulated timer runs ahead of what the page is playing, and what the
// card's DAC held becomes the page's samples through the converter the window uses.
//
// The page's audio clock counts output frames. Once sound may start, output frame
// `firstFrame + n` plays the converter's sample n, so the timer's clock is tied to the
// page's: pump() runs the timer far enough that the sound reaches a lead ahead of the frame
// being played, and never lets it fall behind (after a stall, such as a hidden page, the
// timer runs through the time missed and that sound, too late to play, is dropped).
// Before sound starts the timer follows the page's time and the samples go nowhere.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "host/common/audio_converter.h"
#include "platform/machine.h"

namespace web {

class AudioPump {
 public:
  // How far ahead of the frame being played the sound is made, and how low that may run
  // before more is made.
  struct Lead {
    pc::Nanos ahead;
    pc::Nanos lowWater;
  };
  // Every wake of a page costs its browser a fixed price (in chromium a quarter of a
  // millisecond of a core or more, the page doing nothing), far above the few microseconds of
  // making the sound itself, so a page sitting at the menu with music wakes only about every
  // (ahead - low water), three times a second. The low water is well above what a busy
  // page's timers lag by.
  static constexpr Lead IDLE{500'000'000, 200'000'000};
  // While the reader is at the keys the page wakes for what they change anyway, and a change
  // of music (a song chosen, the magazine left) is heard this soon.
  static constexpr Lead ACTIVE{200'000'000, 120'000'000};
  // The first sound plays this far ahead of the frame being played, so that it is on time
  // even while a new output's clock leaps through the buffers it fills at first.
  static constexpr pc::Nanos FIRST_SOUND = 200'000'000;
  // The page's audio clock moves in steps of its output's buffer (up to a tenth of a
  // second): a wake due when the sound ahead reaches the low water may read the clock a step
  // behind, and still makes more rather than waking again at once.
  static constexpr pc::Nanos CLOCK_STEP = 100'000'000;
  // The most made in one go, to bound the buffer: a usual top-up at 48 kHz is one block.
  static constexpr size_t MAX_BLOCK = 16384;

  using Play = std::function<void(int64_t firstFrame, std::span<const float> samples)>;

  explicit AudioPump(pc::Machine& machine);

  // Hand this to Machine::setSoundSink.
  pc::SoundSink sink() { return {&AudioPump::sample, this}; }

  // Sound may play from now on at `rate` frames a second; `playingFrame` is being played now
  // and the timer has run to `timerTime`.
  void start(uint32_t rate, int64_t playingFrame, pc::Nanos timerTime);
  bool started() const { return converter_ != nullptr; }
  // The output stops (nothing to hear): the samples go nowhere again until the next start.
  void stop() { converter_.reset(); }

  // Makes the sound for the frames from the last one made up to `lead.ahead` past
  // `playingFrame` (once it has run down to the low water, or within CLOCK_STEP of it),
  // handing each block to `play` with its first frame. Returns the time, in nanoseconds of
  // the page's audio clock from now, until the next pump is due.
  pc::Nanos pump(int64_t playingFrame, Lead lead, const Play& play);

  // The timer's clock: the end of the sound made so far.
  pc::Nanos clock() const { return clock_; }

  uint64_t samplesSent() const { return samples_; }              // by the machine, since power-on
  int64_t framesAhead(int64_t playingFrame) const { return nextFrame_ - playingFrame; }
  uint64_t framesDropped() const { return dropped_; }             // made too late to play
  uint32_t rate() const { return rate_; }

 private:
  static void sample(void* self, pc::Nanos time, uint8_t value);
  int64_t frames(pc::Nanos span) const { return span * rate_ / 1'000'000'000; }
  // Runs the timer through the next `count` frames and renders them.
  std::span<const float> make(size_t count);

  pc::Machine& machine_;
  std::unique_ptr<host::AudioConverter> converter_;
  uint32_t rate_ = 0;
  int64_t nextFrame_ = 0;  // the page's frame that the next sample made plays at
  int64_t firstFrame_ = 0;  // and the one that the first did, since the start
  pc::Nanos clock_ = 0;
  uint64_t samples_ = 0;
  uint64_t dropped_ = 0;
  std::vector<float> block_;
};

}  // namespace web
