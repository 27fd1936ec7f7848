// The five operations the rest of the magazine calls.
#include "player/player.h"

#include "player/module_loader.h"
#include "player/output_devices.h"
#include "player/player_state.h"
#include "player/timer_hook.h"
#include "player/timing.h"
#include "player/unload.h"

void playerInit(uint16_t device) {
  PlayerState& p = player.state;
  p.masterVolume = 255;
  p.sampleRate = DEFAULT_SAMPLE_RATE;
  p.deviceIndex = 0;
  p.initialised = true;
  detectParallelDacs();
  detectSoundBlaster();
  // Only 0..5 name a device; any other value keeps what the detection chose, so that the
  // device table is never indexed beyond its end.
  if (device != AUTO_DEVICE && device < DEVICE_COUNT) p.deviceIndex = static_cast<uint8_t>(device);
}

void playerSetRate(uint16_t rate) {
  // Below 19 Hz the divisor no longer fits 16 bits (and 0 has none): such a rate is
  // ignored and the earlier one kept.
  if (rate < MINIMUM_SAMPLE_RATE) return;
  player.state.sampleRate = rate;
  recomputeTiming();
}

uint16_t playerLoadModule(const char* fileName) { return loadModule(fileName); }

bool playerStart() {
  PlayerState& p = player.state;
  if (!p.initialised || !p.moduleLoaded) return false;
  if (p.timerHooked) removeTimer();
  p.outputPort = player.devices[p.deviceIndex].port;
  installTimer();
  return true;
}

bool playerStop() { return unloadModule(); }
