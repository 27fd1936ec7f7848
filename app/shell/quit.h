// The one orderly way out of the magazine, and what the machine's switching-off keeps.
#pragma once
#include <cstdint>

constexpr int16_t QUIT_FROM_TEXT = 0;
constexpr int16_t QUIT_FROM_PICTURE = 1;

// Stops the music, plays the closing effect of the screen being left, shows the credits,
// writes ZEPHY.CFG when a choice changed and exits with code 0.
[[noreturn]] void quitProgram(int16_t mode);

// Closing the desktop window ends the run as a quit would, as far as the reader's choices
// go: what changed is kept. Installed at start-up.
void keepSettingsAtClose();
