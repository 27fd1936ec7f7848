/*
 * Turns the bytes of an XBin file into a grid of characters and attributes. The header is checked
 * first, so bad dimensions are refused before a cell is read. A Reader then walks forward through
 * the optional palette and font, which are skipped with warnings, and on to the cells, where its
 * errors also name a row. Both the compressed and the plain path fill the grid through one
 * counter, row by row, and stop once width x height cells are placed, so trailing bytes are left
 * unread.
 */
#include "tools/textart/xbin.h"

#include <algorithm>
#include <cstring>

namespace textart {

namespace {

constexpr size_t HEADER_SIZE = 11;
constexpr uint8_t FLAG_PALETTE = 1, FLAG_FONT = 2, FLAG_COMPRESSED = 4, FLAG_NON_BLINK = 8, FLAG_512 = 16;

// Keeps at_ at or below the size of the input. It holds a reference to the name and a view of the
// bytes, so both must outlive it.
class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, const std::string& name) : bytes_(bytes), name_(name) {}
  uint8_t byte(const char* what) {
    if (at_ >= bytes_.size()) endsInside(what);
    return bytes_[at_++];
  }
  void skip(size_t n, const char* what) {
    // Subtracting cannot wrap, since at_ never passes the end; at_ + n could for a huge n.
    if (bytes_.size() - at_ < n) endsInside(what);
    at_ += n;
  }
  // From here on a message about the image names the row of the cell it was reading.
  void readingCells(const size_t* cell, int width) {
    // A pointer, not a value: the caller's counter moves on, and a later error reads where it
    // stands then.
    cell_ = cell;
    width_ = width;
  }

 private:
  [[noreturn]] void endsInside(const char* what) {
    std::string row = cell_ ? " (row " + std::to_string(*cell_ / width_ + 1) + ")" : "";
    throw SourceError(name_, 0, "ends at offset " + std::to_string(bytes_.size()) + ", inside its " + what + row);
  }

  std::span<const uint8_t> bytes_;
  const std::string& name_;
  size_t at_ = 0;
  const size_t* cell_ = nullptr;
  int width_ = 1;
};

}  // namespace

CellImage readXBin(std::span<const uint8_t> bytes, const std::string& name, const ArtLimits& limits,
                   Diagnostics& diagnostics) {
  if (bytes.size() < HEADER_SIZE || std::memcmp(bytes.data(), "XBIN\x1A", 5) != 0)
    throw SourceError(name, 0, "is not an XBin file (no \"XBIN\" header)");
  // Low byte first: 9A 01 is 410.
  int width = bytes[5] | bytes[6] << 8;
  int height = bytes[7] | bytes[8] << 8;
  int fontHeight = bytes[9];
  uint8_t flags = bytes[10];
  // Must come before the cells are placed, where the width is a divisor.
  if (width == 0 || height == 0) throw SourceError(name, 0, "is an XBin of no cells");
  checkWidth(width, limits, name, "is " + std::to_string(width) + " columns wide");
  if (height > limits.rows)
    throw SourceError(name, 0, "is " + std::to_string(height) + " lines high; " + limits.rowsWhy);

  Reader in(bytes, name);
  in.skip(HEADER_SIZE, "header");
  if (flags & FLAG_PALETTE) {
    in.skip(48, "palette");
    diagnostics.warn(name, 0, "its palette is left out: the magazine shows its own colours");
  }
  if (flags & FLAG_FONT) {
    if (fontHeight < 1 || fontHeight > 32)
      throw SourceError(name, 0, "gives a font height of " + std::to_string(fontHeight) + "; XBin allows 1 to 32");
    in.skip(static_cast<size_t>(fontHeight) * ((flags & FLAG_512) ? 512 : 256), "font");
    diagnostics.warn(name, 0, "its font is left out: the magazine shows the reader's chosen font");
  }
  if (flags & FLAG_512)
    diagnostics.warn(name, 0, "uses 512 characters; attribute bit 3 shows as a bright foreground instead");

  CellGrid grid(name, width, limits);
  const size_t total = static_cast<size_t>(width) * height;
  size_t cell = 0;
  // Cell 81 of an 80-column image lands in row 1, column 1. The counter moves after the cell's
  // bytes are read, so an error names the row of the unfinished cell.
  auto put = [&](uint8_t character, uint8_t attribute) {
    grid.put(static_cast<int>(cell / width), static_cast<int>(cell % width), character, attribute);
    ++cell;
  };
  in.readingCells(&cell, width);
  if (flags & FLAG_COMPRESSED) {
    // Each run's first byte: two bits of kind, six of length - 1. Runs belong to one row,
    // but one that runs on into the next row is taken as it reads rather than refused.
    while (cell < total) {
      uint8_t head = in.byte("compressed image");
      // Cut to the cells still free, so a run cannot write past the image: with 16 cells left, a
      // head of 0xFF places 16, not 64.
      size_t n = std::min<size_t>((head & 0x3F) + 1, total - cell);
      switch (head >> 6) {
        case 0:
          for (size_t k = 0; k < n; ++k) {
            // Read in a statement of its own, because C++ leaves the order in which arguments are
            // evaluated open and the character comes first in the file.
            uint8_t c = in.byte("compressed image");
            put(c, in.byte("compressed image"));
          }
          break;
        case 1: {
          uint8_t c = in.byte("compressed image");
          for (size_t k = 0; k < n; ++k) put(c, in.byte("compressed image"));
          break;
        }
        case 2: {
          uint8_t a = in.byte("compressed image");
          for (size_t k = 0; k < n; ++k) put(in.byte("compressed image"), a);
          break;
        }
        default: {
          uint8_t c = in.byte("compressed image");
          uint8_t a = in.byte("compressed image");
          for (size_t k = 0; k < n; ++k) put(c, a);
          break;
        }
      }
    }
  } else {
    while (cell < total) {
      uint8_t c = in.byte("image");
      put(c, in.byte("image"));
    }
  }
  if ((flags & FLAG_NON_BLINK) && grid.image().anyAttributeBit7())
    diagnostics.warn(name, 0,
                     "uses iCE colours: the magazine keeps the blink attribute, so its bright backgrounds blink");
  return grid.image();
}

}  // namespace textart
