/*
 * Turns a flat run of character and attribute pairs into a CellImage. The SAUCE record is split
 * off first and the width is settled and checked against the limits. Then the length must come to
 * whole rows before the pairs go through a CellGrid, which enforces the row limit.
 */
#include "tools/textart/binary_text.h"

#include "tools/textart/sauce.h"

namespace textart {

CellImage readBinaryText(std::span<const uint8_t> bytes, const std::string& name, const ArtLimits& limits,
                         int width) {
  SaucedArt file = splitSauce(bytes);
  if (file.sauce && file.sauce->dataType == 5 && file.sauce->fileType > 0) {
    // The record holds half the width, so a fileType of 40 means 80 columns and an odd width
    // cannot be said.
    int said = 2 * file.sauce->fileType;
    checkWidth(said, limits, name, "its SAUCE record says " + std::to_string(said) + " columns");
    if (width > 0 && said != width)
      throw SourceError(name, 0,
                        "its SAUCE record says " + std::to_string(said) + " columns, not the " +
                            std::to_string(width) + " it is given");
    width = said;
  }
  if (width <= 0) width = TEXT_COLUMNS;
  checkWidth(width, limits, name, "is " + std::to_string(width) + " columns wide");
  std::span<const uint8_t> cells = file.art;
  size_t rowBytes = 2 * static_cast<size_t>(width);
  // Some tools end the file with an end-of-file mark even without a SAUCE record.
  if (!file.sauce && cells.size() % rowBytes == 1 && cells.back() == 0x1A) cells = cells.first(cells.size() - 1);
  // At 80 columns a row is 160 bytes: 400 bytes are refused, and the message puts the cut row at
  // offset 320. Empty art passes and gives an image of height 0.
  if (cells.size() % rowBytes != 0)
    throw SourceError(name, 0,
                      "holds " + std::to_string(cells.size()) + " bytes, not whole rows of " +
                          std::to_string(rowBytes) + " (" + std::to_string(width) +
                          " cells of a character and an attribute): the last row, from offset " +
                          std::to_string(cells.size() / rowBytes * rowBytes) + ", is cut short");

  CellGrid grid(name, width, limits);
  // Whole rows hold an even number of bytes, so cells[i + 1] stays inside the span.
  for (size_t i = 0; i < cells.size(); i += 2) {
    size_t cell = i / 2;
    grid.put(static_cast<int>(cell / width), static_cast<int>(cell % width), cells[i], cells[i + 1]);
  }
  return grid.image();
}

}  // namespace textart
