// The page's keyboard events to what a PC keyboard gives the BIOS: the set-1 scan code and
// the character, as the window's keys give them (host/desktop/sdl_keys.h).
#pragma once
#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace web {

struct KeyModifiers {
  bool shift = false;
  bool capsLock = false;
  bool numLock = false;  // for the keypad's digits only: their scan codes never change
};

// `code` is the event's KeyboardEvent.code, the key's place on the keyboard whatever the
// layout ("KeyA", "ArrowUp", "Numpad8"). nullopt for keys the PC keyboard has no
// counterpart for (and for lone modifiers).
std::optional<pc::Keystroke> keystrokeForCode(std::string_view code, KeyModifiers modifiers);

}  // namespace web
