/*
 * Finds a browser key code in the shared key table; unlisted codes give nullopt.
 */
#include "host/web/web_keys.h"

#include "host/common/pc_keys.h"

namespace web {

std::optional<pc::Keystroke> keystrokeForCode(std::string_view code, host::KeyLocks locks) {
  const host::PcKey* key = host::pcKeyByCode(code);
  if (key == nullptr) return std::nullopt;
  return host::keystrokeOf(*key, locks);
}

}  // namespace web
