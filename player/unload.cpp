/*
 * Stops the handler first, then frees both tables; each freed entry becomes 0, so a call after a
 * refusal skips those and retries the refused block.
 */
#include "player/unload.h"

#include <span>

#include "platform/dos.h"
#include "player/player_state.h"
#include "player/timer_hook.h"

namespace {

bool freeBlocks(std::span<uint16_t> blocks) {
  for (uint16_t& block : blocks) {
    if (block == 0) continue;
    if (!dos::freeMemory(block)) return false;
    block = 0;
  }
  return true;
}

}  // namespace

bool unloadModule() {
  PlayerState& p = player.state;
  if (p.timerHooked) removeTimer();
  p.moduleLoaded = false;
  return freeBlocks(p.sampleBlocks) && freeBlocks(p.patternBlocks);
}
