// The help page, and the two keys that every text screen answers alike: F1 shows the help
// page, F10 quits. Below the pickers and the keys the browsing screens share, which both
// come here for these two.
#pragma once
#include <cstdint>

// Until Esc. F1 here does nothing; F10 quits.
void showHelp();

// F1 shows the help page and F10 quits (and does not return): true when `key` was one of
// them, false for any other key, which is left to the caller.
bool handleHelpOrQuitKey(int16_t key);
