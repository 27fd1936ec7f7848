// Pictures: a 320x200 PNG becomes 64,000 pixel bytes followed by a 768-byte palette of
// 6-bit DAC values, as the picture viewer puts them into mode 13h.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/pack/article.h"
#include "tools/pack/diagnostics.h"

namespace pack {

struct PictureOptions {
  // Only for true-colour pictures, which are reduced to 256 colours: dither the reduction.
  bool dither = false;
  // Only for indexed pictures: the 768 palette bytes to store instead of the PNG's own colours,
  // as a VGA palette file gives them (6-bit values, stored as they are even above 63).
  std::optional<std::vector<uint8_t>> palette = {};
  // fit = "stretch": a picture of any other size is resized to 320x200 first, so that it
  // fills the 4:3 screen as a 4:3 picture does (mode 13h's pixels are 1.2 times as tall as
  // they are wide), and then reduced to 256 colours as a true-colour picture is.
  bool stretch = false;
};

// An indexed PNG keeps its own palette and pixel indices; any other PNG is reduced to the
// 256 colours that suit it best (libimagequant). Transparency is laid over black. A palette in
// the options replaces an indexed PNG's colours; with a true-colour PNG it is refused.
Article convertPicture(std::span<const uint8_t> bytes, const std::string& name, const PictureOptions& options,
                       Diagnostics& diagnostics);

// A PNG of any size resized to 320x200, as 8-bit RGBA seen against black, as a picture to
// stretch is before its colours are reduced: read a row at a time where it can be (not when
// it is interlaced), so that it takes the memory of a few of its rows, or whole, as every PNG
// can be, when `rowAtATime` is false. The two give the same pixels. At most 4096x4096 pixels.
std::vector<uint8_t> stretchedPixels(std::span<const uint8_t> png, const std::string& name, bool rowAtATime = true);

// An 8-bit colour component as the nearest 6-bit DAC value.
inline uint8_t dacValue(uint8_t component) { return static_cast<uint8_t>((component * 63 + 127) / 255); }
// The 8-bit component that dacValue() takes back to this 6-bit value (0 to 63).
inline uint8_t componentOf(uint8_t dac) { return static_cast<uint8_t>((dac * 255 + 31) / 63); }

}  // namespace pack
