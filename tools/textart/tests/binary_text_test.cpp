/*
 * Checks that readBinaryText takes pairs of character and attribute bytes over unchanged, and that
 * it refuses files whose size or width does not fit. The helper cells() builds pictures in which
 * each cell's content follows from its place, so the first parameterised test can work out what to
 * expect for each cell from the case's size alone. The second one compares whole messages of the
 * SourceError.
 */
#include "tools/textart/binary_text.h"

#include <gtest/gtest.h>

#include "tools/textart/tests/fixtures.h"

namespace textart {
namespace {

using testing::PrintTo;

using testing::bytesOf;
using testing::sauceRecord;

const ArtLimits LIMITS{80, 409, "the reader shows 80", "a colour article holds at most 409 lines"};

// `rows` rows of `width` cells, each cell's character its column and its attribute its row.
std::string cells(int rows, int width) {
  std::string out;
  // The remainder keeps characters between '0' (0x30) and 'o' (0x6F), so column 64 shows '0'
  // again. Each step appends two bytes, which makes a row of 80 cells 160 bytes long.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < width; ++c) out += {static_cast<char>('0' + c % 64), static_cast<char>(r)};
  return out;
}

struct BinCase {
  const char* name;
  std::string input;
  int lines;
  int width;
  // 0 leaves the choice to the SAUCE record, or to the default of 80 columns.
  int givenWidth = 0;
};

class BinaryTextTest : public ::testing::TestWithParam<BinCase> {};

TEST_P(BinaryTextTest, TakesTheCellsAsTheyAre) {
  const BinCase& c = GetParam();
  Diagnostics d;
  CellImage a = readBinaryText(bytesOf(c.input), "art.bin", LIMITS, c.givenWidth);
  // The size is asserted first because the loops below index by it.
  ASSERT_EQ(a.height, c.lines);
  ASSERT_EQ(a.width, c.width);
  for (int r = 0; r < c.lines; ++r) {
    for (int col = 0; col < c.width; ++col) {
      EXPECT_EQ(a.character(r, col), '0' + col % 64);
      EXPECT_EQ(a.attribute(r, col), r);
    }
  }
}

// For binary text the record's file type holds half the width: 40 means 80 columns, 20 means 40.
// EndOfFileMarkWithoutSauce is 321 bytes long, and comes to two whole rows only if the 1Ah is not
// counted as art.
INSTANTIATE_TEST_SUITE_P(
    Art, BinaryTextTest,
    ::testing::Values(BinCase{"EightyColumns", cells(3, 80), 3, 80},
                      BinCase{"WithSauce", cells(2, 80) + sauceRecord(5, 40, 0, 0), 2, 80},
                      BinCase{"SauceGivesANarrowerWidth", cells(4, 40) + sauceRecord(5, 20, 0, 0), 4, 40},
                      BinCase{"EndOfFileMarkWithoutSauce", cells(2, 80) + "\x1A", 2, 80},
                      BinCase{"TheWidthItIsGiven", cells(3, 20), 3, 20, 20},
                      BinCase{"TheWidthItIsGivenAndItsSauceAgree", cells(3, 20) + sauceRecord(5, 10, 0, 0), 3, 20, 20},
                      BinCase{"NoCells", "", 0, 80}),
    [](const auto& info) { return info.param.name; });

struct BinRefusal {
  const char* name;
  std::string input;
  int givenWidth;
  std::string says;  // the whole message
};

class BinaryTextRefusalTest : public ::testing::TestWithParam<BinRefusal> {};

TEST_P(BinaryTextRefusalTest, IsRefusedNamingWhy) {
  try {
    readBinaryText(bytesOf(GetParam().input), "bad.bin", LIMITS, GetParam().givenWidth);
    FAIL();
  } catch (const SourceError& e) {
    // `says` is a std::string, so this compares the text and not two pointers.
    EXPECT_EQ(e.what(), GetParam().says);
  }
}

// NotWholeRows has 2 rows of 160 bytes and 3 more, 323 in all, so its broken row starts at offset
// 320. SauceWider states 80 pairs, hence the 160 columns in its message.
INSTANTIATE_TEST_SUITE_P(
    Art, BinaryTextRefusalTest,
    ::testing::Values(
        BinRefusal{"NotWholeRows", cells(2, 80) + "xyz", 0,
                   "bad.bin: holds 323 bytes, not whole rows of 160 (80 cells of a character and an attribute): the "
                   "last row, from offset 320, is cut short"},
        BinRefusal{"SauceWider", cells(1, 160) + sauceRecord(5, 80, 0, 0), 0,
                   "bad.bin: its SAUCE record says 160 columns; the reader shows 80"},
        BinRefusal{"SauceDisagrees", cells(1, 40) + sauceRecord(5, 20, 0, 0), 80,
                   "bad.bin: its SAUCE record says 40 columns, not the 80 it is given"},
        BinRefusal{"Taller", cells(410, 80), 0,
                   "bad.bin:410: the art reaches row 410; a colour article holds at most 409 lines"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace textart
