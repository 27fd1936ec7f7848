// Binary text (.bin): the cells themselves, a character and an attribute each, 80 columns
// (160 bytes) a row unless a SAUCE record gives another width.
#pragma once
#include <span>
#include <string>

#include "tools/pack/article.h"
#include "tools/pack/diagnostics.h"

namespace pack {

Article convertBinaryText(std::span<const uint8_t> bytes, const std::string& name, Diagnostics& diagnostics);

}  // namespace pack
