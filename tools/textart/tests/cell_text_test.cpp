// Cell text, the hand-editable art format: what it reads, and every way it refuses a file,
// with the line (and column) at fault.
#include "tools/textart/cell_text.h"

#include <gtest/gtest.h>

#include "tools/textart/tests/fixtures.h"

namespace textart {
namespace {

using testing::PrintTo;

using testing::bytesOf;

// The two phrases come back in the messages after the semicolon, as in "the width is 81; a text
// page is 80 columns", so a change here also changes what the refusal table expects.
const ArtLimits LIMITS{80, 25, "a text page is 80 columns", "a screen holds 25 lines"};

// The name passed here is the one that the expected messages below start with.
CellImage cellText(const std::string& text) { return readCellText(bytesOf(text), "art.zart", LIMITS); }

// Covers both spellings of the colour word, comments before, between and after the layers, and a
// note behind a colour's hex digits. The text is UTF-8 and comes out in code page 437, so the
// corner ┌ becomes 0xDA. The second row has one character for a width of 4: three blanks fill it
// up, and these still take their attribute from the keys below, 1F for W.
TEST(CellText, ReadsGlyphsAndAttributesCellByCell) {
  CellImage a = cellText(
      "# a comment, then the size and the colours\n"
      "width 4\n"
      "height 2\n"
      "\n"
      "colour . 07   light grey on black\n"
      "color  W 1F\n"
      "text\n"
      "┌─☺┐\n"
      "é\n"  // editors drop trailing spaces: the rest of the row is blank
      "# between the layers\n"
      "attributes\n"
      ".WW.\n"
      "WWWW\n"
      "# and after them\n");
  ASSERT_EQ(a.width, 4);
  ASSERT_EQ(a.height, 2);
  // Character and attribute alternate, row after row. With 4 cells of 2 bytes to a row, the second
  // row starts at the ninth byte, 0x82 for é.
  const uint8_t expected[] = {0xDA, 0x07, 0xC4, 0x1F, 0x01, 0x1F, 0xBF, 0x07,
                              0x82, 0x1F, ' ',  0x1F, ' ',  0x1F, ' ',  0x1F};
  EXPECT_EQ(a.cells, std::vector<uint8_t>(std::begin(expected), std::end(expected)));
}

// The byte order mark stands directly before `width` and a CR ends each line. If either were kept,
// the first word would not be recognised or the rows would be a character too wide.
TEST(CellText, TakesCrLfAndAByteOrderMark) {
  CellImage a = cellText("\xEF\xBB\xBFwidth 2\r\nheight 1\r\ncolour x 4E\r\ntext\r\nab\r\nattributes\r\nxx\r\n");
  // The literal is split because "\x4Eb" would be read as a single hex escape.
  EXPECT_EQ(a.cells, bytesOf("a\x4E" "b\x4E"));
}

// The first `attributes` is exactly 10 characters, a full row at this width, and "# text" is the
// second row, not a comment. With both rows read, the next `attributes` is the word that opens the
// other layer. A reader that looked for words or comments inside a layer would end the text too
// early.
TEST(CellText, ARowOfTextMayLookLikeAWordOfTheFormat) {
  // Inside a layer every line is a row, whatever it says.
  CellImage a = cellText("width 10\nheight 2\ncolour x 07\ntext\nattributes\n# text\nattributes\nxxxxxxxxxx\nxxxxxxxxxx\n");
  EXPECT_EQ(a.character(0, 0), 'a');
  EXPECT_EQ(a.character(1, 0), '#');
}

// One faulty file and the complete message it must produce, so that the line and column are
// checked along with the wording.
struct Damage {
  const char* name;
  std::string text;
  std::string says;  // the whole message
};

class CellTextRefusalTest : public ::testing::TestWithParam<Damage> {};

TEST_P(CellTextRefusalTest, IsRefusedNamingTheLine) {
  try {
    cellText(GetParam().text);
    FAIL();
  } catch (const SourceError& e) {
    EXPECT_EQ(e.what(), GetParam().says);
  }
}

const std::string HEAD = "width 3\nheight 2\ncolour . 07\n";  // lines 1 to 3

INSTANTIATE_TEST_SUITE_P(
    Files, CellTextRefusalTest,
    ::testing::Values(
        Damage{"Empty", "", "art.zart:1: the file ends before its `text` layer"},
        Damage{"UnknownWord", "width 3\nsize 3x2\n", "art.zart:2: `size` is none of width, height, colour and text"},
        Damage{"NoWidth", "height 2\ncolour . 07\ntext\n",
               "art.zart:3: the layers begin before the width is given (`width N`)"},
        Damage{"NoColour", "width 3\nheight 2\ntext\n",
               "art.zart:3: the layers begin before any colour is named (`colour KEY HEX`)"},
        Damage{"WidthTwice", "width 3\nwidth 4\n", "art.zart:2: the width is given twice"},
        Damage{"WidthNotANumber", "width three\n", "art.zart:1: `width` takes one whole number"},
        Damage{"ZeroHeight", "height 0\n", "art.zart:1: the height must be at least 1"},
        Damage{"Wider", "width 81\n", "art.zart:1: the width is 81; a text page is 80 columns"},
        Damage{"Taller", "height 26\n", "art.zart:1: the height is 26; a screen holds 25 lines"},
        Damage{"ColourWithoutAttribute", "colour W\n",
               "art.zart:1: a colour is `colour KEY HEX`: one key character, then the attribute as two hex digits"},
        Damage{"ColourKeyOfTwoCharacters", "colour WW 1F\n",
               "art.zart:1: a colour's key is one printable ASCII character other than a space, not \"WW\""},
        Damage{"ColourNotHex", "colour W 1G\n",
               "art.zart:1: the attribute of key 'W' is \"1G\", not two hex digits (background, then foreground)"},
        Damage{"ColourTwice", "colour W 1F\ncolour W 4E\n", "art.zart:2: key 'W' is named twice"},
        Damage{"TextTooWide", HEAD + "text\nabcd\n", "art.zart:5: the row of text is 4 characters wide; the width is 3"},
        Damage{"TextOutsideTheCodePage", HEAD + "text\na\xE2\x82\xAC" "b\n",
               "art.zart:5: column 2 holds '\xE2\x82\xAC' (U+20AC), which code page 437 cannot show"},
        Damage{"TextWithATab", HEAD + "text\nab\n\tc\n",
               "art.zart:6: column 1 holds a tab: use spaces, so that the columns stay where they are"},
        Damage{"TextNotUtf8", HEAD + "text\nab\xC3\n", "art.zart:5: not valid UTF-8 at byte 3 of the line"},
        Damage{"TextCutShort", HEAD + "text\nabc\n", "art.zart:6: the file ends after 1 of the 2 rows of the text"},
        Damage{"ARowTooManyOfText", HEAD + "text\nabc\nabc\nabc\nattributes\n...\n...\n",
               "art.zart:7: `attributes` must stand here, after the 2 rows of text (from line 5): is a row too many or "
               "too few?"},
        Damage{"NoAttributes", HEAD + "text\nabc\nabc\n",
               "art.zart:7: the file ends where `attributes` should stand, after the 2 rows of text (from line 5)"},
        Damage{"AttributesCutShort", HEAD + "text\nabc\nabc\nattributes\n...\n",
               "art.zart:9: the file ends after 1 of the 2 rows of the attributes"},
        Damage{"AttributeRowShort", HEAD + "text\nabc\nabc\nattributes\n...\n..\n",
               "art.zart:9: the row of attributes has 2 keys, not 3 (column 3)"},
        Damage{"AttributeRowLong", HEAD + "text\nabc\nabc\nattributes\n....\n...\n",
               "art.zart:8: the row of attributes has 4 keys, not 3 (column 4)"},
        Damage{"UnknownKey", HEAD + "text\nabc\nabc\nattributes\n...\n.W.\n",
               "art.zart:9: column 2 holds 'W', which is no colour's key"},
        Damage{"SpaceIsNoKey", HEAD + "text\nabc\nabc\nattributes\n...\n. .\n",
               "art.zart:9: column 2 holds a space, which is no colour's key"},
        Damage{"MoreAfterTheLayers", HEAD + "text\nabc\nabc\nattributes\n...\n...\n\n...\n",
               "art.zart:11: more after the 2 rows of attributes (from line 8): only comments may follow them"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace textart
