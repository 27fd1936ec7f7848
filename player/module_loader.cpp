#include "player/module_loader.h"

#include <algorithm>
#include <cstring>

#include "platform/dos.h"
#include "platform/pc.h"
#include "player/mixer.h"
#include "player/module_header.h"
#include "player/player_state.h"
#include "player/timing.h"
#include "player/unload.h"

namespace {

// The file keeps the words high byte first; the sequencer reads them in the machine's order.
void convertWord(uint16_t at) {
  ModuleHeader& h = player.header;
  uint16_t value = static_cast<uint16_t>(h[at] << 8 | h[at + 1]);
  std::memcpy(&h[at], &value, 2);
}

// Only the first two characters are compared: M.K. and FLT4, and anything that starts
// like them, are the 31-sample layout; every other tag (M!K!, 4CHN ...) is the older one.
LoadResult detectFormat(int16_t handle) {
  player.layout = LAYOUT_15_SAMPLES;
  uint8_t tag[4] = {};
  if (dos::seekFile(handle, TAG_OFFSET, dos::FROM_START) < 0) return LOAD_HEADER_FAILED;
  if (dos::readFile(handle, tag, sizeof tag) < 0) return LOAD_HEADER_FAILED;
  if ((tag[0] == 'M' && tag[1] == '.') || (tag[0] == 'F' && tag[1] == 'L'))
    player.layout = LAYOUT_31_SAMPLES;
  dos::seekFile(handle, 0, dos::FROM_START);
  return LOAD_OK;
}

// Every one of the 128 entries counts, also those beyond the song's length, because the
// patterns lie in the file up to the highest one named anywhere.
int countPatterns() {
  int highest = 0;
  for (int position = 0; position < ORDER_TABLE_LENGTH; ++position)
    highest = std::max<int>(highest, orderEntry(static_cast<uint8_t>(position)));
  return highest + 1;
}

LoadResult loadPatterns(int16_t handle) {
  player.state.patternBlocks.fill(0);
  int patternCount = countPatterns();
  // A pattern number of 64 or more has no slot: such a song is refused before anything
  // is taken, so no later table look-up can reach beyond patternBlocks.
  if (patternCount > MAX_PATTERNS) return LOAD_PATTERN_MEMORY;
  for (int pattern = 0; pattern < patternCount; ++pattern) {
    uint16_t segment = dos::allocateMemory(PATTERN_PARAGRAPHS);
    if (segment == 0) return LOAD_PATTERN_MEMORY;
    player.state.patternBlocks[pattern] = segment;
  }
  for (int pattern = 0; pattern < patternCount; ++pattern) {
    uint8_t* block = pc::blockMemory(player.state.patternBlocks[pattern]);
    if (dos::readFile(handle, block, PATTERN_SIZE) < 0) return LOAD_PATTERN_READ;
  }
  return LOAD_OK;
}

LoadResult loadSamples(int16_t handle) {
  player.state.sampleBlocks.fill(0);
  for (int sample = 1; sample <= player.layout.sampleCount; ++sample) {
    uint16_t at = sampleHeaderOffset(sample);
    convertWord(at + 26);  // loopStartWords
    convertWord(at + 28);  // loopLengthWords
    convertWord(at + 22);  // lengthWords
    uint16_t words = sampleHeader(sample).lengthWords;
    if (words == 0) continue;
    if (words > MAX_SAMPLE_WORDS) return LOAD_SAMPLE_TOO_LONG;
    // The smallest multiple of 32 bytes above the sample: 2 to 32 bytes to spare.
    uint16_t paragraphs = static_cast<uint16_t>(2 * (words / 16 + 1));
    uint16_t segment = dos::allocateMemory(paragraphs);
    if (segment == 0) return LOAD_SAMPLE_MEMORY;
    player.state.sampleBlocks[sample - 1] = segment;
    uint16_t bytes = static_cast<uint16_t>(2 * words);
    if (dos::readFile(handle, pc::blockMemory(segment), bytes) < 0) return LOAD_SAMPLE_READ;
  }
  return LOAD_OK;
}

// The song stands at its start and plays nothing of an earlier one; what the channels
// remember of effects carries over, as the first rows overwrite it anyway.
void resetPlayback() {
  player.sequencer.rowOffset = 0;
  player.sequencer.songPosition = 0;
  player.sequencer.tick = 0;
  settleMixer();
  player.state.voices = {};
  for (Channel& channel : player.channels) channel.sampleSegment = 0;
  recomputeTiming();
  for (Channel& channel : player.channels) channel.masterVolume = player.state.masterVolume;
  player.state.moduleLoaded = true;
}

}  // namespace

uint16_t loadModule(const char* fileName) {
  int16_t handle = dos::openFile(fileName, dos::READ_ONLY);
  if (handle < 0) return LOAD_OPEN_FAILED;
  player.state.moduleLoaded = false;
  player.state.halted = true;
  player.sequencer.speed = 6;

  LoadResult result = detectFormat(handle);
  if (result == LOAD_OK &&
      dos::readFile(handle, player.header.data(), player.layout.headerSize) < 0)
    result = LOAD_HEADER_FAILED;
  if (result != LOAD_OK) {
    dos::closeFile(handle);
    return result;
  }

  result = loadPatterns(handle);
  if (result == LOAD_OK) result = loadSamples(handle);
  if (result != LOAD_OK) {
    unloadModule();
    dos::closeFile(handle);
    return result;
  }
  if (dos::closeFile(handle) != 0) {
    unloadModule();
    return LOAD_CLOSE_FAILED;
  }
  resetPlayback();
  return LOAD_OK;
}
