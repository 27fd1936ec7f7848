#include "player/timing.h"

#include "player/mixer.h"
#include "player/player_state.h"

void recomputeTiming() {
  // A new countdown: what was mixed ahead was mixed up to the old one's tick.
  settleMixer();
  PlayerState& p = player.state;
  p.samplesPerTick = p.sampleRate / TICK_RATE;
  p.tickCountdown = p.samplesPerTick;
  p.timerDivisor = static_cast<uint16_t>(PIT_CLOCK / p.sampleRate);
  p.periodStepConstant = uint32_t{p.timerDivisor} * STEP_SCALE;
}
