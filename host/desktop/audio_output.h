// The window's sound: SDL's audio callback drives the emulated timer, so each interrupt's
// sample is made exactly when the device needs it, and what the card's DAC held becomes
// the device's samples through the converter.
#pragma once
#include <SDL.h>

#include <atomic>
#include <memory>

#include "host/common/audio_converter.h"
#include "platform/machine.h"

namespace desktop {

class AudioOutput {
 public:
  explicit AudioOutput(pc::Machine& machine) : machine_(machine) {}
  ~AudioOutput() { close(); }

  // False when there is no audio device: the magazine then goes on in silence.
  bool open();
  void close();

  // The timer's clock: how far the device has asked for sound.
  pc::Nanos clock() const { return clock_.load(); }

 private:
  static void callback(void* self, Uint8* stream, int bytes);
  static void sample(void* self, pc::Nanos time, uint8_t value);
  void fill(int16_t* out, size_t frames);

  pc::Machine& machine_;
  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<host::AudioConverter> converter_;  // the audio thread's alone
  // A sample sent outside the timer interrupt, by another thread: the converter takes it
  // at the start of the next buffer. -1: none. (A lock here could meet the interrupt lock
  // the other way round, if that thread sent it with interrupts disabled.)
  std::atomic<int> lateSample_{-1};
  std::atomic<pc::Nanos> clock_{0};
};

}  // namespace desktop
