// The one way out for what the reader can do nothing about: a numbered message on the
// standard error stream and the program's end.
#pragma once
#include <cstdint>

enum ErrorCode : int16_t {
  ERR_INDEX_OPEN = 0,
  ERR_INDEX_SEEK = 1,
  ERR_INDEX_READ = 2,
  ERR_INDEX_CLOSE = 3,
  ERR_INDEX_INVALID = 4,
  ERR_SECTION_ALLOC = 5,
  ERR_DATA_OPEN = 6,
  ERR_DATA_SEEK = 7,
  ERR_DATA_READ = 8,
  ERR_DATA_CLOSE = 9,
  ERR_ARTICLE_ALLOC = 10,
  ERR_SECTION_INVALID = 11,
};
constexpr int16_t ERROR_COUNT = 12;

extern const char* const ERROR_MESSAGES[ERROR_COUNT];

// The exit code of each error: its own number, except that a missing issue must not
// look like a normal quit (code 0), so ERR_INDEX_OPEN ends with 12.
uint8_t errorExitCode(int16_t code);

[[noreturn]] void fatalError(int16_t code);
