#include "host/desktop/audio_output.h"

#include <span>

#include "host/desktop/quiet_standard_error.h"

namespace desktop {

namespace {

// Set on the audio thread while its callback runs the timer: the samples that the
// interrupts send there go straight to the converter.
thread_local bool inCallback = false;

}  // namespace

bool AudioOutput::open() {
  // Some audio libraries report a missing device on standard error themselves (ALSA prints
  // a screenful). A machine without sound is no error for the magazine, so their words are
  // kept out of the reader's terminal while the device is looked for.
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = 48'000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  // 512 frames at 48 kHz is 10.7 ms a buffer: well under the 50 ms a listener notices.
  want.samples = 512;
  want.callback = &AudioOutput::callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  host::AudioConverterOptions options;
  options.outputRate = static_cast<uint32_t>(have.freq);
  converter_ = std::make_unique<host::AudioConverter>(options, machine_.host().now());
  clock_ = machine_.host().now();
  // What reaches the card's DAC or a converter is what the listener hears, from the
  // moment the interrupt sent it. The interrupts run on the audio thread from now on.
  machine_.setSoundSink({&AudioOutput::sample, this});
  machine_.deliverInterruptsFromAnotherThread();
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  machine_.setSoundSink({});
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::callback(void* self, Uint8* stream, int bytes) {
  static_cast<AudioOutput*>(self)->fill(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 2);
}

void AudioOutput::sample(void* self, pc::Nanos time, uint8_t value) {
  auto* audio = static_cast<AudioOutput*>(self);
  if (inCallback) {
    audio->converter_->hold(time, value);
  } else {
    audio->lateSample_.store(value, std::memory_order_relaxed);
  }
}

void AudioOutput::fill(int16_t* out, size_t frames) {
  int late = lateSample_.exchange(-1, std::memory_order_relaxed);
  if (late >= 0) converter_->hold(converter_->endOfNext(0), static_cast<uint8_t>(late));
  pc::Nanos until = converter_->endOfNext(frames);
  inCallback = true;
  machine_.runTimerUntil(until);
  inCallback = false;
  clock_.store(until);
  converter_->render(std::span<int16_t>(out, frames));
}

}  // namespace desktop
