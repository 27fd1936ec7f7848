// Binary text (.bin): the cells themselves, a character and an attribute each, row after
// row, with nothing to say how wide a row is but an optional SAUCE record.
#pragma once
#include <span>
#include <string>

#include "tools/textart/cell_image.h"
#include "tools/textart/diagnostics.h"

namespace textart {

// The width is the SAUCE record's, else `width`, else 80 (a SAUCE width other than a given
// `width` is refused). Anything but whole rows is refused.
CellImage readBinaryText(std::span<const uint8_t> bytes, const std::string& name, const ArtLimits& limits,
                         int width = 0);

}  // namespace textart
