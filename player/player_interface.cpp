// The five operations the rest of the magazine calls, and the timing they derive.
#include "player/player.h"

#include "platform/dos.h"
#include "player/module_loader.h"
#include "player/output_devices.h"
#include "player/player_state.h"
#include "player/timer_hook.h"

PlayerState playerState{};

void recomputeTiming() {
  PlayerState& p = playerState;
  p.samplesPerTick = p.sampleRate / TICK_RATE;
  p.tickCountdown = p.samplesPerTick;
  p.timerDivisor = static_cast<uint16_t>(PIT_CLOCK / p.sampleRate);
  p.periodStepConstant = uint32_t{p.timerDivisor} * STEP_SCALE;
}

void playerInit(uint16_t device) {
  PlayerState& p = playerState;
  p.masterVolume = 255;
  p.sampleRate = DEFAULT_SAMPLE_RATE;
  p.deviceIndex = 0;
  p.initialised = true;
  detectParallelDacs();
  detectSoundBlaster();
  // Only 0..5 name a device; any other value keeps what the detection chose, so that
  // DEVICE_TABLE is never indexed beyond its end.
  if (device != AUTO_DEVICE && device < DEVICE_COUNT) p.deviceIndex = static_cast<uint8_t>(device);
}

void playerSetRate(uint16_t rate) {
  // Below 19 Hz the divisor no longer fits 16 bits (and 0 has none): such a rate is
  // ignored and the earlier one kept.
  if (rate < MINIMUM_SAMPLE_RATE) return;
  playerState.sampleRate = rate;
  recomputeTiming();
}

uint16_t playerLoadModule(const char* fileName) { return loadModule(fileName); }

bool playerStart() {
  PlayerState& p = playerState;
  if (!p.initialised || !p.moduleLoaded) return false;
  if (p.timerHooked) removeTimer();
  p.outputPort = DEVICE_TABLE[p.deviceIndex].port;
  installTimer();
  return true;
}

bool playerStop() {
  PlayerState& p = playerState;
  if (p.timerHooked) removeTimer();
  p.moduleLoaded = false;
  for (uint16_t& block : p.sampleBlocks) {
    if (block == 0) continue;
    if (!dos::freeMemory(block)) return false;
    block = 0;
  }
  for (uint16_t& block : p.patternBlocks) {
    if (block == 0) continue;
    if (!dos::freeMemory(block)) return false;
    block = 0;
  }
  return true;
}
