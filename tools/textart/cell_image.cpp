/*
 * Grows an image downwards as cells are written and keeps its vector at two bytes a cell. The row
 * limit is tested before any padding, so a far-off row is refused without first allocating the
 * rows above it.
 */
#include "tools/textart/cell_image.h"

#include "tools/textart/diagnostics.h"

namespace textart {

bool CellImage::anyAttributeBit7() const {
  // Attributes sit at the odd offsets.
  for (size_t i = 1; i < cells.size(); i += 2)
    if (cells[i] & 0x80) return true;
  return false;
}

void CellImage::padTo(int rows) {
  while (height < rows) {
    for (int c = 0; c < width; ++c) {
      cells.push_back(BLANK_CHARACTER);
      cells.push_back(BLANK_ATTRIBUTE);
    }
    ++height;
  }
}

void CellGrid::put(int row, int column, uint8_t character, uint8_t attribute) {
  // Cells beside or above the grid are dropped silently, while a row past the limit throws.
  if (column < 0 || column >= image_.width || row < 0) return;
  if (row >= limits_.rows)
    throw SourceError(name_, row + 1, "the art reaches row " + std::to_string(row + 1) + "; " + limits_.rowsWhy);
  image_.padTo(row + 1);
  // In an 80-column image, row 1, column 2 lands at (80 + 2) * 2 = 164.
  size_t at = (static_cast<size_t>(row) * image_.width + column) * 2;
  image_.cells[at] = character;
  image_.cells[at + 1] = attribute;
}

void checkWidth(int width, const ArtLimits& limits, const std::string& name, const std::string& said) {
  if (width > limits.columns) throw SourceError(name, 0, said + "; " + limits.columnsWhy);
}

}  // namespace textart
