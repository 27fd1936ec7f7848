// Pictures: a 320x200 PNG becomes 64,000 pixel bytes followed by a 768-byte palette of
// 6-bit DAC values, as the picture viewer puts them into mode 13h.
#pragma once
#include <span>
#include <string>

#include "tools/pack/article.h"
#include "tools/pack/diagnostics.h"

namespace pack {

struct PictureOptions {
  // Only for true-colour pictures, which are reduced to 256 colours: dither the reduction.
  bool dither = false;
};

// An indexed PNG keeps its own palette and pixel indices; any other PNG is reduced to the
// 256 colours that suit it best (libimagequant). Transparency is laid over black.
Article convertPicture(std::span<const uint8_t> bytes, const std::string& name, const PictureOptions& options,
                       Diagnostics& diagnostics);

// An 8-bit colour component as the nearest 6-bit DAC value.
inline uint8_t dacValue(uint8_t component) { return static_cast<uint8_t>((component * 63 + 127) / 255); }

}  // namespace pack
