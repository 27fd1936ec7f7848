// Host keys to what a PC keyboard gives the BIOS: the set-1 scan code and the character.
#pragma once
#include <SDL.h>

#include <optional>

#include "platform/keyboard.h"

namespace desktop {

// nullopt for keys the PC keyboard has no counterpart for (and for lone modifiers).
std::optional<pc::Keystroke> keystrokeFor(const SDL_Keysym& key);

}  // namespace desktop
