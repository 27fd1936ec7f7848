#include "tools/textart/cp437.h"

#include <gtest/gtest.h>

#include <set>

#include "tools/textart/diagnostics.h"
#include "tools/textart/tests/fixtures.h"

namespace textart {
namespace {

using testing::PrintTo;

struct Mapping {
  char32_t character;
  int code;  // -1: code page 437 cannot show it
};

class Cp437MappingTest : public ::testing::TestWithParam<Mapping> {};

TEST_P(Cp437MappingTest, MapsEachCharacterToItsGlyph) {
  auto [c, code] = GetParam();
  auto got = toCp437(c);
  if (code < 0) {
    EXPECT_FALSE(got) << std::hex << unsigned(c);
  } else {
    ASSERT_TRUE(got) << std::hex << unsigned(c);
    EXPECT_EQ(*got, code);
    EXPECT_EQ(fromCp437(static_cast<uint8_t>(code)), c) << "and back";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Cp437MappingTest,
    ::testing::Values(
        // Low codes: glyphs in the fonts, which iconv refuses; our own table has them.
        Mapping{U'☺', 0x01}, Mapping{U'♥', 0x03}, Mapping{U'•', 0x07}, Mapping{U'◙', 0x0A}, Mapping{U'♪', 0x0D},
        Mapping{U'¶', 0x14}, Mapping{U'§', 0x15}, Mapping{U'→', 0x1A}, Mapping{U'▼', 0x1F}, Mapping{U'⌂', 0x7F},
        // ASCII and the high half through iconv.
        Mapping{U'A', 0x41}, Mapping{U'~', 0x7E}, Mapping{U'Ç', 0x80}, Mapping{U'░', 0xB0}, Mapping{U'╬', 0xCE},
        Mapping{U'█', 0xDB}, Mapping{U'ß', 0xE1}, Mapping{U'µ', 0xE6}, Mapping{U'■', 0xFE}, Mapping{0x00A0, 0xFF},
        // Control characters have no glyph, whatever iconv would make of them.
        Mapping{0x0000, -1}, Mapping{0x0007, -1}, Mapping{0x001B, -1}, Mapping{0x007F, -1}, Mapping{0x0085, -1},
        // Beyond the code page.
        Mapping{U'’', -1}, Mapping{U'—', -1}, Mapping{U'€', -1}, Mapping{U'😀', -1}));

TEST(Cp437, LookAlikesOfTheGreekGlyphsAreTaken) {
  EXPECT_EQ(toCp437(U'β'), 0xE1);  // the glyph iconv calls ß
  EXPECT_EQ(toCp437(U'μ'), 0xE6);  // the glyph iconv calls µ
  EXPECT_EQ(toCp437(0x2126), 0xEA);
}

// A font that maps these shows whatever the code page takes: each is a character toCp437
// takes to its code, every code but 00h is there, and no character twice.
TEST(Cp437, TheListOfCharactersIsEverythingToCp437Takes) {
  std::vector<Cp437Character> all = cp437Characters();
  std::set<char32_t> characters;
  std::set<int> codes;
  for (const Cp437Character& c : all) {
    EXPECT_EQ(toCp437(c.character), c.code) << std::hex << unsigned(c.character);
    EXPECT_TRUE(characters.insert(c.character).second) << std::hex << unsigned(c.character);
    codes.insert(c.code);
  }
  EXPECT_EQ(codes.size(), 255u);
  EXPECT_FALSE(codes.count(0));
  EXPECT_TRUE(characters.count(U'β'));
}

TEST(Cp437, EncodeLineNamesTheCharacterItCannotShow) {
  EXPECT_EQ(encodeLine("Caf\xC3\xA9 \xE2\x99\xA5", "m.toml", 3, "the title"), "Caf\x82 \x03");
  try {
    encodeLine("it\xE2\x80\x99s", "m.toml", 3, "the title");
    FAIL();
  } catch (const SourceError& e) {
    EXPECT_STREQ(e.what(), "m.toml:3: the title holds '\xE2\x80\x99' (U+2019), which code page 437 cannot show");
  }
  EXPECT_THROW(encodeLine("bad \xC3", "m.toml", 3, "the title"), SourceError);
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesOnlyWellFormedSequences) {
  size_t pos = 0;
  auto c = nextUtf8(GetParam().bytes, pos);
  EXPECT_EQ(c.has_value() && pos == GetParam().bytes.size(), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Test,
                         ::testing::Values(Utf8Case{"Ascii", "a", true}, Utf8Case{"TwoBytes", "\xC3\xA9", true},
                                           Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", true},
                                           Utf8Case{"Overlong", "\xC0\xAF", false},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                                           Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", false},
                                           Utf8Case{"CutShort", "\xE2\x99", false},
                                           Utf8Case{"LoneContinuation", "\x80", false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace textart
