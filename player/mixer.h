// The player's INT 8 handler: one output sample per timer interrupt, and every
// samplesPerTick-th interrupt a sequencer tick.
#pragma once
#include <cstdint>

// Advances the four voices and mixes them: 8-bit sum of signed contributions, top bit
// inverted, so 128 is silence.
uint8_t mixSample();

void timerInterrupt();
