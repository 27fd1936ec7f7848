// Reading a four-channel song into DOS memory blocks: the header stays in the player's
// ModuleHeader for the sequencer, each pattern and each sample gets a block of its own.
#pragma once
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

constexpr uint16_t TAG_OFFSET = 1080;
constexpr uint16_t PATTERN_SIZE = 1024;
constexpr uint16_t PATTERN_PARAGRAPHS = 65;  // 1,040 bytes: a pattern and a little room
constexpr uint16_t MAX_SAMPLE_WORDS = 32'767;  // one sample must fit one 64 KB block

// The load behind playerLoadModule.
uint16_t loadModule(const char* fileName);
