// The page's keyboard events to what a PC keyboard gives the BIOS, from the PC's key table
// the window uses too (host/common/pc_keys.h).
#pragma once
#include <optional>
#include <string_view>

#include "host/common/pc_keys.h"
#include "platform/keyboard.h"

namespace web {

// `code` is the event's KeyboardEvent.code, the key's place on the keyboard whatever the
// layout ("KeyA", "ArrowUp", "Numpad8"). nullopt for keys the PC keyboard has no
// counterpart for (and for lone modifiers).
std::optional<pc::Keystroke> keystrokeForCode(std::string_view code, host::KeyLocks locks);

}  // namespace web
