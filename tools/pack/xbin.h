// XBin (.xb): a header, an optional palette and font, and the cells, run-length compressed
// or not. The magazine shows every article in its own font and colours, so a palette or
// font in the file is left out, with a warning.
#pragma once
#include <span>
#include <string>

#include "tools/pack/article.h"
#include "tools/pack/diagnostics.h"

namespace pack {

Article convertXBin(std::span<const uint8_t> bytes, const std::string& name, Diagnostics& diagnostics);

}  // namespace pack
