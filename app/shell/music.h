// Starting a song the way the magazine always does.
#pragma once
#include <cstdint>

constexpr uint32_t MODULE_HEAP_RESERVE = 128000;

// Loads and starts a song while holding a far-heap reserve, so that the song's memory lies
// beyond it and the reserve stays free for articles afterwards. Start-up and the song
// picker both start songs this way; what a failed load leaves is the player's.
void playSong(const char* fileName);
