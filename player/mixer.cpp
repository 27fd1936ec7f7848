#include "player/mixer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/dos.h"
#include "platform/pc.h"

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
const uint8_t* memoryOf(Voice& v, uint32_t blockGeneration) {
  if (v.segment == v.memorySegment && v.memoryGeneration == blockGeneration) return v.memory;
  const uint8_t* block = pc::blockMemory(v.segment);
  v.memory = block != nullptr ? block : SILENCE;
  v.memorySegment = v.segment;
  v.memoryGeneration = blockGeneration;
  return v.memory;
}

// A voice's share of a sample: the high byte of the product of the signed byte and the
// signed volume, floor(s x volume / 256), for every volume and byte, so that mixing looks
// it up rather than multiplying.
constexpr auto SHARES = [] {
  std::array<std::array<int8_t, 256>, 256> shares{};
  for (int volume = 0; volume < 256; ++volume)
    for (int byte = 0; byte < 256; ++byte)
      shares[volume][byte] = static_cast<int8_t>((static_cast<int8_t>(byte) * static_cast<int8_t>(volume)) >> 8);
  return shares;
}();

// One sample of one voice, as the mixer takes it: a voice with no segment adds nothing; at
// or past the end of its pass a looping voice goes back to its loop (the fraction kept)
// and plays on, a one-shot stays where it stopped and adds nothing; otherwise the step is
// added and the byte at the new position, times the volume, is its share. Every block has
// 64 KiB and some spare behind its segment, so any 16-bit position, also one a step past a
// sample's end, lies inside memory the player owns.
//
// A voice that plays goes on for a run of samples with no end of pass between: every
// sample after the first of a run finds its position below the end. The run is counted
// from the word: the first step that reaches end x 65536 ends it (a step past 0FFFFh wraps
// the position, and the test at the run's end sees the wrapped one, as each sample would).
// The volume in the word's low byte never carries, so the word reaches end x 65536 just
// when the position reaches the end.
//
// A voice that plays, as a stretch of samples steps it.
struct Lane {
  const uint8_t* memory;
  const int8_t* shares;  // the voice's volume's row of SHARES
  uint32_t word;
  uint32_t increment;  // step x 256
};

constexpr uint32_t NO_END = 0xFFFF'FFFF;

// Samples from here to the end of the run: the first sample always plays.
uint32_t runLength(uint32_t word, uint16_t end, uint32_t increment) {
  uint64_t limit = uint64_t{end} << 16;
  if (word >= limit) return 1;
  if (increment == 0) return NO_END;
  return static_cast<uint32_t>((limit - word + increment - 1) / increment);
}

// The lanes' words side by side, so that one vector addition steps them all (where the
// target has vectors; elsewhere the compiler adds them one by one), and each position is
// the upper half of its word.
typedef uint32_t Words __attribute__((vector_size(16)));
typedef uint16_t Halves __attribute__((vector_size(16)));

// count samples of the lanes, all of which play for all of them: each sample the 8-bit sum
// of the lanes' shares with the top bit inverted. Only the low byte of the sum counts, so
// the shares are added as ints and the byte taken at the end.
template <int LANES>
void mixLanes(Lane* lanes, uint8_t* out, uint32_t count) {
  const uint8_t* memory[LANES];
  const int8_t* shares[LANES];
  Words word = {}, increment = {};
  for (int k = 0; k < LANES; ++k) {
    memory[k] = lanes[k].memory;
    shares[k] = lanes[k].shares;
    word[k] = lanes[k].word;
    increment[k] = lanes[k].increment;
  }
#pragma GCC unroll 2
  for (uint32_t i = 0; i < count; ++i) {
    word += increment;
    const Halves position = __builtin_bit_cast(Halves, word);  // std::bit_cast, where the browser build has none
    int sum = 0x80;
#pragma GCC unroll 4
    for (int k = 0; k < LANES; ++k) sum += shares[k][memory[k][position[2 * k + 1]]];
    out[i] = static_cast<uint8_t>(sum);
  }
  for (int k = 0; k < LANES; ++k) lanes[k].word = word[k];
}

void mixLanes(Lane* lanes, int count, uint8_t* out, uint32_t samples) {
  switch (count) {
    case 0: std::memset(out, 0x80, samples); break;
    case 1: mixLanes<1>(lanes, out, samples); break;
    case 2: mixLanes<2>(lanes, out, samples); break;
    case 3: mixLanes<3>(lanes, out, samples); break;
    default: mixLanes<4>(lanes, out, samples); break;
  }
}

// Mixes `count` samples into `out` and leaves the voices as that many single samples
// would: in stretches over which no voice reaches the end of its pass, all the voices that
// play in a stretch mixed together.
void mixVoices(std::array<Voice, VOICE_COUNT>& voices, uint8_t* out, uint32_t count, uint32_t blockGeneration) {
  uint32_t done = 0;
  while (done < count) {
    Lane lanes[VOICE_COUNT];
    Voice* playing[VOICE_COUNT];
    int lanesUsed = 0;
    uint32_t stretch = count - done;
    for (Voice& v : voices) {
      if (v.segment == 0) continue;
      uint32_t word = wordOf(v);
      if (static_cast<uint16_t>(word >> 16) >= v.end) {
        if (v.loopEnd == 0) continue;  // a one-shot that has ended
        v.position = v.loopStart;
        v.end = v.loopEnd;
        word = wordOf(v);
      }
      uint32_t increment = uint32_t{v.step} << 8;
      stretch = std::min(stretch, runLength(word, v.end, increment));
      lanes[lanesUsed] = {memoryOf(v, blockGeneration), SHARES[word & 0xFF].data(), word, increment};
      playing[lanesUsed++] = &v;
    }
    mixLanes(lanes, lanesUsed, out + done, stretch);
    for (int k = 0; k < lanesUsed; ++k) setWord(*playing[k], lanes[k].word);
    done += stretch;
  }
}

// The voices as the samples already sent left them; nothing waits any more.
void settle(MixAhead& a) {
  if (a.count == 0) return;
  if (a.next >= a.count) {
    player.state.voices = a.voices;
  } else {
    uint8_t unused[MIX_AHEAD];
    mixVoices(player.state.voices, unused, static_cast<uint32_t>(a.next), pc::blockGeneration());
  }
  a.next = a.count = 0;
}

}  // namespace

uint8_t mixSample() {
  settleMixer();
  uint8_t sample;
  mixVoices(player.state.voices, &sample, 1, pc::blockGeneration());
  return sample;
}

size_t mixAhead() {
  MixAhead& a = player.state.ahead;
  settle(a);
  // The interrupts up to and including the one that runs the tick (0: 65,536).
  uint16_t samplesToTick = player.state.tickCountdown;
  uint32_t count = samplesToTick == 0 ? 0x10000 : samplesToTick;
  count = std::min(count, MIX_AHEAD);
  a.voices = player.state.voices;
  mixVoices(a.voices, a.samples.data(), count, pc::blockGeneration());
  a.count = count;
  return 0;
}

void settleMixerForTick() { settle(player.state.ahead); }

void settleMixer() {
  MixAhead& a = player.state.ahead;
  if (a.count == 0) return;  // nothing was mixed ahead (nor, maybe, is a machine attached)
  // cli: where another thread runs the interrupt, it cannot take a sample meanwhile.
  pc::disable();
  settle(a);
  pc::enable();
}
