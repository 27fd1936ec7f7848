// The scan codes that every screen acts on.
#pragma once
#include <cstdint>

enum Key : int16_t {
  KEY_ESC = 1,
  KEY_ENTER = 28,
  KEY_F1 = 59,
  KEY_F2 = 60,
  KEY_F3 = 61,
  KEY_F4 = 62,
  KEY_F10 = 68,
  KEY_HOME = 71,
  KEY_UP = 72,
  KEY_PGUP = 73,
  KEY_LEFT = 75,
  KEY_RIGHT = 77,
  KEY_END = 79,
  KEY_DOWN = 80,
  KEY_PGDN = 81,
};
