// The song's header as it stays in memory while the song plays: the sample headers, the
// song's length and its order table, read by the sequencer.
#pragma once
#include <array>
#include <cstdint>

constexpr uint16_t MODULE_HEADER_SIZE = 1084;
constexpr int ORDER_TABLE_LENGTH = 128;
constexpr uint16_t SAMPLE_HEADER_SIZE = 30;
constexpr uint16_t FIRST_SAMPLE_HEADER = 20;

// The first headerSize bytes of the file; the loader turns the 16-bit fields of the sample
// headers into the machine's byte order in place. Bytes beyond a shorter header keep what
// an earlier load left.
using ModuleHeader = std::array<uint8_t, MODULE_HEADER_SIZE>;

struct ModuleLayout {
  uint8_t sampleCount = 15;
  uint16_t headerSize = 600;
  uint16_t orderTableOffset = 472;
};

constexpr ModuleLayout LAYOUT_15_SAMPLES = {15, 600, 472};
constexpr ModuleLayout LAYOUT_31_SAMPLES = {31, 1084, 952};

// One sample's header as the sequencer reads it, after the loader's conversion.
struct SampleHeader {
  uint16_t lengthWords;
  uint8_t finetune;
  uint8_t defaultVolume;
  uint16_t loopStartWords;
  uint16_t loopLengthWords;
};

// Where sample n's header (1..31) begins in ModuleHeader.
constexpr uint16_t sampleHeaderOffset(int sampleNumber) {
  return static_cast<uint16_t>(FIRST_SAMPLE_HEADER + SAMPLE_HEADER_SIZE * (sampleNumber - 1));
}

SampleHeader sampleHeader(int sampleNumber);  // 1..sampleCount
uint8_t songLength();
uint8_t orderEntry(uint8_t position);  // position 0..127
