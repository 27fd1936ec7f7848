/*
 * Gives the sequencer typed reads of the raw bytes in player.header; the 16-bit fields are right
 * only once the loader has swapped them.
 */
#include "player/module_header.h"

#include <cstring>

#include "player/player_state.h"

namespace {

uint16_t nativeWord(uint16_t at) {
  uint16_t value;
  std::memcpy(&value, &player.header[at], 2);
  return value;
}

}  // namespace

SampleHeader sampleHeader(int sampleNumber) {
  uint16_t at = sampleHeaderOffset(sampleNumber);
  const ModuleHeader& h = player.header;
  return {nativeWord(at + 22), h[at + 24], h[at + 25], nativeWord(at + 26), nativeWord(at + 28)};
}

// The length byte lies two before the order table, at 470 or 950.
uint8_t songLength() { return player.header[player.layout.orderTableOffset - 2]; }

uint8_t orderEntry(uint8_t position) {
  return player.header[player.layout.orderTableOffset + (position & 0x7F)];
}
