// XBin (.xb): a header, an optional palette and font, and the cells, run-length compressed
// or not. Whoever shows the art uses its own font and colours, so a palette or font in the
// file is left out, with a warning.
#pragma once
#include <span>
#include <string>

#include "tools/textart/cell_image.h"
#include "tools/textart/diagnostics.h"

namespace textart {

// The image is as wide and as high as the header says. A file that ends early is refused,
// naming the offset where it ends and what it ends inside.
CellImage readXBin(std::span<const uint8_t> bytes, const std::string& name, const ArtLimits& limits,
                   Diagnostics& diagnostics);

// The most bytes an XBin of `columns` x `rows` cells can take: header, palette, a font of 512
// characters of 32 lines, and an image in which every cell is a run of its own (3 bytes).
constexpr size_t xbinMaximumSize(int columns, int rows) {
  return 11 + 48 + 512 * 32 + static_cast<size_t>(columns) * rows * 3;
}

}  // namespace textart
