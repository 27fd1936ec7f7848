/*
 * Plays short ANSI streams through readAnsi and checks the cells, size, warnings and refusals that
 * come back. A table holds an input with the line count and a few cells to look at, and one
 * parameterised test runs through it. The tests after it cover what a table of cells cannot show:
 * warnings in Diagnostics, the exact text of a SourceError, and how the width is chosen.
 * Attributes are written as bytes with the foreground in the low four bits, the background in bits
 * 4 to 6, and blink or a bright background in bit 7.
 */
#include "tools/textart/ansi.h"

#include <gtest/gtest.h>

#include "tools/textart/tests/fixtures.h"

namespace textart {
namespace {

using testing::PrintTo;

using testing::bytesOf;
using testing::sauceRecord;

struct CellAt {
  int row, column;
  uint8_t character, attribute;
};

// As a colour article holds it: at most 80 columns and 409 lines.
const ArtLimits LIMITS{80, 409, "the reader shows 80", "a colour article holds at most 409 lines"};

// A width of 0 means that none is given: the reader then takes the SAUCE record's width, or 80
// columns when there is no record.
CellImage ansi(const std::string& input, const std::string& name, Diagnostics& d, int width = 0) {
  return readAnsi(bytesOf(input), name, LIMITS, d, width);
}

// A macro and not a constant, so that the compiler joins it to the string literals on either side.
#define CSI "\x1B["

// `cells` samples the cells that matter to the case, not the whole picture. Rows and columns count
// from 0 here, while the cursor positions inside the input count from 1, so "3;10H" is row 2,
// column 9.
struct AnsiCase {
  const char* name;
  std::string input;
  int lines;
  std::vector<CellAt> cells;
};

class AnsiTest : public ::testing::TestWithParam<AnsiCase> {};

TEST_P(AnsiTest, PlaysTheArtIntoCells) {
  const AnsiCase& c = GetParam();
  Diagnostics d;
  CellImage a = ansi(c.input, "art.ans", d);
  // These two are ASSERTs because the loop below indexes into the cells: a picture of the wrong
  // size has to end the test before that. Each cell takes two bytes, its character and its
  // attribute.
  ASSERT_EQ(a.height, c.lines);
  ASSERT_EQ(a.cells.size(), size_t(c.lines) * a.width * 2);
  for (const CellAt& cell : c.cells) {
    EXPECT_EQ(a.character(cell.row, cell.column), cell.character) << "row " << cell.row << " column " << cell.column;
    EXPECT_EQ(a.attribute(cell.row, cell.column), cell.attribute) << "row " << cell.row << " column " << cell.column;
  }
}

// ANSI numbers red 1 and blue 4, the attribute has them the other way round: 31 gives 0x04 and 34
// gives 0x01. In InverseSwaps, bold (8) and 33 (6) make foreground E, 44 makes background 1, and 7
// turns 0x1E into 0xE1. In BlinkIsBit7, 0x80, background 4 and foreground 2 make 0xC2.
// LoneEscapeIgnored splits its literal because "\x1Bb" would be read as one long hex escape. The
// lambda at the end names each test after its case, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Art, AnsiTest,
    ::testing::Values(
        AnsiCase{"PlainGlyphsOnBlankCells", "A\xDB", 1, {{0, 0, 'A', 0x07}, {0, 1, 0xDB, 0x07}, {0, 2, ' ', 0x07}}},
        AnsiCase{"LowCodesAreGlyphs", "\x03\x10", 1, {{0, 0, 0x03, 0x07}, {0, 1, 0x10, 0x07}}},
        AnsiCase{"CrLf", "ab\r\ncd\r\n", 2, {{1, 0, 'c', 0x07}, {1, 1, 'd', 0x07}}},
        AnsiCase{"LfKeepsTheColumn", "ab\ncd", 2, {{1, 2, 'c', 0x07}}},
        AnsiCase{"ForegroundsInAnsiOrder", CSI "31mR" CSI "34mB" CSI "33mY", 1,
                 {{0, 0, 'R', 0x04}, {0, 1, 'B', 0x01}, {0, 2, 'Y', 0x06}}},
        AnsiCase{"BoldBackgroundAndReset", CSI "1;37;44mW" CSI "0mn" CSI "mN", 1,
                 {{0, 0, 'W', 0x1F}, {0, 1, 'n', 0x07}, {0, 2, 'N', 0x07}}},
        AnsiCase{"BlinkIsBit7", CSI "5;32;41mb" CSI "25mc", 1, {{0, 0, 'b', 0xC2}, {0, 1, 'c', 0x42}}},
        AnsiCase{"InverseSwaps", CSI "1;33;44;7mi" CSI "27mj", 1, {{0, 0, 'i', 0xE1}, {0, 1, 'j', 0x1E}}},
        AnsiCase{"BrightColourCodes", CSI "92;101mx", 1, {{0, 0, 'x', 0xCA}}},
        AnsiCase{"CursorForwardLeavesCells", "a" CSI "5Cb", 1, {{0, 0, 'a', 0x07}, {0, 3, ' ', 0x07}, {0, 6, 'b', 0x07}}},
        AnsiCase{"CursorBackOverwrites", "abc" CSI "2DX", 1, {{0, 1, 'X', 0x07}, {0, 2, 'c', 0x07}}},
        AnsiCase{"CursorUpAndDown", CSI "3Bd" CSI "2Au", 4, {{3, 0, 'd', 0x07}, {1, 1, 'u', 0x07}}},
        AnsiCase{"CursorUpStopsAtTheTop", CSI "9Au", 1, {{0, 0, 'u', 0x07}}},
        AnsiCase{"CursorPosition", CSI "3;10Hp" CSI "fq" CSI "2;80fr", 3,
                 {{2, 9, 'p', 0x07}, {0, 0, 'q', 0x07}, {1, 79, 'r', 0x07}}},
        AnsiCase{"PositionBeyondTheWidthIsTheLastColumn", CSI "1;200Hz", 1, {{0, 79, 'z', 0x07}}},
        AnsiCase{"SaveAndRestore", "ab" CSI "s" CSI "5;5Hx" CSI "uc", 5, {{0, 2, 'c', 0x07}, {4, 4, 'x', 0x07}}},
        AnsiCase{"ClearScreenStartsAgain", "old\r\nold" CSI "2Jnew", 1, {{0, 0, 'n', 0x07}, {0, 3, ' ', 0x07}}},
        AnsiCase{"EraseToEndOfLineInTheCurrentColour", "abcdef" CSI "3D" CSI "44m" CSI "K", 1,
                 {{0, 2, 'c', 0x07}, {0, 3, ' ', 0x17}, {0, 79, ' ', 0x17}}},
        AnsiCase{"WrapsAtColumnEighty", std::string(80, '=') + "+", 2, {{0, 79, '=', 0x07}, {1, 0, '+', 0x07}}},
        AnsiCase{"AFullLineThenCrLfIsOneLine", std::string(80, '=') + "\r\n+", 2, {{1, 0, '+', 0x07}}},
        AnsiCase{"TabMovesToTheNextStop", "a\tb", 1, {{0, 8, 'b', 0x07}}},
        AnsiCase{"SubEndsTheArt", "end\x1Amore", 1, {{0, 3, ' ', 0x07}}},
        AnsiCase{"TerminalModesIgnored", CSI "?7h" CSI "=1lok", 1, {{0, 0, 'o', 0x07}}},
        AnsiCase{"UnknownSequencesSkipped", CSI "6nq" CSI "1;2;3zr", 1, {{0, 0, 'q', 0x07}, {0, 1, 'r', 0x07}}},
        AnsiCase{"LoneEscapeIgnored", "a\x1B" "b", 1, {{0, 0, 'a', 0x07}, {0, 1, 'b', 0x07}}},
        AnsiCase{"HugeParametersAreHarmless", CSI "99999999999999999999Ad" CSI "99999999999C" CSI "1;99999999999Hx", 1,
                 {{0, 0, 'd', 0x07}, {0, 79, 'x', 0x07}}},
        AnsiCase{"PabloDrawTrueColour", CSI "1;255;255;85t" CSI "0;0;0;170tY", 1, {{0, 0, 'Y', 0x1E}}},
        AnsiCase{"SauceIsNotDrawn", "art" + sauceRecord(1, 1, 80, 0), 1, {{0, 3, ' ', 0x07}}},
        AnsiCase{"SauceWithComments", "art" + sauceRecord(1, 1, 80, 0, 2), 1, {{0, 3, ' ', 0x07}}},
        AnsiCase{"SauceWidthWraps", "abcdefghij" + sauceRecord(1, 1, 8, 0), 2,
                 {{0, 7, 'h', 0x07}, {1, 0, 'i', 0x07}, {1, 1, 'j', 0x07}, {1, 2, ' ', 0x07}}},
        AnsiCase{"IceBrightBackgroundIsBit7", CSI "5;44mx" + sauceRecord(1, 1, 80, 1), 1, {{0, 0, 'x', 0x97}}}),
    [](const auto& info) { return info.param.name; });

TEST(Ansi, IceColoursWarnThatBrightBackgroundsBlink) {
  Diagnostics ice, plain;
  // Both inputs give 0x97: blink (0x80), blue background (0x10) and the default foreground 7. The
  // last argument of sauceRecord, the flags byte, is all that differs.
  CellImage a = ansi(CSI "5;44mx" + sauceRecord(1, 1, 80, 1), "ice.ans", ice);
  CellImage b = ansi(CSI "5;44mx" + sauceRecord(1, 1, 80, 0), "blink.ans", plain);
  EXPECT_EQ(a.cells, b.cells);  // the cells are the same; only their meaning differs
  ASSERT_EQ(ice.warnings.size(), 1u);
  EXPECT_NE(ice.warnings[0].find("iCE"), std::string::npos);
  EXPECT_TRUE(plain.warnings.empty());
}

TEST(Ansi, RefusesDrawingBelowTheLastRowItMayHold) {
  Diagnostics d;
  // Row 409 counted from 1 is the last that LIMITS allows, so drawing there is accepted and the
  // picture is exactly 409 lines high. One row further is refused, with that row standing as the
  // line number after the file's name.
  EXPECT_EQ(ansi(CSI "409;1Hz", "tall.ans", d).height, 409);
  try {
    ansi(CSI "410;1Hz", "tall.ans", d);
    FAIL();
  } catch (const SourceError& e) {
    EXPECT_STREQ(e.what(), "tall.ans:410: the art reaches row 410; a colour article holds at most 409 lines");
  }
  // Moving the cursor down without drawing there adds nothing.
  EXPECT_EQ(ansi("x" CSI "999B\r\n\n\n", "tall.ans", d).height, 1);
  // Clearing the screen and resetting the colour draw no cell, so the picture has no lines at all.
  EXPECT_EQ(ansi(CSI "2J" CSI "0m", "empty.ans", d).height, 0);
}

// With no width given, the record decides, and 80 stands in when there is no record. A given width
// is used as it is, and a record beside it must agree: 40 with 40 passes, 40 with 80 is refused.
TEST(Ansi, IsAsWideAsItsSauceOrTheWidthItIsGiven) {
  Diagnostics d;
  EXPECT_EQ(ansi("abc", "a.ans", d).width, 80);
  EXPECT_EQ(ansi("abc" + sauceRecord(1, 1, 40, 0), "a.ans", d).width, 40);
  CellImage given = ansi("abcde", "a.ans", d, 4);
  EXPECT_EQ(given.width, 4);
  EXPECT_EQ(given.height, 2);  // wrapped at the width it was given
  EXPECT_EQ(given.character(1, 0), 'e');
  EXPECT_EQ(ansi("abc" + sauceRecord(1, 1, 40, 0), "a.ans", d, 40).width, 40);

  struct Refused {
    std::string input;
    int width;
    const char* says;
  };
  // The widest allowed is checked for both sources of the width: 132 comes from a record, 81 from
  // the caller. The middle case is within the limit on both sides and fails because the two
  // differ.
  for (const Refused& r : {Refused{"wide" + sauceRecord(1, 1, 132, 0), 0, "a.ans: its SAUCE record says 132 columns; the reader shows 80"},
                           Refused{"abc" + sauceRecord(1, 1, 40, 0), 80, "a.ans: its SAUCE record says 40 columns, not the 80 it is given"},
                           Refused{"abc", 81, "a.ans: is 81 columns wide; the reader shows 80"}}) {
    try {
      ansi(r.input, "a.ans", d, r.width);
      // ADD_FAILURE records the miss and goes on, where FAIL would return and leave the remaining
      // cases untried.
      ADD_FAILURE() << r.says;
    } catch (const SourceError& e) {
      EXPECT_STREQ(e.what(), r.says);
    }
  }
}

TEST(Ansi, WarnsWhenTheArtLooksLikeUtf8) {
  Diagnostics utf8, cp437;
  // U+2500 in UTF-8 shows as three glyphs; the same line in code page 437 is one byte a cell.
  CellImage a = ansi("\xE2\x94\x80\xE2\x94\x80", "utf8.ans", utf8);
  EXPECT_EQ(a.character(0, 0), 0xE2);  // read as code page 437 all the same
  ASSERT_EQ(utf8.warnings.size(), 1u);
  EXPECT_NE(utf8.warnings[0].find("looks like UTF-8"), std::string::npos);
  // C4 opens a two-byte sequence in UTF-8 and needs a byte from 80 to BF after it. Here another C4
  // follows, so the line is not valid UTF-8 and no warning is due.
  ansi("\xC4\xC4\xB3 \xDB\xB1", "cp437.ans", cp437);
  EXPECT_TRUE(cp437.warnings.empty());
  // Plain ASCII is valid UTF-8 too, but reads the same in both encodings, so it must not count as
  // looking like UTF-8.
  EXPECT_FALSE(looksLikeUtf8(bytesOf("plain ASCII")));
}

}  // namespace
}  // namespace textart
