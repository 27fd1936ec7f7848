/*
 * Turns small texts into articles with convertPlainText and checks the stored lines, the refusals
 * and the warnings. Tables feed two shared test bodies: one compares the converted lines through
 * linesOf, the other the message of the PackError thrown. Single tests cover zero filling, several
 * faults in one run, folded typography and the limit of 819 lines. Called without a Diagnostics,
 * the converter puts the first fault into the exception itself; with one, it lists faults there
 * and the exception gives the total.
 */
#include "tools/pack/plain_text.h"

#include <gtest/gtest.h>

#include "tools/pack/diagnostics.h"
#include "tools/pack/tests/fixtures.h"

namespace pack {
namespace {

using testing::PrintTo;

using testing::bytesOf;

// The article's lines as strings, each cut at its NUL.
std::vector<std::string> linesOf(const Article& a) {
  std::vector<std::string> lines;
  // The data must be a whole number of lines, because each step copies a full PLAIN_LINE_BYTES
  // without looking at what is left.
  for (size_t at = 0; at < a.data.size(); at += PLAIN_LINE_BYTES) {
    std::string line(a.data.begin() + at, a.data.begin() + at + PLAIN_LINE_BYTES);
    // A line that fills its width has no NUL, so a failed search means the whole line is text.
    line.resize(line.find('\0') == std::string::npos ? PLAIN_LINE_BYTES : line.find('\0'));
    lines.push_back(line);
  }
  return lines;
}

struct TextCase {
  const char* name;
  std::string input;
  bool wrap;
  std::vector<std::string> lines;
};

class PlainTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PlainTextTest, ConvertsToLinesOfEightyBytes) {
  const TextCase& c = GetParam();
  Article a = convertPlainText(bytesOf(c.input), "a.txt", {c.wrap});
  EXPECT_EQ(a.type, PlainText);
  EXPECT_EQ(a.lines, c.lines.size());
  EXPECT_EQ(a.data.size(), c.lines.size() * PLAIN_LINE_BYTES);
  EXPECT_EQ(linesOf(a), c.lines);
}

const std::string X80(80, 'x');

// Tab stops count columns from zero: in "1234567\t8" the tab stands at column 7 and gives one
// space; in "12345678\t9" it stands at column 8 and runs to 16, giving eight. In WrapsAtSpaces, 70
// + 6 = 76 columns fit and the next word would make 82, so the line breaks there and the space at
// the break is dropped.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlainTextTest,
    ::testing::Values(
        TextCase{"OneLine", "Hello", false, {"Hello"}},
        TextCase{"FinalBreakAddsNoLine", "a\nb\n", false, {"a", "b"}},
        TextCase{"EmptyLinesKept", "a\n\n\nb", false, {"a", "", "", "b"}},
        TextCase{"CrLfAndCr", "a\r\nb\rc", false, {"a", "b", "c"}},
        TextCase{"ByteOrderMarkDropped", "\xEF\xBB\xBFtop", false, {"top"}},
        TextCase{"TabsStopEveryEight", "a\tb\n\tc\n1234567\t8\n12345678\t9", false,
                 {"a       b", "        c", "1234567 8", "12345678        9"}},
        TextCase{"TrailingSpacesDropped", "word   \t\nx ", false, {"word", "x"}},
        TextCase{"EightyColumnsFit", X80, false, {X80}},
        TextCase{"SpacesBeyondEightyAreNotColumns", X80 + "    ", false, {X80}},
        TextCase{"Cp437Glyphs", "\xE2\x99\xA5 caf\xC3\xA9 \xE2\x96\x88\xE2\x95\x90", false, {"\x03 caf\x82 \xDB\xCD"}},
        TextCase{"WrapsAtSpaces", std::string(70, 'a') + " bbbbb ccccc dd", true,
                 {std::string(70, 'a') + " bbbbb", "ccccc dd"}},
        TextCase{"WrapCutsAWordLongerThanALine", std::string(100, 'w'), true,
                 {std::string(80, 'w'), std::string(20, 'w')}},
        TextCase{"WrapLeavesShortLinesAlone", "short\nlines", true, {"short", "lines"}}),
    [](const auto& info) { return info.param.name; });

TEST(PlainText, ALineOfEightyCharactersHasNoNulAndAShortOneIsZeroFilled) {
  // The break itself is not stored: 80 characters and "ab" make two lines of 80 bytes, and the
  // second starts at byte 80 with nothing between.
  Article a = convertPlainText(bytesOf(X80 + "\nab"), "a.txt");
  ASSERT_EQ(a.data.size(), 160u);
  EXPECT_EQ(std::string(a.data.begin(), a.data.begin() + 80), X80);
  EXPECT_EQ(a.data[80], 'a');
  EXPECT_EQ(a.data[81], 'b');
  for (size_t i = 82; i < 160; ++i) EXPECT_EQ(a.data[i], 0) << i;
}

struct Refusal {
  const char* name;
  std::string input;
  std::string message;
};

class PlainTextRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(PlainTextRefusalTest, NamesTheFileAndTheLine) {
  try {
    convertPlainText(bytesOf(GetParam().input), "story.txt");
    FAIL() << "accepted";
  } catch (const PackError& e) {
    EXPECT_EQ(e.what(), GetParam().message);
  }
}

// Columns and bytes are counted from one. A character of several UTF-8 bytes takes one column, so
// the opening quote after "two " is in column 5, while broken encoding is placed by byte. After 75
// characters a tab runs to column 80 and the "z" lands in the 81st. The Nul case gives its length,
// since a string made from the bare literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlainTextRefusalTest,
    ::testing::Values(
        Refusal{"LineOverEighty", "ok\n" + X80 + "y\n",
                "story.txt:2: the line is 81 columns wide; the reader shows 80 (set wrap = true in the manifest to wrap it)"},
        Refusal{"TabsPushingPastEighty", std::string(75, 'x') + "\tz",
                "story.txt:1: the line is 81 columns wide; the reader shows 80 (set wrap = true in the manifest to wrap it)"},
        Refusal{"CharacterOutsideTheCodePage", "one\ntwo \xE2\x80\x9Cquoted\xE2\x80\x9D",
                "story.txt:2: column 5 holds '\xE2\x80\x9C' (U+201C), which code page 437 cannot show "
                "(typography = \"plain\" in the manifest folds it to \")"},
        Refusal{"ControlCharacter", "bell\x07", "story.txt:1: column 5 holds control character U+0007, which code page 437 cannot show"},
        Refusal{"FormFeed", "page\x0Cnext", "story.txt:1: column 5 holds control character U+000C, which code page 437 cannot show"},
        Refusal{"Nul", std::string("a\0b", 3), "story.txt:1: column 2 holds control character U+0000, which code page 437 cannot show"},
        Refusal{"BadUtf8", "a\nb\xFF", "story.txt:2: not valid UTF-8 at byte 2 of the line"},
        Refusal{"Latin1NotUtf8", "caf\xE9", "story.txt:1: not valid UTF-8 at byte 4 of the line"},
        Refusal{"Empty", "", "story.txt: holds no text"},
        Refusal{"OnlyAByteOrderMark", "\xEF\xBB\xBF", "story.txt: holds no text"}),
    [](const auto& info) { return info.param.name; });

// A text with ten faults tells all ten in one run, each where it is; the columns after a
// refused character are still right.
TEST(PlainText, EveryFaultOfAFileIsToldInOneRun) {
  std::string text = "\xE2\x82\xAC and \xE2\x82\xAC\n" + X80 + "x\nok\nbell\x07\n";
  for (int i = 0; i < 6; ++i) text += "caf\xE9\n";
  Diagnostics d;
  try {
    convertPlainText(bytesOf(text), "story.txt", {}, &d);
    FAIL() << "accepted";
  } catch (const PackError& e) {
    // Wrapped in a string because EXPECT_EQ on two C strings compares their addresses.
    EXPECT_EQ(std::string(e.what()), "story.txt: 10 faults in all, listed above; nothing of it packed");
  }
  ASSERT_EQ(d.errors.size(), 10u);
  EXPECT_EQ(d.errors[0], "story.txt:1: column 1 holds '\xE2\x82\xAC' (U+20AC), which code page 437 cannot show");
  EXPECT_EQ(d.errors[1], "story.txt:1: column 7 holds '\xE2\x82\xAC' (U+20AC), which code page 437 cannot show");
  EXPECT_NE(d.errors[2].find("story.txt:2: the line is 81 columns wide"), std::string::npos);
  EXPECT_EQ(d.errors[3], "story.txt:4: column 5 holds control character U+0007, which code page 437 cannot show");
  EXPECT_EQ(d.errors[9], "story.txt:10: not valid UTF-8 at byte 4 of the line");

  // Past twenty the rest are counted, not listed.
  Diagnostics many;
  EXPECT_THROW(convertPlainText(bytesOf(std::string(30, '\x07')), "bells.txt", {}, &many), PackError);
  EXPECT_EQ(many.errors.size(), 20u);
}

// Asked for, the word processor's typography folds to plain characters, with a warning that
// counts them; the euro sign has no plain form and is still refused.
TEST(PlainText, TypographyFoldsToPlainCharactersWhenAskedFor) {
  // Four quotes, two dashes, an ellipsis and a no-break space make the eight that the warning
  // counts. The literal is split before "b" because a hex escape takes in all the hex digits that
  // follow it.
  std::string text = "\xE2\x80\x9CQuoted\xE2\x80\x9D \xE2\x80\x98so\xE2\x80\x99 \xE2\x80\x94 a\xE2\x80\x93" "b\xE2\x80\xA6\xC2\xA0!";
  Diagnostics d;
  PlainTextOptions plain;
  plain.foldTypography = true;
  Article a = convertPlainText(bytesOf(text), "t.txt", plain, &d);
  EXPECT_EQ(linesOf(a), std::vector<std::string>{"\"Quoted\" 'so' - a-b... !"});
  EXPECT_EQ(d.warnings, std::vector<std::string>{"t.txt: 8 typographic characters folded to plain ones (typography = \"plain\")"});
  EXPECT_THROW(convertPlainText(bytesOf(text), "t.txt", {}, &d), PackError);
  EXPECT_THROW(convertPlainText(bytesOf("5 \xE2\x82\xAC"), "t.txt", plain, &d), PackError);
}

TEST(PlainText, HoldsAtMost819Lines) {
  std::string text;
  // The final break adds no line, so 819 breaks give 819 lines, or 819 * 80 = 65520 bytes.
  for (int i = 0; i < 819; ++i) text += "line\n";
  EXPECT_EQ(convertPlainText(bytesOf(text), "long.txt").lines, 819);
  try {
    convertPlainText(bytesOf(text + "one more\n"), "long.txt");
    FAIL();
  } catch (const PackError& e) {
    EXPECT_STREQ(e.what(), "long.txt:820: the text reaches line 820; a plain text article holds at most 819 lines");
  }
}

TEST(PlainText, WrappedLinesCountTowardsTheLimit) {
  std::string text;
  // Unwrapped, 410 lines are well under the limit; cut into 80 and 20 characters they become 820,
  // one too many.
  for (int i = 0; i < 410; ++i) text += std::string(100, 'z') + "\n";  // two lines each
  EXPECT_THROW(convertPlainText(bytesOf(text), "long.txt", {true}), PackError);
}

}  // namespace
}  // namespace pack
