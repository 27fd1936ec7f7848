// The program's spine: start-up in a fixed order, the first-run flow and the browse loop.
#pragma once
#include <cstdint>

constexpr uint16_t OUTPUT_SAMPLE_RATE = 8000;

// The program entry: runs start-up and the browse loop; ends through quitProgram or
// fatalError, never by returning.
[[noreturn]] void programEntry();
