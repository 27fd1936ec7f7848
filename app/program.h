// The program's spine: start-up in a fixed order, the first-run flow, the browse loop,
// and the one orderly way out.
#pragma once
#include <cstdint>

constexpr int16_t QUIT_FROM_TEXT = 0;
constexpr int16_t QUIT_FROM_PICTURE = 1;
constexpr uint32_t MODULE_HEAP_RESERVE = 128000;
constexpr uint16_t OUTPUT_SAMPLE_RATE = 8000;

// The program entry: runs start-up and the browse loop; ends through quitProgram or
// fatalError, never by returning.
[[noreturn]] void programEntry();

[[noreturn]] void quitProgram(int16_t mode);

// Loads and starts a song while holding the far-heap reserve, so that the song's memory
// lies beyond it (start-up and the song picker both start songs this way).
void playSong(const char* fileName);
