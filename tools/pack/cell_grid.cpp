/*
 * Keeps coloured cells in one flat run of 80-column rows that grows as cells are put, then hands
 * it over as an article.
 */
#include "tools/pack/cell_grid.h"

#include "tools/pack/diagnostics.h"

namespace pack {

void CellGrid::put(int row, int column, uint8_t character, uint8_t attribute) {
  if (column < 0 || column >= TEXT_COLUMNS || row < 0) return;
  if (row >= MAX_ATTR_LINES)
    throw PackError(name_, row + 1,
                    "the art reaches row " + std::to_string(row + 1) + "; a colour article holds at most " +
                        std::to_string(MAX_ATTR_LINES) + " lines");
  size_t need = static_cast<size_t>(row + 1) * ATTR_ROW_BYTES;
  // Rows are added whole and blank: a first cell in row 3 also makes rows 0 to 2, and rows() can
  // divide without remainder.
  while (cells_.size() < need) {
    cells_.push_back(BLANK_CHARACTER);
    cells_.push_back(BLANK_ATTRIBUTE);
  }
  size_t at = static_cast<size_t>(row) * ATTR_ROW_BYTES + static_cast<size_t>(column) * 2;
  cells_[at] = character;
  cells_[at + 1] = attribute;
}

bool CellGrid::anyAttributeBit7() const {
  // Attributes are the odd bytes, so the scan starts at 1.
  for (size_t i = 1; i < cells_.size(); i += 2)
    if (cells_[i] & 0x80) return true;
  return false;
}

Article CellGrid::article() const {
  if (cells_.empty()) throw PackError(name_, 0, "holds no art: a colour article needs at least one line");
  Article a;
  a.type = AttrText;
  a.lines = static_cast<uint16_t>(rows());
  a.data = cells_;
  return a;
}

}  // namespace pack
