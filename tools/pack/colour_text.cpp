/*
 * Makes colour articles out of three art formats. The matching textart reader turns the bytes into
 * a CellImage, held to the limits in COLOUR_ARTICLE, and colourArticle copies that image row by
 * row into lines of 80 cells.
 */
#include "tools/pack/colour_text.h"

#include <algorithm>

#include "tools/textart/ansi.h"
#include "tools/textart/binary_text.h"
#include "tools/textart/xbin.h"

namespace pack {

namespace {

// The readers get these limits with the words for their refusals. colourArticle relies on them: it
// neither cuts a row wider than 80 cells nor checks that the height fits the 16-bit line count.
const textart::ArtLimits COLOUR_ARTICLE{ARTICLE_COLUMNS, MAX_ATTR_LINES, "the reader shows 80",
                                        "a colour article holds at most " + std::to_string(MAX_ATTR_LINES) + " lines"};

Article colourArticle(const textart::CellImage& image, const std::string& name, Diagnostics& diagnostics,
                      bool warnNarrow) {
  if (image.height == 0) throw PackError(name, 0, "holds no art: a colour article needs at least one line");
  if (warnNarrow && image.width < ARTICLE_COLUMNS)
    diagnostics.warn(name, 0,
                     "is " + std::to_string(image.width) + " columns wide; the rest of each row is left blank");
  Article a;
  a.type = AttrText;
  a.lines = static_cast<uint16_t>(image.height);
  a.data.reserve(static_cast<size_t>(image.height) * ATTR_LINE_BYTES);
  const size_t rowBytes = static_cast<size_t>(image.width) * 2;
  for (int row = 0; row < image.height; ++row) {
    auto from = image.cells.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
    a.data.insert(a.data.end(), from, from + static_cast<std::ptrdiff_t>(rowBytes));
    // Fills the line up to 80 cells: a 40-column image gives 80 bytes from the image and 80 of
    // blanks. At full width the loop does nothing.
    for (int column = image.width; column < ARTICLE_COLUMNS; ++column) {
      a.data.push_back(textart::BLANK_CHARACTER);
      a.data.push_back(textart::BLANK_ATTRIBUTE);
    }
  }
  return a;
}

}  // namespace

Article convertAnsi(std::span<const uint8_t> bytes, const std::string& name, Diagnostics& diagnostics) {
  return colourArticle(textart::readAnsi(bytes, name, COLOUR_ARTICLE, diagnostics), name, diagnostics, false);
}

Article convertBinaryText(std::span<const uint8_t> bytes, const std::string& name, Diagnostics& diagnostics) {
  return colourArticle(textart::readBinaryText(bytes, name, COLOUR_ARTICLE), name, diagnostics, true);
}

Article convertXBin(std::span<const uint8_t> bytes, const std::string& name, Diagnostics& diagnostics) {
  return colourArticle(textart::readXBin(bytes, name, COLOUR_ARTICLE, diagnostics), name, diagnostics, true);
}

}  // namespace pack
