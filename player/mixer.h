// The mixer: the four voices advanced and summed into output samples.
#pragma once
#include <cstddef>
#include <cstdint>

#include "player/player_state.h"

// Advances the four voices by one sample and mixes them: 8-bit sum of signed contributions,
// top bit inverted, so 128 is silence. What was mixed ahead is settled first.
uint8_t mixSample();

// The timer interrupt's sample: the next one of those mixed ahead (see MixAhead), mixing
// them when none waits. They are mixed up to the interrupt that
// runs the next sequencer tick (the tick countdown's), so that no sample is mixed ahead of
// a tick that may change the voices.
uint8_t nextSample();

// Gives the voices their state at the last sample sent and drops what was mixed ahead:
// before anything outside the timer interrupt changes the voices or the tick countdown,
// and whenever a DOS block is allocated or freed (the timer hook has the platform call it),
// since the next sample may then read other memory.
void settleMixer();
// The same inside the timer interrupt, before the sequencer's tick, so that the tick sees
// and changes the voices as it would have sample by sample. All that was mixed ahead has
// been sent by then: no mixing ever reaches past a tick.
void settleMixerForTick();

// Out of line: mixes ahead from the voices as they are; the index of the first sample.
[[gnu::noinline]] size_t mixAhead();

inline uint8_t nextSample() {
  MixAhead& a = player.state.ahead;
  size_t next = a.next;
  if (next >= a.count) [[unlikely]] next = mixAhead();
  a.next = next + 1;
  return a.samples[next];
}
