// Colour text articles as the issue stores them: the art readers' cells in rows of 80, the
// rest of a narrower row blank, at most 409 rows.
#include "tools/pack/colour_text.h"

#include <gtest/gtest.h>

#include <functional>

#include "tools/pack/tests/fixtures.h"

namespace pack {
namespace {

using testing::PrintTo;

using testing::bytesOf;
using testing::sauceRecord;

using Converter = std::function<Article(std::span<const uint8_t>, const std::string&, Diagnostics&)>;

std::string xbinHeader(int width, int height) {
  return std::string("XBIN\x1A") + char(width) + '\0' + char(height) + '\0' + char(16) + '\0';
}

struct Narrow {
  const char* name;
  Converter convert;
  std::string input;  // two rows of "ab" on attribute 1Eh, two columns wide
  size_t warnings;    // binary text and XBin say that the rest of a row is blank
};

class NarrowArtTest : public ::testing::TestWithParam<Narrow> {};

TEST_P(NarrowArtTest, FillsTheRestOfEachRowWithBlanks) {
  Diagnostics d;
  Article a = GetParam().convert(bytesOf(GetParam().input), "art", d);
  EXPECT_EQ(a.type, AttrText);
  ASSERT_EQ(a.lines, 2);
  ASSERT_EQ(a.data.size(), 2u * 160);
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(a.data[row * 160], 'a');
    EXPECT_EQ(a.data[row * 160 + 1], 0x1E);
    EXPECT_EQ(a.data[row * 160 + 2], 'b');
    for (int column = 2; column < 80; ++column) {
      EXPECT_EQ(a.data[row * 160 + column * 2], ' ') << row << "," << column;
      EXPECT_EQ(a.data[row * 160 + column * 2 + 1], 0x07) << row << "," << column;
    }
  }
  EXPECT_EQ(d.warnings.size(), GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Art, NarrowArtTest,
    ::testing::Values(Narrow{"Ansi", convertAnsi, "\x1B[1;33;44mabab" + sauceRecord(1, 1, 2, 0), 0},
                      Narrow{"BinaryText", convertBinaryText, "a\x1E" "b\x1E" "a\x1E" "b\x1E" + sauceRecord(5, 1, 0, 0), 1},
                      Narrow{"XBin", convertXBin, xbinHeader(2, 2) + "a\x1E" "b\x1E" "a\x1E" "b\x1E", 1}),
    [](const auto& info) { return info.param.name; });

TEST(ColourText, RefusesArtWithNoRowsOrMoreThanAnArticleHolds) {
  Diagnostics d;
  struct Refused {
    Converter convert;
    std::string input;
    std::string says;
  };
  for (const Refused& r :
       {Refused{convertAnsi, "\x1B[2J\x1B[0m", "art: holds no art: a colour article needs at least one line"},
        Refused{convertBinaryText, "", "art: holds no art: a colour article needs at least one line"},
        Refused{convertAnsi, "\x1B[410;1Hz", "art:410: the art reaches row 410; a colour article holds at most 409 lines"},
        Refused{convertXBin, xbinHeader(80, 0) + "", "art: is an XBin of no cells"}}) {
    try {
      r.convert(bytesOf(r.input), "art", d);
      ADD_FAILURE() << r.says;
    } catch (const PackError& e) {
      EXPECT_EQ(e.what(), r.says);
    }
  }
}

}  // namespace
}  // namespace pack
