// The clock of the music: every tick advances the effects, every `speed` ticks a row of
// the current pattern is read and its notes start. Runs only inside timerInterrupt.
#pragma once
#include <array>
#include <cstdint>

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

extern SequencerState sequencer;
extern std::array<Channel, 4> channels;

void sequencerTick();

// Told of every row the sequencer reads (not of the repeats of a row held by EEy), after
// its cells were played, so `speed` is the one the row lasts for. Runs inside the timer
// interrupt: it must be quick and must not call the player. For zephy-mod --rows and tests.
using RowObserver = void (*)(uint8_t position, uint8_t pattern, uint8_t row, uint8_t speed);
extern RowObserver rowObserver;

// Shared with the tests: where a period lies in a row of PERIOD_TABLE.
uint8_t findPeriodIndex(uint8_t finetuneRow, uint16_t period);
