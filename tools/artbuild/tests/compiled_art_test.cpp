// The art as the magazine gets it: assets/art/test-strip.zart through add_art() and the
// compiler, cell for cell.
#include <gtest/gtest.h>

#include <vector>

#include "assets/art/test_strip.h"
#include "tools/artbuild/art_source.h"

namespace artbuild {
namespace {

// Row and column count from 0, so {1, 79} is the last cell of the second row.
struct Cell {
  int row, column;
  uint8_t character, attribute;
};

TEST(CompiledArt, TheTestStripIsItsSourceCellForCell) {
  static_assert(TEST_STRIP_WIDTH == 80 && TEST_STRIP_HEIGHT == 3);
  // The header's declaration carries the array's bound, so sizeof works here without the
  // definition, and a wrong size stops the build.
  static_assert(sizeof TEST_STRIP == 80 * 3 * 2);
  // Two bytes a cell, row after row: {1, 48} starts at byte (1 * 80 + 48) * 2 = 256, the character
  // first, then the attribute.
  auto at = [](int row, int column) { return &TEST_STRIP[(row * TEST_STRIP_WIDTH + column) * 2]; };
  // These values are written by hand because the comparison below can't show a misreading: both of
  // its sides come from the same reader.
  for (const Cell& c : {Cell{0, 0, 0xC9, 0x1B}, Cell{0, 1, 0xCD, 0x1B}, Cell{0, 79, 0xBB, 0x1B},  // ╔ ═ ╗
                        Cell{1, 0, 0xBA, 0x1B}, Cell{1, 1, ' ', 0x1F}, Cell{1, 2, 0x01, 0x1E},    // ║, ☺
                        Cell{1, 4, 'Z', 0x1F}, Cell{1, 48, 0x0D, 0x1E},                           // Z, ♪
                        Cell{1, 50, 0xB0, 0x13}, Cell{1, 53, 0xDB, 0x13},                         // ░ █
                        Cell{1, 73, 'B', 0x9C}, Cell{1, 78, ' ', 0x1F}, Cell{1, 79, 0xBA, 0x1B},
                        Cell{2, 0, 0xC8, 0x1B}, Cell{2, 79, 0xBC, 0x1B}}) {                       // ╚ ╝
    EXPECT_EQ(at(c.row, c.column)[0], c.character) << c.row << "," << c.column;
    EXPECT_EQ(at(c.row, c.column)[1], c.attribute) << c.row << "," << c.column;
  }

  // And every other cell as the builder reads the source today.
  textart::Diagnostics d;
  textart::CellImage image = readArtSource(ZEPHY_SOURCE_DIR "/assets/art/test-strip.zart", {80, 3}, d);
  EXPECT_EQ(std::vector<uint8_t>(std::begin(TEST_STRIP), std::end(TEST_STRIP)), image.cells);
  EXPECT_TRUE(d.warnings.empty());
}

}  // namespace
}  // namespace artbuild
