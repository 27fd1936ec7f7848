// The player's global state: what the five operations set up and what the timer interrupt
// works from. One instance, shared by the interface, the loader, the sequencer and the mixer.
#pragma once
#include <array>
#include <cstdint>

#include "platform/dos.h"

constexpr uint32_t PIT_CLOCK = 1'193'180;        // input clock of the interval timer, Hz
constexpr uint16_t DEFAULT_SAMPLE_RATE = 15'909;  // sampleRate until playerSetRate
constexpr uint16_t TICK_RATE = 50;                // sequencer ticks per second of output
constexpr uint32_t STEP_SCALE = 768;              // 3 x 256: periodStepConstant per divisor
constexpr uint16_t BEEP_DIVISOR = 0x0533;         // channel 2's count when playback stops
constexpr uint16_t MINIMUM_SAMPLE_RATE = 19;      // below this the divisor needs 17 bits

constexpr int MAX_SAMPLES = 31;
constexpr int MAX_PATTERNS = 64;
constexpr int VOICE_COUNT = 4;

// What the mixer plays on one channel. The sequencer writes it, the mixer advances it.
struct Voice {
  uint16_t segment = 0;    // memory block of the sample; 0 = silent
  uint16_t position = 0;   // byte offset of the current sample byte
  uint16_t loopStart = 0;  // where a looping voice starts again
  uint16_t loopEnd = 0;    // where a looping voice wraps; 0 = no loop
  uint16_t step = 0;       // bytes per output sample, 8.8 fixed point
  uint16_t end = 0;        // where the current pass through the sample ends
  uint8_t fraction = 0;    // 1/256-byte part of the position
  uint8_t volume = 0;      // mixing factor, taken as signed; 0..63 in normal use
};

struct PlayerState {
  bool initialised = false;
  bool moduleLoaded = false;
  bool timerHooked = false;
  // A tick does nothing while set. The main program clears it after unmasking the timer,
  // so on a host that runs the interrupt on another thread it is read and written
  // through std::atomic_ref (see installTimer and sequencerTick).
  bool halted = true;
  uint8_t deviceIndex = 0;
  uint16_t outputPort = 0;
  uint16_t sampleRate = DEFAULT_SAMPLE_RATE;
  uint16_t timerDivisor = 0;
  uint16_t samplesPerTick = 0;
  uint16_t tickCountdown = 0;
  uint32_t periodStepConstant = 0;
  uint8_t masterVolume = 255;
  uint8_t savedIrqMask = 0;
  dos::InterruptHandler savedTimerVector = nullptr;
  std::array<uint16_t, MAX_SAMPLES> sampleBlocks{};    // index = sample number - 1
  std::array<uint16_t, MAX_PATTERNS> patternBlocks{};  // index = pattern number
  std::array<Voice, VOICE_COUNT> voices{};
};

extern PlayerState playerState;

// Timing values from sampleRate: samplesPerTick, tickCountdown, timerDivisor and
// periodStepConstant. Run by playerSetRate and at the end of every successful load.
void recomputeTiming();
