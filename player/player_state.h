// The player's global state, all of it in one object: what the five operations set up,
// what the loader reads in, what the sequencer remembers and what the timer interrupt
// mixes. One instance, `player`; resetPlayer() puts it back as it is when the program
// starts, for every fresh run (zephy-mod, the tests).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/dos.h"
#include "player/module_header.h"
#include "player/output_devices.h"

constexpr uint32_t PIT_CLOCK = 1'193'180;        // input clock of the interval timer, Hz
constexpr uint16_t DEFAULT_SAMPLE_RATE = 15'909;  // sampleRate until playerSetRate
constexpr uint16_t TICK_RATE = 50;                // sequencer ticks per second of output
constexpr uint32_t STEP_SCALE = 768;              // 3 x 256: periodStepConstant per divisor
constexpr uint16_t BEEP_DIVISOR = 0x0533;         // channel 2's count when playback stops
constexpr uint16_t MINIMUM_SAMPLE_RATE = 19;      // below this the divisor needs 17 bits

// A plain flag of the state that the timer interrupt reads, reached atomically (sequentially
// consistent) so that a host may run the interrupt on a thread of its own. The flag stays a
// plain bool, so that the state is still reset by assignment (std::atomic_ref would say the
// same where the standard library has it; GCC 12's does not for every target we build).
inline bool loadShared(const bool& flag) { return __atomic_load_n(&flag, __ATOMIC_SEQ_CST); }
inline void storeShared(bool& flag, bool value) { __atomic_store_n(&flag, value, __ATOMIC_SEQ_CST); }

constexpr int MAX_SAMPLES = 31;
constexpr int MAX_PATTERNS = 64;
constexpr int VOICE_COUNT = 4;
constexpr int CHANNEL_COUNT = 4;  // channel n drives voice n

// What the mixer plays on one channel. The sequencer writes it, the mixer advances it.
struct Voice {
  uint16_t segment = 0;    // memory block of the sample; 0 = silent
  uint16_t loopStart = 0;  // where a looping voice starts again
  uint16_t loopEnd = 0;    // where a looping voice wraps; 0 = no loop
  uint16_t step = 0;       // bytes per output sample, 8.8 fixed point
  uint16_t end = 0;        // where the current pass through the sample ends
  uint16_t memorySegment = 0;  // see memory below
  // These three make one aligned 32-bit word, in this order, so that the mixer advances
  // the position with one addition of step x 256 to it: the fraction's carry goes into the
  // position, and the position wraps at 64 KiB (see mixer.cpp).
  uint8_t volume = 0;      // mixing factor, taken as signed; 0..63 in normal use
  uint8_t fraction = 0;    // 1/256-byte part of the position
  uint16_t position = 0;   // byte offset of the current sample byte

  // The mixer's own note of the memory behind `segment`, so that it need not look the
  // block up for every sample: good while the segment is `memorySegment` and no block was
  // allocated or freed since `memoryGeneration` (pc::blockGeneration). Only the mixer
  // writes them; a voice set up afresh, with them zero, is looked up again.
  const uint8_t* memory = nullptr;
  uint32_t memoryGeneration = 0;
};

// What the mixer has mixed ahead for the timer interrupt: the samples up to the sequencer's
// next tick, as a player on the PC fills a buffer, so that the four voices are walked in
// long runs rather than once for every interrupt. The interrupt still sends each sample at
// its own time. While count is not 0 the voices stay as they were at the first of these
// samples, and `voices` holds them as they are after the last; at the tick, or wherever
// the voices must be true, they are settled: given the state that the samples sent so far
// left them in (see settleMixer).
constexpr uint32_t MIX_AHEAD = 1024;

struct MixAhead {
  std::array<uint8_t, MIX_AHEAD> samples{};
  size_t next = 0;  // samples[next..count) wait to be sent
  size_t count = 0;
  std::array<Voice, VOICE_COUNT> voices{};
};

struct PlayerState {
  bool initialised = false;
  bool moduleLoaded = false;
  bool timerHooked = false;
  // A tick does nothing while set. The main program clears it after unmasking the timer,
  // so on a host that runs the interrupt on another thread it is read and written
  // through loadShared and storeShared (see installTimer and sequencerTick).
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
  MixAhead ahead;
};

// Where the song stands and what the next row needs.
struct SequencerState {
  uint8_t speed = 6;             // ticks per row
  uint8_t tick = 0;              // tick within the row
  uint16_t rowOffset = 0;        // row x 16 within the pattern
  uint8_t songPosition = 0;      // index into the order table
  uint8_t patternDelay = 0;      // rows still to be held by EEy
  uint8_t patternDelayPending = 0;
  bool loopJumpPending = false;  // E6y asked to go back within the pattern
  uint8_t breakRow = 0;          // where the next pattern, or the loop, begins
  bool positionJumpPending = false;
  uint8_t fineSlideMask = 0xFF;  // 0x0F for the one fine slide that follows
};

// What the sequencer remembers of one channel from row to row.
struct Channel {
  uint16_t note = 0;       // bytes 0 and 1 of the last cell
  uint8_t command = 0;     // byte 2 of it (sample's low nibble and the effect)
  uint8_t parameter = 0;   // byte 3 of it
  uint16_t sampleSegment = 0;
  uint16_t sampleLength = 0;  // words
  uint16_t loopStartBytes = 0;
  uint16_t loopEndBytes = 0;  // 0 = no loop
  uint16_t period = 0;
  uint8_t finetune = 0;       // row of PERIOD_TABLE
  uint8_t volume = 0;         // 0..64
  uint8_t portaDirection = 0; // 0: the period rises to the target; 1: it falls
  uint8_t portaSpeed = 0;
  uint16_t portaTarget = 0;   // 0 = none
  uint8_t vibratoCommand = 0;
  uint8_t vibratoPosition = 0;
  uint8_t tremoloCommand = 0;
  uint8_t tremoloPosition = 0;
  uint8_t waveControl = 0;    // low nibble vibrato, high nibble tremolo
  uint8_t glissando = 0;
  uint8_t sampleOffset = 0;
  uint8_t loopRow = 0;
  uint8_t loopCount = 0;
  uint8_t masterVolume = 0;
};

// Told of every row the sequencer reads (not of the repeats of a row held by EEy), after
// its cells were played, so `speed` is the one the row lasts for. Runs inside the timer
// interrupt: it must be quick and must not call the player. For zephy-mod --rows and tests.
using RowObserver = void (*)(uint8_t position, uint8_t pattern, uint8_t row, uint8_t speed);

struct Player {
  PlayerState state;
  SequencerState sequencer;
  std::array<Channel, CHANNEL_COUNT> channels{};
  ModuleHeader header{};
  ModuleLayout layout;
  // The output devices; detection fills in their ports.
  std::array<OutputDevice, DEVICE_COUNT> devices = DEVICE_TABLE;
  RowObserver rowObserver = nullptr;
};

extern Player player;

// The player as it is when the program starts, before playerInit.
void resetPlayer();
