#include "player/mixer.h"

#include "platform/pc.h"
#include "player/player_state.h"

namespace {

// The memory behind the voice's segment, looked up only when the segment changed or the
// system's blocks did (a block freed behind the voice's back then reads as none).
const uint8_t* voiceMemory(Voice& v, uint32_t blockGeneration) {
  if (v.memorySegment != v.segment || v.memoryGeneration != blockGeneration) {
    v.memory = pc::blockMemory(v.segment);
    v.memorySegment = v.segment;
    v.memoryGeneration = blockGeneration;
  }
  return v.memory;
}

// One voice's share of the sample, or 0 when it is silent or its pass has ended.
int8_t advanceVoice(Voice& v, uint32_t blockGeneration) {
  if (v.segment == 0) return 0;
  if (v.position >= v.end) {
    if (v.loopEnd == 0) return 0;  // a one-shot stays where it stopped
    v.position = v.loopStart;
    v.end = v.loopEnd;
  }
  unsigned fraction = v.fraction + (v.step & 0xFF);
  v.fraction = static_cast<uint8_t>(fraction);
  v.position = static_cast<uint16_t>(v.position + (v.step >> 8) + (fraction >> 8));
  // Every block has 64 KiB and some spare behind its segment, so any 16-bit position,
  // also one a step past a sample's end, lies inside memory the player owns. A segment
  // that is no block (any more) plays silence.
  const uint8_t* block = voiceMemory(v, blockGeneration);
  if (block == nullptr) return 0;
  int s = static_cast<int8_t>(block[v.position]);
  int product = s * static_cast<int8_t>(v.volume);
  return static_cast<int8_t>(product >> 8);  // the high byte: floor(s x volume / 256)
}

}  // namespace

uint8_t mixSample() {
  uint32_t blockGeneration = pc::blockGeneration();
  uint8_t sum = 0;
  for (Voice& v : player.state.voices) sum = static_cast<uint8_t>(sum + advanceVoice(v, blockGeneration));
  return sum ^ 0x80;
}
