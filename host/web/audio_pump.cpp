#include "host/web/audio_pump.h"

#include <algorithm>

namespace web {

AudioPump::AudioPump(pc::Machine& machine) : machine_(machine) {}

void AudioPump::sample(void* self, pc::Nanos time, uint8_t value) {
  auto* pump = static_cast<AudioPump*>(self);
  ++pump->samples_;
  if (pump->converter_) pump->converter_->hold(time, value);
}

void AudioPump::start(uint32_t rate, int64_t playingFrame, pc::Nanos timerTime) {
  if (rate == 0 || converter_) return;
  rate_ = rate;
  host::AudioConverterOptions options;
  options.outputRate = rate;
  // Whatever the DAC holds now goes on sounding, as the card's latch would.
  converter_ = std::make_unique<host::AudioConverter>(options, timerTime, machine_.soundBlaster.dac());
  clock_ = timerTime;
  nextFrame_ = firstFrame_ = playingFrame + frames(FIRST_SOUND);
}

std::span<const float> AudioPump::make(size_t count) {
  pc::Nanos until = converter_->endOfNext(count);
  machine_.runTimerUntil(until);
  clock_ = until;
  block_.resize(count);
  converter_->render(std::span<float>(block_));
  nextFrame_ += static_cast<int64_t>(count);
  return block_;
}

pc::Nanos AudioPump::pump(int64_t playingFrame, Lead lead, const Play& play) {
  if (!converter_) return 0;
  // Fallen behind: the time missed passes for the machine too, its sound unheard.
  while (nextFrame_ < playingFrame) {
    size_t count = static_cast<size_t>(std::min<int64_t>(playingFrame - nextFrame_, MAX_BLOCK));
    make(count);
    dropped_ += count;
  }
  if (nextFrame_ == firstFrame_ || nextFrame_ - playingFrame <= frames(lead.lowWater + CLOCK_STEP)) {
    // The lead past what plays, and at first past the first sound's frame.
    int64_t target = std::max(playingFrame, firstFrame_) + frames(lead.ahead);
    while (nextFrame_ < target) {
      int64_t first = nextFrame_;
      auto block = make(static_cast<size_t>(std::min<int64_t>(target - nextFrame_, MAX_BLOCK)));
      play(first, block);
    }
  }
  int64_t untilLow = nextFrame_ - playingFrame - frames(lead.lowWater);
  return std::max<int64_t>(untilLow, 0) * 1'000'000'000 / rate_;
}

}  // namespace web
