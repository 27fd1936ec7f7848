#include "host/desktop/sdl_keys.h"

#include "host/common/pc_keys.h"

namespace desktop {

// SDL's scancodes are the USB HID keyboard usages, by which the PC's key table names places.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_ESCAPE == 41 && SDL_SCANCODE_F1 == 58 && SDL_SCANCODE_UP == 82 &&
              SDL_SCANCODE_KP_PERIOD == 99);

std::optional<pc::Keystroke> keystrokeFor(const SDL_Keysym& key) {
  const host::PcKey* pcKey = host::pcKeyByUsage(static_cast<uint16_t>(key.scancode));
  if (pcKey == nullptr) return std::nullopt;
  return host::keystrokeOf(*pcKey, {(key.mod & KMOD_SHIFT) != 0, (key.mod & KMOD_CAPS) != 0, (key.mod & KMOD_NUM) != 0});
}

}  // namespace desktop
