// PC keyboard keys by name, as the headless host's key scripts name them: the scan code
// (set 1, as the BIOS puts it in the high byte) and the character.
#pragma once
#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace host {

std::optional<pc::Keystroke> keyByName(std::string_view name);

}  // namespace host
