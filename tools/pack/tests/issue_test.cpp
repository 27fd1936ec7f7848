// The issue's layout as assembled, and `list` reading it back, whole or damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>

#include "tools/pack/issue_builder.h"
#include "tools/pack/issue_listing.h"
#include "tools/pack/program_file.h"
#include "tools/pack/tests/fixtures.h"

namespace pack {
namespace {

using testing::PrintTo;

using testing::Bytes;
using testing::bareProgram;
using testing::ScratchFolder;

Article textArticle(int lines, uint8_t fill) {
  return {PlainText, static_cast<uint16_t>(lines), Bytes(lines * 80, fill)};
}
Article colourArticle(int lines, uint8_t fill) {
  return {AttrText, static_cast<uint16_t>(lines), Bytes(lines * 160, fill)};
}
Article pictureArticle(uint8_t fill) { return {Picture, 0, Bytes(64768, fill)}; }

IssueSections sampleSections() {
  IssueSections s;
  s[0].push_back({"Welcome", "the Zephyrine team", textArticle(3, 'w')});
  s[0].push_back({std::string(40, 'T'), std::string(40, 'A'), colourArticle(2, 'c')});
  s[4].push_back({"Picture", "the Zephyrine team", pictureArticle('p')});
  for (int k : {1, 2, 3, 5, 6, 7, 8}) s[k].push_back({"Closing", "the Zephyrine team", colourArticle(1, 'z')});
  return s;
}

const ArticleEntry& entryAt(const Bytes& issue, size_t at) { return *reinterpret_cast<const ArticleEntry*>(&issue[at]); }

TEST(AssembleIssue, LaysOutTheIndexThenTheDataInIndexOrder) {
  Bytes issue = assembleIssue(sampleSections());
  // Section 0: count 2 and two entries.
  EXPECT_EQ(issue[0], 2);
  EXPECT_EQ(issue[1], 0);
  const ArticleEntry& first = entryAt(issue, 2);
  const ArticleEntry& second = entryAt(issue, 2 + 87);
  EXPECT_STREQ(first.title, "Welcome");
  for (size_t i = std::strlen("Welcome"); i < 40; ++i) EXPECT_EQ(first.title[i], 0);  // zero behind the NUL
  EXPECT_EQ(first.type, PlainText);
  EXPECT_EQ(uint16_t{first.lines}, 3);  // copied out: a packed field cannot be bound to a reference
  EXPECT_EQ(uint32_t{first.offset}, 0u);
  EXPECT_EQ(std::string(second.title, 40), std::string(40, 'T'));  // a full field has no NUL
  EXPECT_EQ(second.type, AttrText);
  EXPECT_EQ(uint32_t{second.offset}, 240u);

  size_t dataBase = 18 + 87 * 10;
  EXPECT_EQ(issue[dataBase], 'w');
  EXPECT_EQ(issue[dataBase + 240], 'c');
  EXPECT_EQ(issue[dataBase + 240 + 320], 0xFF);  // the spare byte behind a colour article
  // Section 4's picture comes after sections 1 to 3, each one colour line and its spare byte.
  size_t pictureEntry = 2 + 87 * 2 + 3 * (2 + 87) + 2;
  EXPECT_EQ(entryAt(issue, pictureEntry).type, Picture);
  EXPECT_EQ(uint32_t{entryAt(issue, pictureEntry).offset}, 240u + 321 + 3 * 161);
  // The last article ends at the end of the issue, with its spare byte.
  EXPECT_EQ(issue.size(), dataBase + 240 + 321 + 3 * 161 + 64768 + 4 * 161);
  EXPECT_EQ(issue.back(), 0xFF);
}

TEST(IssueListing, ReadsBackWhatWasBuilt) {
  IssueSections sections = sampleSections();
  Bytes program = bareProgram(5000);
  Bytes packed = packProgram(program, assembleIssue(sections), "zephy");
  IssueListing listing = listIssue(packed);
  EXPECT_TRUE(listing.sound()) << listing.stop;
  EXPECT_EQ(listing.issueOffset, 5000u);
  EXPECT_EQ(listing.dataBase, 5000u + 18 + 87 * 10);
  ASSERT_EQ(listing.articles.size(), 10u);
  size_t n = 0;
  for (int k = 0; k < 9; ++k) {
    for (const IssueArticle& a : sections[k]) {
      const ListedArticle& l = listing.articles[n++];
      EXPECT_EQ(l.section, k);
      EXPECT_EQ(std::string(l.entry.title, strnlen(l.entry.title, 40)), a.title);
      EXPECT_EQ(l.entry.type, a.article.type);
      EXPECT_EQ(uint16_t{l.entry.lines}, a.article.lines);
      EXPECT_EQ(l.size, a.article.data.size());
      EXPECT_TRUE(std::equal(a.article.data.begin(), a.article.data.end(),
                             packed.begin() + *listing.dataBase + l.entry.offset));
    }
  }
  std::ostringstream out;
  printListing(listing, "ZEPHY.EXE", out);
  EXPECT_NE(out.str().find("ZEPHY.EXE: "), std::string::npos);
  EXPECT_NE(out.str().find("Picture"), std::string::npos);
  EXPECT_EQ(out.str().find("damaged"), std::string::npos);
}

// The columns stay aligned for the largest numbers an entry can hold: a ten-digit offset
// ends where its heading does, with a space before it.
TEST(Listing, ColumnsHoldTenDigitOffsets) {
  IssueListing listing;
  for (uint32_t offset : {0u, 4'294'967'295u}) {
    ListedArticle a;
    a.entry.lines = 65'535;
    a.entry.offset = offset;
    a.size = 65'535;
    listing.articles.push_back(a);
  }
  std::ostringstream out;
  printListing(listing, "ZEPHY.EXE", out);
  std::istringstream lines(out.str());
  std::string first, heading, small, large;
  std::getline(lines, first), std::getline(lines, heading), std::getline(lines, small), std::getline(lines, large);
  size_t end = heading.find("offset") + 6;
  EXPECT_EQ(large.substr(end - 10, 10), "4294967295") << heading << '\n' << large;
  EXPECT_EQ(large[end - 11], ' ');
  EXPECT_EQ(small[end - 1], '0');
}

// An index of `counts`, each entry a one-line text article whose data follows.
Bytes indexOf(std::vector<int16_t> counts) {
  IssueSections s;
  for (size_t k = 0; k < counts.size(); ++k)
    for (int i = 0; i < counts[k]; ++i) s[k].push_back({"t", "a", textArticle(1, 'x')});
  return assembleIssue(s);
}

struct Damage {
  const char* name;
  std::function<Bytes()> file;
  std::string says;  // part of what `list` says
  bool loads;        // the index loads, only an article is at fault
};

class DamagedListingTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedListingTest, SaysPlainlyWhatIsWrong) {
  IssueListing listing = listIssue(GetParam().file());
  EXPECT_FALSE(listing.sound());
  EXPECT_EQ(listing.stop.empty(), GetParam().loads) << listing.stop;
  std::ostringstream out;
  printListing(listing, "ZEPHY.EXE", out);
  EXPECT_NE(out.str().find(GetParam().says), std::string::npos) << out.str();
}

Bytes packed(const Bytes& issue) { return packProgram(bareProgram(4000), issue, "zephy"); }
Bytes cut(Bytes b, size_t length) {
  b.resize(length);
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedListingTest,
    ::testing::Values(
        Damage{"NotAProgram", [] { return Bytes(300, 'x'); }, "no issue offset stamp", false},
        Damage{"BareProgram", [] { return bareProgram(); }, "bare program", false},
        Damage{"EndsInsideACount", [] { return cut(packed(indexOf({1, 1, 1, 1, 1, 1, 1, 1, 1})), 4000 + 3 * 89 + 1); },
               "before the whole count of section 3", false},
        Damage{"EndsInsideABlock", [] { return cut(packed(indexOf({2, 2, 2, 2, 2, 2, 2, 2, 2})), 4000 + 176 + 100); },
               "inside the 2 entries of section 1", false},
        Damage{"UnknownType",
               [] {
                 auto f = packed(indexOf({1, 0, 0, 0, 0, 0, 0, 0, 0}));
                 f[4000 + 2 + 86] = 7;
                 return f;
               },
               "type 7 is none of 0, 1 and 2", true},
        Damage{"TextOfNoLines",
               [] {
                 auto f = packed(indexOf({1, 0, 0, 0, 0, 0, 0, 0, 0}));
                 f[4000 + 2 + 84] = 0;
                 return f;
               },
               "a text article of 0 lines", true},
        Damage{"ArticlePastTheEnd", [] { auto f = packed(indexOf({1, 1, 1, 1, 1, 1, 1, 1, 1})); f.pop_back(); return f; },
               "reach past the end of the file: opening it, the magazine stops with error 8", true}),
    [](const auto& info) { return info.param.name; });

TEST(IssueListing, ASectionWithNoArticleIsAProblemThoughTheIndexLoads) {
  IssueListing listing = listIssue(packed(indexOf({1, 1, 0, 1, 1, 1, 1, 1, 0})));
  EXPECT_TRUE(listing.stop.empty()) << listing.stop;
  EXPECT_EQ(listing.emptySections, (std::vector<int>{2, 8}));
  EXPECT_FALSE(listing.sound());
  EXPECT_TRUE(listIssue(packed(indexOf({1, 1, 1, 1, 1, 1, 1, 1, 1}))).sound());
}

TEST(IssueListing, ACountOutsideTheRangeStopsTheIndex) {
  Bytes issue = indexOf({1, 1, 0, 0, 0, 0, 0, 0, 0});
  issue[2 + 87] = 65;  // section 1's count
  IssueListing listing = listIssue(packed(issue));
  EXPECT_EQ(listing.articles.size(), 1u);
  EXPECT_EQ(listing.stop,
            "section 1 has a count of 65 at byte 4089, outside 0 to 64: the magazine stops with error 4 (Invalid index "
            "file.)");
}

}  // namespace
}  // namespace pack
