/*
 * Feeds hand-built XBin files to readXBin and checks what comes out. Well-formed inputs are
 * compared by image size, a sample of cells and the number of warnings; malformed ones by the
 * whole text of the SourceError. Both tables build most inputs with header(), followed by whatever
 * palette, font and cell bytes the case needs, so the offsets in the expected messages count from
 * its 11 bytes.
 */
#include "tools/textart/xbin.h"

#include <gtest/gtest.h>

#include "tools/textart/tests/fixtures.h"

namespace textart {
namespace {

using testing::PrintTo;

using testing::bytesOf;

struct CellAt {
  int row, column;
  uint8_t character, attribute;
};

// The two sentences come back word for word at the end of the "Wider" and "Taller" refusals.
const ArtLimits LIMITS{80, 409, "the reader shows 80", "a colour article holds at most 409 lines"};

// Five bytes of signature, then width and height with the low byte first, font height and flags:
// 11 bytes. A height of 410 (0x019A) becomes 9A 01.
std::string header(int width, int height, uint8_t flags, int fontHeight = 16) {
  std::string h = "XBIN\x1A";
  h += {char(width & 0xFF), char(width >> 8), char(height & 0xFF), char(height >> 8), char(fontHeight), char(flags)};
  return h;
}

struct XBinCase {
  const char* name;
  std::string input;
  int width, lines;
  std::vector<CellAt> cells;
  size_t warnings;
};

class XBinTest : public ::testing::TestWithParam<XBinCase> {};

TEST_P(XBinTest, ReadsTheCells) {
  const XBinCase& c = GetParam();
  Diagnostics d;
  CellImage a = readXBin(bytesOf(c.input), "art.xb", LIMITS, d);
  // Stops the test on a wrong height, before the loop asks for cells in rows that the image may
  // not have.
  ASSERT_EQ(a.height, c.lines);
  EXPECT_EQ(a.width, c.width);
  for (const CellAt& cell : c.cells) {
    EXPECT_EQ(a.character(cell.row, cell.column), cell.character) << cell.row << "," << cell.column;
    EXPECT_EQ(a.attribute(cell.row, cell.column), cell.attribute) << cell.row << "," << cell.column;
  }
  EXPECT_EQ(d.warnings.size(), c.warnings);
}

// 80 pairs of character and attribute: 160 bytes, one uncompressed row.
const std::string ROW_OF_A = [] {
  std::string s;
  for (int i = 0; i < 80; ++i) s += "A\x1E";
  return s;
}();

// The literals are split because a hex escape swallows any hex digits after it: "\x01a" would be
// one character. In "RunsPerRow" the head 0xFF has length bits 63, a run of 64, and 0xCF has 15, a
// run of 16, which together fill a row of 80. The palette and font case puts 48 + 2048 bytes
// before its single cell, so a wrong skip would not find "Zz".
INSTANTIATE_TEST_SUITE_P(
    Art, XBinTest,
    ::testing::Values(
        XBinCase{"Uncompressed", header(80, 2, 0) + ROW_OF_A + ROW_OF_A, 80, 2, {{0, 0, 'A', 0x1E}, {1, 79, 'A', 0x1E}}, 0},
        XBinCase{"NarrowerKeepsItsWidth", header(2, 1, 0) + "ab" "cd", 2, 1, {{0, 0, 'a', 'b'}, {0, 1, 'c', 'd'}}, 0},
        // One run of each kind: 2 literal pairs, one character with 3 attributes, one
        // attribute with 2 characters, one pair repeated 73 times: 80 cells.
        XBinCase{"EveryKindOfRun",
                 header(80, 1, 4) + "\x01" "a\x01" "b\x02" "\x42" "c\x03\x04\x05" "\x81\x06" "de" "\xC0" "f\x07" "\xC0" "f\x07" "\xFF" "g\x08" "\xC6" "g\x08",
                 80, 1,
                 {{0, 0, 'a', 0x01}, {0, 1, 'b', 0x02}, {0, 2, 'c', 0x03}, {0, 4, 'c', 0x05}, {0, 5, 'd', 0x06},
                  {0, 6, 'e', 0x06}, {0, 7, 'f', 0x07}, {0, 8, 'f', 0x07}, {0, 9, 'g', 0x08}, {0, 79, 'g', 0x08}},
                 0},
        XBinCase{"RunsPerRow", header(80, 2, 4) + "\xFF" "x\x10" "\xCF" "x\x10" "\xFF" "y\x20" "\xCF" "y\x20", 80, 2,
                 {{0, 79, 'x', 0x10}, {1, 0, 'y', 0x20}, {1, 79, 'y', 0x20}}, 0},
        XBinCase{"PaletteAndFontAreSkippedWithWarnings",
                 header(1, 1, 1 | 2, 8) + std::string(48, '\x3F') + std::string(256 * 8, '\x55') + "Zz", 1, 1,
                 {{0, 0, 'Z', 'z'}}, 2},
        XBinCase{"NonBlinkWithBit7Warns", header(1, 1, 8) + "i\x9F", 1, 1, {{0, 0, 'i', 0x9F}}, 1},
        XBinCase{"TrailingSauceIgnored", header(1, 1, 0) + "ok" + testing::sauceRecord(6, 0, 0, 0), 1, 1,
                 {{0, 0, 'o', 'k'}}, 0}),
    [](const auto& info) { return info.param.name; });

struct XBinRefusal {
  const char* name;
  std::string input;
  std::string says;  // the whole message
};

class XBinRefusalTest : public ::testing::TestWithParam<XBinRefusal> {};

TEST_P(XBinRefusalTest, IsRefusedNamingWhereItStops) {
  Diagnostics d;
  try {
    readXBin(bytesOf(GetParam().input), "bad.xb", LIMITS, d);
    // Reached when the file is read without a refusal.
    FAIL();
  } catch (const SourceError& e) {
    EXPECT_EQ(e.what(), "bad.xb: " + GetParam().says);
  }
}

// Offsets are file lengths. "ImageCutShort" is 11 + 160 = 171 bytes and stops at cell 80, so 80 /
// 80 + 1 names row 2. In "RunCutShort" the head 0x05 promises six pairs but one follows: 11 + 1 +
// 2 = 14. "PaletteCutShort" is 11 + 20 = 31 bytes and names no row, as no cell was begun. "Wider"
// carries all its 162 image bytes, so its width alone is at fault.
INSTANTIATE_TEST_SUITE_P(Art, XBinRefusalTest,
                         ::testing::Values(
                             XBinRefusal{"NotXBin", "ABCDEFGHIJKLMNOP", "is not an XBin file (no \"XBIN\" header)"},
                             XBinRefusal{"ShortHeader", "XBIN\x1A\x50", "is not an XBin file (no \"XBIN\" header)"},
                             XBinRefusal{"Wider", header(81, 1, 0) + std::string(162, 'x'),
                                         "is 81 columns wide; the reader shows 80"},
                             XBinRefusal{"NoCells", header(0, 0, 0), "is an XBin of no cells"},
                             XBinRefusal{"Taller", header(80, 410, 4) + std::string(820, '\xFF'),
                                         "is 410 lines high; a colour article holds at most 409 lines"},
                             XBinRefusal{"ImageCutShort", header(80, 2, 0) + ROW_OF_A,
                                         "ends at offset 171, inside its image (row 2)"},
                             XBinRefusal{"RunCutShort", header(80, 1, 4) + "\x05" "ab",
                                         "ends at offset 14, inside its compressed image (row 1)"},
                             XBinRefusal{"PaletteCutShort", header(80, 1, 1) + std::string(20, '\0'),
                                         "ends at offset 31, inside its palette"},
                             XBinRefusal{"BadFontHeight", header(80, 1, 2, 0) + std::string(4096, '\0'),
                                         "gives a font height of 0; XBin allows 1 to 32"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace textart
