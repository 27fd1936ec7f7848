/*
 * Turns raw pairs of character and attribute into a colour article. The SAUCE record is split off
 * first and may set the width; then the pairs go one by one onto a CellGrid, which pads the rows
 * and makes the article.
 */
#include "tools/pack/binary_text.h"

#include "tools/pack/cell_grid.h"
#include "tools/pack/sauce.h"

namespace pack {

Article convertBinaryText(std::span<const uint8_t> bytes, const std::string& name, Diagnostics& diagnostics) {
  SaucedArt file = splitSauce(bytes);
  int width = TEXT_COLUMNS;
  if (file.sauce && file.sauce->dataType == 5 && file.sauce->fileType > 0) {
    // The file type holds half the width: 20 means 40 columns, so 80 bytes a row.
    width = 2 * file.sauce->fileType;
    if (width > TEXT_COLUMNS)
      throw PackError(name, 0, "its SAUCE record says " + std::to_string(width) + " columns; the reader shows 80");
  }
  std::span<const uint8_t> cells = file.art;
  size_t rowBytes = 2 * static_cast<size_t>(width);
  // Some tools end the file with an end-of-file mark even without a SAUCE record.
  if (!file.sauce && cells.size() % rowBytes == 1 && cells.back() == 0x1A) cells = cells.first(cells.size() - 1);
  if (cells.size() % rowBytes != 0)
    throw PackError(name, 0,
                    "holds " + std::to_string(cells.size()) + " bytes, not whole rows of " + std::to_string(rowBytes) +
                        " (" + std::to_string(width) + " cells of a character and an attribute)");
  if (width < TEXT_COLUMNS)
    diagnostics.warn(name, 0, "is " + std::to_string(width) + " columns wide; the rest of each row is left blank");

  CellGrid grid(name);
  for (size_t i = 0; i < cells.size(); i += 2) {
    // In 40-column art, cell 45 goes to row 1, column 5.
    size_t cell = i / 2;
    grid.put(static_cast<int>(cell / width), static_cast<int>(cell % width), cells[i], cells[i + 1]);
  }
  // Input without cells passes the checks above and is refused here.
  return grid.article();
}

}  // namespace pack
