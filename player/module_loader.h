// Reading a four-channel song into DOS memory blocks: the header stays in ModuleHeader for
// the sequencer, each pattern and each sample gets a block of its own.
#pragma once
#include <array>
#include <cstdint>

enum LoadResult : uint16_t {
  LOAD_OK = 0,
  LOAD_OPEN_FAILED = 1,
  LOAD_HEADER_FAILED = 2,
  LOAD_PATTERN_MEMORY = 3,  // also: the order table names a pattern beyond the 64 slots
  LOAD_PATTERN_READ = 4,
  LOAD_SAMPLE_MEMORY = 5,
  LOAD_SAMPLE_READ = 6,
  LOAD_CLOSE_FAILED = 7,
  LOAD_SAMPLE_TOO_LONG = 9,
};

constexpr uint16_t MODULE_HEADER_SIZE = 1084;
constexpr uint16_t TAG_OFFSET = 1080;
constexpr uint16_t PATTERN_SIZE = 1024;
constexpr uint16_t PATTERN_PARAGRAPHS = 65;  // 1,040 bytes: a pattern and a little room
constexpr int ORDER_TABLE_LENGTH = 128;
constexpr uint16_t SAMPLE_HEADER_SIZE = 30;
constexpr uint16_t FIRST_SAMPLE_HEADER = 20;
constexpr uint16_t MAX_SAMPLE_WORDS = 32'767;  // one sample must fit one 64 KB block

// The first headerSize bytes of the file; the loader turns the 16-bit fields of the sample
// headers into the machine's byte order in place. Bytes beyond a shorter header keep what
// an earlier load left.
using ModuleHeader = std::array<uint8_t, MODULE_HEADER_SIZE>;
extern ModuleHeader moduleHeader;

struct ModuleLayout {
  uint8_t sampleCount = 15;
  uint16_t headerSize = 600;
  uint16_t orderTableOffset = 472;
};
extern ModuleLayout moduleLayout;

// One sample's header as the sequencer reads it, after the loader's conversion.
struct SampleHeader {
  uint16_t lengthWords;
  uint8_t finetune;
  uint8_t defaultVolume;
  uint16_t loopStartWords;
  uint16_t loopLengthWords;
};
SampleHeader sampleHeader(int sampleNumber);  // 1..sampleCount
uint8_t songLength();
uint8_t orderEntry(uint8_t position);  // position 0..127

// The load behind playerLoadModule.
uint16_t loadModule(const char* fileName);
