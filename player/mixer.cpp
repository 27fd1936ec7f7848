#include "player/mixer.h"

#include "platform/pc.h"
#include "player/player_state.h"

namespace {

// The memory behind the voice's segment, looked up again only when the segment changed or
// the system's blocks did (a block freed behind the voice's back then reads as none).
// Out of line: it is rare, and the sample's own path then needs no stack frame.
[[gnu::noinline]] const uint8_t* lookUpMemory(Voice& v, uint32_t blockGeneration) {
  v.memory = pc::blockMemory(v.segment);
  v.memorySegment = v.segment;
  v.memoryGeneration = blockGeneration;
  return v.memory;
}

// One voice's share of the sample, or 0 when it is silent or its pass has ended. Every
// field is read before the first store: a store to a byte may alias anything, and the
// compiler would read the voice again after each.
inline int advanceVoice(Voice& v, uint32_t blockGeneration) {
  const uint16_t segment = v.segment;
  if (segment == 0) return 0;
  uint16_t position = v.position;
  const uint16_t end = v.end;
  if (position >= end) {
    const uint16_t loopEnd = v.loopEnd;
    if (loopEnd == 0) return 0;  // a one-shot stays where it stopped
    position = v.loopStart;
    v.end = loopEnd;
  }
  const int volume = static_cast<int8_t>(v.volume);
  const uint8_t* block = v.memory;
  const bool current = segment == v.memorySegment && v.memoryGeneration == blockGeneration;
  // Position and fraction are one 16.8 fixed-point number, the step an 8.8 one: the sum's
  // low byte is the new fraction and the 16 bits above it the new position, the carry out
  // of the fraction included.
  const uint32_t at = ((uint32_t{position} << 8) | v.fraction) + v.step;
  v.fraction = static_cast<uint8_t>(at);
  position = static_cast<uint16_t>(at >> 8);
  v.position = position;
  // Every block has 64 KiB and some spare behind its segment, so any 16-bit position,
  // also one a step past a sample's end, lies inside memory the player owns. A segment
  // that is no block (any more) plays silence.
  if (!current) block = lookUpMemory(v, blockGeneration);
  if (block == nullptr) return 0;
  // The high byte of the product: floor(s x volume / 256). Only its low byte counts in
  // the sum.
  return (static_cast<int8_t>(block[position]) * volume) >> 8;
}

}  // namespace

uint8_t mixSample() {
  uint32_t blockGeneration = pc::blockGeneration();
  auto& voices = player.state.voices;
  // An 8-bit sum: adding the four shares as ints and keeping the low byte at the end
  // gives the same byte as wrapping after each.
  int sum = advanceVoice(voices[0], blockGeneration) + advanceVoice(voices[1], blockGeneration) +
            advanceVoice(voices[2], blockGeneration) + advanceVoice(voices[3], blockGeneration);
  static_assert(VOICE_COUNT == 4);
  return static_cast<uint8_t>(sum ^ 0x80);
}
