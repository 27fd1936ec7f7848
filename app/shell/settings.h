// The reader's three choices, kept between runs in the three-byte file ZEPHY.CFG.
#pragma once
#include <cstdint>

constexpr int16_t INTERFACE_COUNT = 5;
constexpr int16_t SONG_COUNT = 6;

struct Settings {
  int16_t font = 0;
  int16_t fontInFile = 0;       // the byte read from the file, or -1: the file must be written
  int16_t interface = 0;
  int16_t interfaceInFile = 0;
  int16_t song = 0;
  int16_t songInFile = 0;
};

extern Settings settings;

extern const char* const SETTINGS_FILE;
extern const char* const SONG_FILES[SONG_COUNT];  // entry 0 (no music) is null

bool loadSettings();
void saveSettings();
// True when a choice differs from what the file is known to hold.
bool settingsChanged();
