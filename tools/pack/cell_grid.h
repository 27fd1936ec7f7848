// Colour text as it is built up: rows of 80 cells, a character and an attribute each, that
// grow downwards as the art reaches them, up to the most a colour article can hold.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pack/article.h"

namespace pack {

constexpr uint8_t BLANK_CHARACTER = 0x20;
constexpr uint8_t BLANK_ATTRIBUTE = 0x07;  // light grey on black

class CellGrid {
 public:
  // `name` for messages: writing below the last row a colour article can hold is refused.
  explicit CellGrid(std::string name) : name_(std::move(name)) {}

  void put(int row, int column, uint8_t character, uint8_t attribute);
  void clear() { cells_.clear(); }
  int rows() const { return static_cast<int>(cells_.size() / ATTR_ROW_BYTES); }
  bool anyAttributeBit7() const;

  // The AttrText article of every row so far; refuses art with no rows.
  Article article() const;

 private:
  std::string name_;
  std::vector<uint8_t> cells_;
};

}  // namespace pack
