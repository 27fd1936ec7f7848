/*
 * Feeds convertXBin images built byte by byte and checks the cells of the article, or that the
 * image is refused. The header function makes the eleven bytes at the front; the cases add
 * palette, font and cell data, plain or in runs. XBinTest samples cells and compares the number of
 * warnings, while XBinRefusalTest asks only that PackError is thrown, whatever its message.
 */
#include "tools/pack/xbin.h"

#include <gtest/gtest.h>

#include "tools/pack/tests/art_fixtures.h"
#include "tools/pack/tests/fixtures.h"

namespace pack {
namespace {

using testing::PrintTo;

using testing::attributeAt;
using testing::bytesOf;
using testing::CellAt;
using testing::characterAt;

std::string header(int width, int height, uint8_t flags, int fontHeight = 16) {
  std::string h = "XBIN\x1A";
  // Width and height go low byte first: 410 is 19Ah, stored as 9Ah 01h. The list keeps zero bytes,
  // where appending a C string would stop at the first one.
  h += {char(width & 0xFF), char(width >> 8), char(height & 0xFF), char(height >> 8), char(fontHeight), char(flags)};
  return h;
}

struct XBinCase {
  const char* name;
  std::string input;
  int lines;
  std::vector<CellAt> cells;
  size_t warnings;
};

class XBinTest : public ::testing::TestWithParam<XBinCase> {};

TEST_P(XBinTest, ReadsTheCells) {
  const XBinCase& c = GetParam();
  Diagnostics d;
  Article a = convertXBin(bytesOf(c.input), "art.xb", d);
  EXPECT_EQ(a.type, AttrText);
  // Stops on a wrong height, since the cells below could then lie outside the data.
  ASSERT_EQ(a.lines, c.lines);
  for (const CellAt& cell : c.cells) {
    EXPECT_EQ(characterAt(a, cell.row, cell.column), cell.character) << cell.row << "," << cell.column;
    EXPECT_EQ(attributeAt(a, cell.row, cell.column), cell.attribute) << cell.row << "," << cell.column;
  }
  EXPECT_EQ(d.warnings.size(), c.warnings);
}

// 80 pairs of character and attribute, the 160 bytes of one full uncompressed row.
const std::string ROW_OF_A = [] {
  std::string s;
  for (int i = 0; i < 80; ++i) s += "A\x1E";
  return s;
}();

// In a run byte the top two bits give the kind and the low six the count less one: FFh repeats a
// pair 64 times, C6h 7 times. An image narrower than 80 warns for that alone, which is the single
// warning of TrailingSauceIgnored and one of the three with palette and font. Literals are split
// where a letter such as "a" would be read as a further hex digit.
INSTANTIATE_TEST_SUITE_P(
    Art, XBinTest,
    ::testing::Values(
        XBinCase{"Uncompressed", header(80, 2, 0) + ROW_OF_A + ROW_OF_A, 2, {{0, 0, 'A', 0x1E}, {1, 79, 'A', 0x1E}}, 0},
        XBinCase{"NarrowerIsPaddedWithBlanks", header(2, 1, 0) + "ab" "cd", 1,
                 {{0, 0, 'a', 'b'}, {0, 1, 'c', 'd'}, {0, 2, ' ', 0x07}}, 1},
        // One run of each kind: 2 literal pairs, one character with 3 attributes, one
        // attribute with 2 characters, one pair repeated 73 times: 80 cells.
        XBinCase{"EveryKindOfRun",
                 header(80, 1, 4) + "\x01" "a\x01" "b\x02" "\x42" "c\x03\x04\x05" "\x81\x06" "de" "\xC0" "f\x07" "\xC0" "f\x07" "\xFF" "g\x08" "\xC6" "g\x08",
                 1,
                 {{0, 0, 'a', 0x01}, {0, 1, 'b', 0x02}, {0, 2, 'c', 0x03}, {0, 4, 'c', 0x05}, {0, 5, 'd', 0x06},
                  {0, 6, 'e', 0x06}, {0, 7, 'f', 0x07}, {0, 8, 'f', 0x07}, {0, 9, 'g', 0x08}, {0, 79, 'g', 0x08}},
                 0},
        XBinCase{"RunsPerRow", header(80, 2, 4) + "\xFF" "x\x10" "\xCF" "x\x10" "\xFF" "y\x20" "\xCF" "y\x20", 2,
                 {{0, 79, 'x', 0x10}, {1, 0, 'y', 0x20}, {1, 79, 'y', 0x20}}, 0},
        XBinCase{"PaletteAndFontAreSkippedWithWarnings",
                 header(1, 1, 1 | 2, 8) + std::string(48, '\x3F') + std::string(256 * 8, '\x55') + "Zz", 1,
                 {{0, 0, 'Z', 'z'}}, 3},
        XBinCase{"NonBlinkWithBit7Warns", header(1, 1, 8) + "i\x9F", 1, {{0, 0, 'i', 0x9F}}, 2},
        XBinCase{"TrailingSauceIgnored", header(1, 1, 0) + "ok" + testing::sauceRecord(6, 0, 0, 0), 1,
                 {{0, 0, 'o', 'k'}}, 1}),
    [](const auto& info) { return info.param.name; });

struct XBinRefusal {
  const char* name;
  std::string input;
};

class XBinRefusalTest : public ::testing::TestWithParam<XBinRefusal> {};

TEST_P(XBinRefusalTest, IsRefused) {
  Diagnostics d;
  EXPECT_THROW(convertXBin(bytesOf(GetParam().input), "bad.xb", d), PackError);
}

// Wider brings all 162 bytes of its 81 cells, so that it is not cut short as well. RunCutShort
// promises 5 + 1 = 6 pairs and brings one, PaletteCutShort has 20 of 48 bytes, and ImageCutShort
// has one row of two.
INSTANTIATE_TEST_SUITE_P(Art, XBinRefusalTest,
                         ::testing::Values(XBinRefusal{"NotXBin", "ABCDEFGHIJKLMNOP"},
                                           XBinRefusal{"ShortHeader", "XBIN\x1A\x50"},
                                           XBinRefusal{"Wider", header(81, 1, 0) + std::string(162, 'x')},
                                           XBinRefusal{"NoCells", header(0, 0, 0)},
                                           XBinRefusal{"Taller", header(80, 410, 4) + std::string(820, '\xFF')},
                                           XBinRefusal{"ImageCutShort", header(80, 2, 0) + ROW_OF_A},
                                           XBinRefusal{"RunCutShort", header(80, 1, 4) + "\x05" "ab"},
                                           XBinRefusal{"PaletteCutShort", header(80, 1, 1) + std::string(20, '\0')},
                                           XBinRefusal{"BadFontHeight", header(80, 1, 2, 0) + std::string(4096, '\0')}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pack
