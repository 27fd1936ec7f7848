// Reading an art source into the shape its add_art() asks for.
#include "tools/artbuild/art_source.h"

#include <gtest/gtest.h>

#include "tools/textart/tests/fixtures.h"

namespace artbuild {
namespace {

using textart::testing::PrintTo;

using textart::testing::sauceRecord;
using textart::testing::ScratchFolder;

// Makes a whole XBin file: an 11-byte header, then the cells. The zero after each size is its high
// byte, so a size here must fit in one byte. 16 is the font height, and the last zero sets no
// flags, so neither palette, font nor compression comes between the header and the plain pairs of
// character and attribute.
std::string xbin(int width, int height, const std::string& cells) {
  return std::string("XBIN\x1A") + char(width) + '\0' + char(height) + '\0' + char(16) + '\0' + cells;
}
const std::string CELL_TEXT = "width 3\nheight 2\ncolour . 07\ntext\nabc\ndef\nattributes\n...\n...\n";

struct Shaped {
  const char* name;
  std::string file;  // its extension tells its kind
  std::string bytes;
  // A 0, or a member left out, asks for nothing: {4, 0} fixes the width and lets the source give
  // the height.
  ArtShape shape;
  int width, height;
  std::string row1;  // the characters of the second row, or of the first when there is one
};

class ShapeTest : public ::testing::TestWithParam<Shaped> {};

TEST_P(ShapeTest, ReadsTheArtAtTheSizeAsked) {
  const Shaped& c = GetParam();
  ScratchFolder folder("zephy-artbuild-");
  folder.write(c.file, c.bytes);
  textart::Diagnostics d;
  textart::CellImage image = readArtSource(folder / c.file, c.shape, d);
  // The size is asserted, not just expected, because the loop below reads cells by the image's own
  // width and the chosen row must exist.
  ASSERT_EQ(image.width, c.width);
  ASSERT_EQ(image.height, c.height);
  int row = image.height > 1 ? 1 : 0;
  std::string characters;
  for (int column = 0; column < image.width; ++column) characters += static_cast<char>(image.character(row, column));
  EXPECT_EQ(characters, c.row1);
}

// "abcdef" at width 4 wraps into "abcd" and "ef", and blanks fill the second row to "ef  ". The
// 320 bytes of a.BIN are 160 cells, two rows of 80, and its capitals show that the extension's
// case does not matter. The literals are split after \x07 because a hex escape takes every hex
// digit that follows: "\x07b" would be the one byte 0x7B.
INSTANTIATE_TEST_SUITE_P(
    Sources, ShapeTest,
    ::testing::Values(
        Shaped{"AnsiFilledOutToItsHeight", "a.ans", "ab", {0, 5}, 80, 5, std::string(80, ' ')},
        Shaped{"AnsiFilledOutToItsSauceLines", "a.ans", "ab" + sauceRecord(1, 1, 4, 0, 0, 3), {}, 4, 3, "    "},
        Shaped{"AnsiWrappedAtItsWidth", "a.ans", "abcdef", {4, 0}, 4, 2, "ef  "},
        Shaped{"BinaryTextAtItsWidth", "a.bin", "a\x07" "b\x07" "c\x07" "d\x07", {2, 0}, 2, 2, "cd"},
        Shaped{"BinaryTextOfEightyColumns", "a.BIN", std::string(320, 'x'), {}, 80, 2, std::string(80, 'x')},
        Shaped{"XBinAsItsHeaderSays", "a.xb", xbin(2, 2, "a\x07" "b\x07" "c\x07" "d\x07"), {2, 2}, 2, 2, "cd"},
        Shaped{"CellText", "a.zart", CELL_TEXT, {3, 2}, 3, 2, "def"}),
    [](const auto& info) { return info.param.name; });

struct Refused {
  const char* name;
  std::string file;
  std::string bytes;
  ArtShape shape;
  std::string says;  // the message after "FILE"
};

class ShapeRefusalTest : public ::testing::TestWithParam<Refused> {};

TEST_P(ShapeRefusalTest, IsRefusedNamingTheFile) {
  const Refused& c = GetParam();
  ScratchFolder folder("zephy-artbuild-");
  folder.write(c.file, c.bytes);
  textart::Diagnostics d;
  try {
    readArtSource(folder / c.file, c.shape, d);
    // Reached only when the art was accepted. An exception of another type passes the handler
    // below, and GoogleTest reports it as a failure too.
    FAIL();
  } catch (const textart::SourceError& e) {
    // Compares the whole message, so a changed word or a lost line number fails as well.
    EXPECT_EQ(e.what(), (folder / c.file).string() + c.says);
  }
}

// The limit of 409 rows follows from 160 bytes a row: 409 rows take 65440 bytes, 410 would take
// 65600, more than 65536. The number after an ANSI file's name is the row the art reached, not a
// line of text: a.ans has no line break, yet is refused at ":4:".
INSTANTIATE_TEST_SUITE_P(
    Sources, ShapeRefusalTest,
    ::testing::Values(
        Refused{"UnknownKind", "a.txt", "text", {},
                ": is of no kind the art builder reads: .ans (ANSI), .xb (XBin), .bin (binary text) or .zart (cell "
                "text)"},
        Refused{"NoArt", "a.ans", "\x1B[0m", {}, ": holds no art"},
        Refused{"AnsiBelowItsHeight", "a.ans", "\x1B[4;1Hx", {0, 3},
                ":4: the art reaches row 4; its add_art() gives HEIGHT 3"},
        Refused{"AnsiSauceOfMoreLinesThanAnImage", "a.ans", "x" + sauceRecord(1, 1, 80, 0, 0, 410), {},
                ": its SAUCE record says 410 lines; an image is at most 409 rows, the 64 KB that a far pointer reaches"},
        Refused{"XBinOfAnotherWidth", "a.xb", xbin(2, 1, "a\x07" "b\x07"), {80, 0},
                ": is 2 columns wide; its add_art() gives WIDTH 80"},
        Refused{"CellTextOfAnotherHeight", "a.zart", CELL_TEXT, {0, 3}, ": is 2 lines high; its add_art() gives HEIGHT 3"},
        Refused{"CellTextTallerThanItsHeight", "a.zart", CELL_TEXT, {0, 1},
                ":2: the height is 2; its add_art() gives HEIGHT 1"},
        Refused{"WiderThanAPage", "a.zart", CELL_TEXT, {81, 0}, ": is asked for at WIDTH 81; a text page is 1 to 80 columns"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace artbuild
