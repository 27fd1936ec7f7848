// The mixer: the four voices advanced and summed into one output sample.
#pragma once
#include <cstdint>

// Advances the four voices and mixes them: 8-bit sum of signed contributions, top bit
// inverted, so 128 is silence.
uint8_t mixSample();

