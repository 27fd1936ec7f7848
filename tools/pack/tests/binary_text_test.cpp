/*
 * Checks convertBinaryText on generated cells that carry their own column and row, so a cell that
 * lands in the wrong place shows as a mismatch. Accepted inputs run through one parameterised
 * test, with and without a SAUCE record; refused ones are expected to throw PackError.
 */
#include "tools/pack/binary_text.h"

#include <gtest/gtest.h>

#include "tools/pack/tests/art_fixtures.h"
#include "tools/pack/tests/fixtures.h"

namespace pack {
namespace {

using testing::PrintTo;

using testing::attributeAt;
using testing::bytesOf;
using testing::characterAt;
using testing::sauceRecord;

// `rows` rows of `width` cells, each cell's character its column and its attribute its row.
std::string cells(int rows, int width) {
  // Characters run from '0' to 'o' and start again at column 64, so column 70 holds '6'.
  std::string out;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < width; ++c) out += {static_cast<char>('0' + c % 64), static_cast<char>(r)};
  return out;
}

struct BinCase {
  const char* name;
  std::string input;
  int lines;
  int width;  // of the art; the rest of each row is blank
};

class BinaryTextTest : public ::testing::TestWithParam<BinCase> {};

TEST_P(BinaryTextTest, TakesTheCellsAsTheyAre) {
  const BinCase& c = GetParam();
  Diagnostics d;
  Article a = convertBinaryText(bytesOf(c.input), "art.bin", d);
  EXPECT_EQ(a.type, AttrText);
  // Stops at a wrong row count, since the loops below read every row the case promises.
  ASSERT_EQ(a.lines, c.lines);
  for (int r = 0; r < c.lines; ++r) {
    for (int col = 0; col < 80; ++col) {
      bool art = col < c.width;
      EXPECT_EQ(characterAt(a, r, col), art ? '0' + col % 64 : ' ');
      EXPECT_EQ(attributeAt(a, r, col), art ? r : 0x07);
    }
  }
  // Narrow art gives one warning for the whole file, not one for each row.
  EXPECT_EQ(d.warnings.size(), c.width < 80 ? 1u : 0u);
}

// For binary text the SAUCE file type is half the width: 40 means 80 columns and 20 means 40.
INSTANTIATE_TEST_SUITE_P(
    Art, BinaryTextTest,
    ::testing::Values(BinCase{"EightyColumns", cells(3, 80), 3, 80},
                      BinCase{"WithSauce", cells(2, 80) + sauceRecord(5, 40, 0, 0), 2, 80},
                      BinCase{"SauceGivesANarrowerWidth", cells(4, 40) + sauceRecord(5, 20, 0, 0), 4, 40},
                      BinCase{"EndOfFileMarkWithoutSauce", cells(2, 80) + "\x1A", 2, 80}),
    [](const auto& info) { return info.param.name; });

TEST(BinaryText, RefusesWhatIsNotWholeRowsOfEightyOrFewerColumns) {
  Diagnostics d;
  // Two rows are 320 bytes, so three more leave a row unfinished.
  EXPECT_THROW(convertBinaryText(bytesOf(cells(2, 80) + "xyz"), "odd.bin", d), PackError);
  EXPECT_THROW(convertBinaryText(bytesOf(cells(1, 160) + sauceRecord(5, 80, 0, 0)), "wide.bin", d), PackError);
  EXPECT_THROW(convertBinaryText({}, "empty.bin", d), PackError);
  // One row more than the 409 that a colour article holds.
  EXPECT_THROW(convertBinaryText(bytesOf(cells(410, 80)), "tall.bin", d), PackError);
}

}  // namespace
}  // namespace pack
