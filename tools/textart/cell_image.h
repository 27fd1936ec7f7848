// Text-mode art as cells: rows of a character (code page 437) and an attribute each, as text
// memory holds them. Readers build an image up with a CellGrid, which grows downwards as the
// art reaches new rows and refuses art beyond the limits its user sets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace textart {

constexpr int TEXT_COLUMNS = 80;
constexpr uint8_t BLANK_CHARACTER = 0x20;
constexpr uint8_t BLANK_ATTRIBUTE = 0x07;  // light grey on black

struct CellImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> cells;  // width x height cells, row after row: character, attribute

  uint8_t character(int row, int column) const { return cells.at(index(row, column)); }
  uint8_t attribute(int row, int column) const { return cells.at(index(row, column) + 1); }
  bool anyAttributeBit7() const;
  // Adds blank rows below the art until it is `rows` high.
  void padTo(int rows);

 private:
  size_t index(int row, int column) const { return (static_cast<size_t>(row) * width + column) * 2; }
};

// How big art may be for whoever reads it, and why, for the messages that refuse more.
struct ArtLimits {
  int columns = TEXT_COLUMNS;
  int rows = 0;
  std::string columnsWhy;  // completes "is N columns wide; ..."
  std::string rowsWhy;     // completes "the art reaches row N; ..."
};

class CellGrid {
 public:
  // `name` for messages. The grid is `width` columns wide; writing below `limits.rows` is
  // refused, naming the row.
  CellGrid(std::string name, int width, const ArtLimits& limits)
      : name_(std::move(name)), limits_(limits) {
    image_.width = width;
  }

  void put(int row, int column, uint8_t character, uint8_t attribute);
  void clear() {
    image_.cells.clear();
    image_.height = 0;
  }
  int rows() const { return image_.height; }
  const CellImage& image() const { return image_; }

 private:
  std::string name_;
  ArtLimits limits_;
  CellImage image_;
};

// Refuses a width over the limit, naming `name`; `said` tells what gives the width ("is 81
// columns wide").
void checkWidth(int width, const ArtLimits& limits, const std::string& name, const std::string& said);

}  // namespace textart
