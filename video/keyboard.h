// Keyboard input by scan code, through the keyboard BIOS. Every key of the magazine is
// read here; the codes it acts on are in keys.h.
#pragma once
#include <cstdint>

#include "video/keys.h"

// Waits for a keystroke, takes it from the buffer and gives its scan code.
int16_t readKey();
// 1 when a keystroke waits in the buffer (it stays there), 0 when none does.
int16_t keyPending();
