// The clock of the music: every tick advances the effects, every `speed` ticks a row of
// the current pattern is read and its notes start. Runs only inside timerInterrupt; its
// state is the player's (Player::sequencer and Player::channels).
#pragma once
#include <cstdint>

void sequencerTick();

// Shared with the tests: where a period lies in a row of PERIOD_TABLE.
uint8_t findPeriodIndex(uint8_t finetuneRow, uint16_t period);
