/*
 * Holds a far-heap block only while a module loads, then starts the player.
 */
#include "app/shell/music.h"

#include "platform/dos.h"
#include "player/player.h"

void playSong(const char* fileName) {
  void* reserve = pc::farAllocate(MODULE_HEAP_RESERVE);
  playerLoadModule(fileName);
  if (reserve != nullptr) pc::farRelease(reserve);
  playerStart();
}
