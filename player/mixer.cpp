#include "player/mixer.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/pc.h"
#include "player/player_state.h"

namespace {

// The voice's volume, fraction and position as one word, volume in the low byte, fraction
// above it and the position in the top 16 bits (little-endian, as on the PC). Adding
// step x 256 to it is the 16.8 fixed-point step: the fraction's carry goes into the
// position, the position wraps at 64 KiB, and the volume byte is left as it was.
constexpr size_t WORD = offsetof(Voice, volume);
static_assert(offsetof(Voice, fraction) == WORD + 1 && offsetof(Voice, position) == WORD + 2 && WORD % 4 == 0);
static_assert(std::endian::native == std::endian::little);

uint32_t wordOf(const Voice& v) {
  uint32_t w;
  std::memcpy(&w, reinterpret_cast<const unsigned char*>(&v) + WORD, sizeof w);
  return w;
}
void setWord(Voice& v, uint32_t w) { std::memcpy(reinterpret_cast<unsigned char*>(&v) + WORD, &w, sizeof w); }

// What a segment that is no block plays: 64 KiB of silence, so that any 16-bit position
// reads a zero and the sample's path needs no test for a missing block.
const uint8_t SILENCE[0x10000] = {};

// The memory behind the voice's segment, looked up again only when the segment changed or
// the system's blocks did (a block freed behind the voice's back then reads as none).
// Out of line: it is rare, and the sample's own path then needs no stack frame.
[[gnu::noinline]] const uint8_t* lookUpMemory(Voice& v, uint32_t blockGeneration) {
  const uint8_t* block = pc::blockMemory(v.segment);
  v.memory = block != nullptr ? block : SILENCE;
  v.memorySegment = v.segment;
  v.memoryGeneration = blockGeneration;
  return v.memory;
}

// The end of a pass: a looping voice goes back to its loop (the fraction kept), a one-shot
// stays where it stopped. False for the one-shot.
[[gnu::noinline]] bool wrap(Voice& v) {
  if (v.loopEnd == 0) return false;
  v.position = v.loopStart;
  v.end = v.loopEnd;
  return true;
}

// One voice's share of the sample, or 0 when it is silent or its pass has ended. Every
// field is read before the first store: a store to a byte may alias anything, and the
// compiler would read the voice again after each.
inline int advanceVoice(Voice& v, uint32_t blockGeneration) {
  const uint16_t segment = v.segment;
  if (segment == 0) return 0;
  uint32_t word = wordOf(v);
  if (static_cast<uint16_t>(word >> 16) >= v.end) [[unlikely]] {
    if (!wrap(v)) return 0;
    word = wordOf(v);
  }
  const uint8_t* block = v.memory;
  const bool current = segment == v.memorySegment && v.memoryGeneration == blockGeneration;
  word += uint32_t{v.step} << 8;
  setWord(v, word);
  // Every block has 64 KiB and some spare behind its segment, so any 16-bit position,
  // also one a step past a sample's end, lies inside memory the player owns. A segment
  // that is no block (any more) plays silence.
  if (!current) [[unlikely]]
    block = lookUpMemory(v, blockGeneration);
  // The high byte of the product: floor(s x volume / 256). Only its low byte counts in
  // the sum.
  return (static_cast<int8_t>(block[word >> 16]) * static_cast<int8_t>(word & 0xFF)) >> 8;
}

}  // namespace

uint8_t mixSample() {
  uint32_t blockGeneration = pc::blockGeneration();
  auto& voices = player.state.voices;
  // An 8-bit sum: adding the four shares as ints and keeping the low byte at the end
  // gives the same byte as wrapping after each.
  static_assert(VOICE_COUNT == 4);
  int sum = advanceVoice(voices[0], blockGeneration) + advanceVoice(voices[1], blockGeneration) +
            advanceVoice(voices[2], blockGeneration) + advanceVoice(voices[3], blockGeneration);
  return static_cast<uint8_t>(sum ^ 0x80);
}
