// `extract` and back: an issue's sources written out, then built again, give the same issue
// byte for byte, for issues as `build` makes them and for odd ones made by hand; a damaged
// issue gives what can be read and says where it stops; nothing is written outside the folder.
#include "tools/pack/issue_extractor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "tools/pack/issue_builder.h"
#include "tools/pack/manifest.h"
#include "tools/pack/picture.h"
#include "tools/pack/program_file.h"
#include "tools/pack/source_writers.h"
#include "tools/pack/tests/fixtures.h"
#include "tools/textart/ansi.h"
#include "tools/textart/cp437.h"

namespace pack {
namespace {

using testing::PrintTo;

using testing::bareProgram;
using testing::Bytes;
using testing::ScratchFolder;
using testing::textOf;

constexpr size_t PROGRAM_BYTES = 4000;
// The stand-in for the bare program, the same for every packing here.
const Bytes& program() {
  static const Bytes bare = bareProgram(PROGRAM_BYTES);
  return bare;
}

// An index entry as the issue holds it, for issues laid out by hand.
struct Entry {
  std::string title;  // code page 437, copied into the field as it is (NULs and all)
  std::string author;
  uint8_t type;
  uint16_t lines;
  uint32_t offset;
};
using Index = std::array<std::vector<Entry>, SECTION_COUNT>;

// The issue's bytes written out directly: the nine counts and their entries, then `data`.
Bytes handIssue(const Index& index, const Bytes& data) {
  Bytes out;
  for (const auto& section : index) {
    out.push_back(static_cast<uint8_t>(section.size()));
    out.push_back(0);
    for (const Entry& e : section) {
      ArticleEntry entry{};
      std::memcpy(entry.title, e.title.data(), std::min<size_t>(e.title.size(), ENTRY_TEXT_SIZE));
      std::memcpy(entry.author, e.author.data(), std::min<size_t>(e.author.size(), ENTRY_TEXT_SIZE));
      entry.offset = e.offset;
      entry.lines = e.lines;
      entry.type = e.type;
      const auto* bytes = reinterpret_cast<const uint8_t*>(&entry);
      out.insert(out.end(), bytes, bytes + sizeof entry);
    }
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Plain text: each string one 80-byte line, as it is (NULs and all), zero behind it.
Article textOf80(const std::vector<std::string>& lines) {
  Article a{PlainText, static_cast<uint16_t>(lines.size()), {}};
  for (const std::string& line : lines) {
    Bytes l(80, 0);
    std::copy_n(line.begin(), std::min<size_t>(line.size(), 80), l.begin());
    a.data.insert(a.data.end(), l.begin(), l.end());
  }
  return a;
}

Article colour(int rows, std::function<std::pair<uint8_t, uint8_t>(int)> cell) {
  Article a{AttrText, static_cast<uint16_t>(rows), {}};
  for (int i = 0; i < rows * 80; ++i) {
    auto [character, attribute] = cell(i);
    a.data.push_back(character);
    a.data.push_back(attribute);
  }
  return a;
}

Article picture(std::function<uint8_t(int)> pixel, std::function<uint8_t(int)> palette) {
  Article a{Picture, 0, Bytes(64768)};
  for (int i = 0; i < 64000; ++i) a.data[i] = pixel(i);
  for (int i = 0; i < 768; ++i) a.data[64000 + i] = palette(i);
  return a;
}

Article someText(const std::string& words) { return textOf80({words, "", "The end."}); }
Article someColour() { return colour(2, [](int i) { return std::pair<uint8_t, uint8_t>(0xB0 + i % 3, 0x1E); }); }
Article somePicture() {
  return picture([](int i) { return static_cast<uint8_t>(i / 320); }, [](int i) { return static_cast<uint8_t>(i % 64); });
}

IssueArticle titled(const std::string& title, Article a) { return {title, "the Zephyrine team", std::move(a)}; }

// Every section given one article, as build would lay them out.
IssueSections everySection(std::function<Article(int)> articleOf) {
  IssueSections s;
  for (int k = 0; k < SECTION_COUNT; ++k) s[k].push_back(titled("Article " + std::to_string(k), articleOf(k)));
  return s;
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Extracted {
  IssueSources sources;
  std::string manifest;
  Diagnostics built;
  Bytes rebuilt;  // the packed program built again from what was extracted
};

// Extracts the issue packed behind the stand-in program into `folder`/out, and builds it again.
Extracted extractAndBuild(const Bytes& packed, const ScratchFolder& folder) {
  Extracted e;
  e.sources = extractSources(packed, "ZEPHY.EXE");
  writeSources(e.sources, folder / "out", false);
  e.manifest = textOf(folder.read("out/issue.toml"));
  Manifest m = readManifest(folder / "out/issue.toml", e.built);
  Bytes issue = buildIssue(m, e.built);
  if (e.built.errors.empty()) e.rebuilt = packProgram(program(), issue, "zephy");
  return e;
}

struct Odd {
  const char* name;
  std::function<Bytes()> issue;
  std::vector<std::string> says = {};     // in the manifest
  std::vector<std::string> saysNot = {};  // never in it
  int files = -1;                         // how many files are written, where it matters
};

class RoundTripTest : public ::testing::TestWithParam<Odd> {};

TEST_P(RoundTripTest, BuildGivesBackTheSameIssueByteForByte) {
  ScratchFolder folder;
  Bytes packed = packProgram(program(), GetParam().issue(), "zephy");
  Extracted e = extractAndBuild(packed, folder);
  EXPECT_TRUE(e.sources.faults.empty()) << e.sources.faults.front();
  ASSERT_TRUE(e.built.errors.empty()) << e.built.errors.front() << "\n" << e.manifest;
  EXPECT_TRUE(e.rebuilt == packed) << e.manifest;
  for (const std::string& part : GetParam().says) EXPECT_NE(e.manifest.find(part), std::string::npos) << part << "\n" << e.manifest;
  for (const std::string& part : GetParam().saysNot) EXPECT_EQ(e.manifest.find(part), std::string::npos) << part << "\n" << e.manifest;
  if (GetParam().files >= 0) {
    EXPECT_EQ(e.sources.files.size(), size_t(GetParam().files));
  }
}

const std::vector<std::string> PACKERS_OWN_LAYOUT = {"offset =", "[data]"};

INSTANTIATE_TEST_SUITE_P(
    Issues, RoundTripTest,
    ::testing::Values(
        Odd{"TextColourAndPicture",
            [] {
              return assembleIssue(everySection([](int k) {
                return k % 3 == 0 ? someText("Words " + std::to_string(k)) : k % 3 == 1 ? someColour() : somePicture();
              }));
            },
            {"art/article-1.xb", "pictures/article-2.png", "articles/article-0.txt"},
            PACKERS_OWN_LAYOUT,
            // Three texts; one colour page (and its ANSI copy) and one picture, each used thrice.
            6},
        Odd{"EmptySections",
            [] {
              IssueSections s;
              s[0].push_back(titled("First", someText("one")));
              s[4].push_back(titled("Middle", someColour()));
              return assembleIssue(s);
            },
            {"empty = true"},
            PACKERS_OWN_LAYOUT},
        Odd{"NoArticleAtAll", [] { return assembleIssue(IssueSections{}); }, {"empty = true"}, PACKERS_OWN_LAYOUT},
        Odd{"NoArticleAtAllButBytesBehindTheIndex",
            [] { return handIssue(Index{}, Bytes{0x1B, 0x00, 0xFF}); },
            {"empty = true", "spare = \"data/spare.bin\""}},
        Odd{"FortyCharacterFieldsWithoutNul",
            [] {
              IssueSections s = everySection([](int) { return someText("x"); });
              s[0][0].title = std::string(40, '\xCD');  // ═
              s[0][0].author = "the Zephyrine team, " + std::string(20, '\xB1');
              s[1][0].title = std::string(39, 'T') + " ";  // a space is kept where a NUL would be
              return assembleIssue(s);
            },
            {"title = \"════════════════════════════════════════\"", "TTT \""},
            PACKERS_OWN_LAYOUT},
        Odd{"EveryByteInATitleOrAuthor",
            [] {
              IssueSections s = everySection([](int) { return someText("x"); });
              for (int k = 0; k < 7; ++k) {
                std::string title, author;
                for (int b = 1 + 40 * k; b <= std::min(255, 40 * (k + 1)); ++b) {
                  title += static_cast<char>(b);
                  author += static_cast<char>(256 - b);
                }
                s[k][0].title = title;
                s[k][0].author = author;
              }
              return assembleIssue(s);
            },
            {"\\\"", "\\\\", "☺☻♥"},
            {"\\u0000"}},
        Odd{"BytesBehindTheNulOfATitleOrAuthor",
            [] {
              IssueSections s = everySection([](int) { return someText("x"); });
              s[0][0].title = std::string("Shown\0\0hidden", 13);
              s[0][0].author = std::string("\0x", 2);  // NUL-led: nothing is shown
              return assembleIssue(s);
            },
            {"title = \"Shown\\u0000\\u0000hidden\"", "author = \"\\u0000x\""}},
        Odd{"NulLedAndEightyColumnLines",
            [] {
              return assembleIssue(everySection([](int) {
                return textOf80({"", std::string(80, 'x'), std::string(79, ' ') + "z", "", std::string(80, '\xDB'), ""});
              }));
            },
            {},
            {"trim", "lines"}},
        Odd{"LinesThatEndInSpaces",
            [] {
              return assembleIssue(everySection([](int) { return textOf80({"ends in spaces   ", std::string(80, ' '), "x"}); }));
            },
            {"trim = false"},
            {"type = \"lines\""}},
        Odd{"BytesBehindTheNulOfALine",
            [] {
              return assembleIssue(everySection([](int) {
                return textOf80({std::string("shown\0hidden", 12), std::string("\0all hidden", 11), "plain"});
              }));
            },
            {"type = \"lines\"", "file = \"articles/article-0.lines\""}},
        Odd{"EveryByteInText",
            [] {
              return assembleIssue(everySection([](int) {
                std::vector<std::string> lines(4);
                for (int b = 1; b < 256; ++b) lines[(b - 1) / 80] += static_cast<char>(b);
                return textOf80(lines);
              }));
            },
            {},
            {"type = \"lines\"", "trim"}},
        Odd{"ColourTextWithEveryAttribute",
            [] {
              return assembleIssue(everySection([](int) {
                return colour(4, [](int i) { return std::pair<uint8_t, uint8_t>('A' + i % 26, static_cast<uint8_t>(i)); });
              }));
            }},
        Odd{"ColourTextWithEveryCharacter",
            [] {
              return assembleIssue(everySection([](int) {
                return colour(4, [](int i) { return std::pair<uint8_t, uint8_t>(static_cast<uint8_t>(i), 0x07); });
              }));
            }},
        Odd{"PictureWithEveryPaletteEntryDistinct",
            [] {
              return assembleIssue(everySection([](int) {
                // r climbs through all 64 values four times and g a quarter as fast, so each entry differs.
                return picture([](int i) { return static_cast<uint8_t>(i * 7 + i / 320); },
                               [](int i) {
                                 int entry = i / 3;
                                 return static_cast<uint8_t>(i % 3 == 0 ? entry % 64 : i % 3 == 1 ? entry / 4 : 63 - entry % 64);
                               });
              }));
            },
            {},
            {"palette"}},
        Odd{"PicturePaletteAbove63",
            [] {
              return assembleIssue(everySection([](int) {
                return picture([](int i) { return static_cast<uint8_t>(i); }, [](int i) { return static_cast<uint8_t>(i); });
              }));
            },
            {"palette = \"pictures/article-0.pal\""}},
        Odd{"PictureEntryThatGivesLines",
            [] {
              Index index;
              index[0].push_back({"Picture", "team", Picture, 7, 0});
              return handIssue(index, somePicture().data);
            },
            {"lines = 7"},
            PACKERS_OWN_LAYOUT},
        Odd{"AnArticleUsedTwice",
            [] {
              IssueSections s = everySection([](int k) { return someText("Section " + std::to_string(k)); });
              s[5].push_back(titled("Again", someText("Section 0")));
              s[6].push_back(titled("Colour again", someColour()));
              s[7].push_back(titled("Colour again", someColour()));
              return assembleIssue(s);
            },
            {"file = \"articles/article-0.txt\"", "file = \"art/colour-again.xb\""},
            PACKERS_OWN_LAYOUT,
            9 + 2},
        Odd{"TheLargestArticles",
            [] {
              IssueSections s = everySection([](int) { return someText("x"); });
              std::vector<std::string> lines(819, std::string(80, 'L'));
              s[0][0].article = textOf80(lines);
              s[1][0].article = colour(409, [](int i) { return std::pair<uint8_t, uint8_t>(i % 256, (i / 256) % 256); });
              return assembleIssue(s);
            },
            {},
            PACKERS_OWN_LAYOUT},
        Odd{"TwoEntriesSharingTheirData",
            [] {
              Index index;
              index[0].push_back({"One", "team", PlainText, 3, 0});
              index[3].push_back({"Same", "team", PlainText, 3, 0});
              return handIssue(index, someText("shared").data);
            },
            {"offset = 0"},
            {"[data]"}},
        Odd{"GapsBetweenAndBytesBehind",
            [] {
              Index index;
              index[0].push_back({"Text", "team", PlainText, 3, 0});
              index[1].push_back({"Colour", "team", AttrText, 2, 245});
              return handIssue(index, cat({someText("t").data, Bytes(5, 0xAA), someColour().data, Bytes{1, 2, 3}}));
            },
            {"[data]", "spare = \"data/spare.bin\"", "offset = 245"}},
        Odd{"ArticlesOutOfOrder",
            [] {
              Index index;
              index[0].push_back({"Second in the data", "team", PlainText, 3, 320});
              index[0].push_back({"First in the data", "team", AttrText, 2, 0});
              return handIssue(index, cat({someColour().data, someText("t").data}));
            },
            {"offset = 320"},
            {"[data]"}},
        Odd{"SpareByteThatIsNot0xFF",
            [] {
              Index index;
              index[0].push_back({"Colour", "team", AttrText, 2, 0});
              index[1].push_back({"Text", "team", PlainText, 3, 321});
              return handIssue(index, cat({someColour().data, Bytes{0x00}, someText("t").data}));
            },
            {"offset = 321", "[data]"}},
        Odd{"ColourTextWithoutItsSpareByte",
            [] {
              Index index;
              index[0].push_back({"Colour", "team", AttrText, 2, 0});
              index[1].push_back({"Text", "team", PlainText, 3, 320});
              return handIssue(index, cat({someColour().data, someText("t").data}));
            },
            {"offset = 320"},
            {"[data]"}},
        Odd{"ArticlesThatOverlap",
            [] {
              Index index;
              index[0].push_back({"Lines 1 to 3", "team", PlainText, 3, 0});
              index[1].push_back({"Lines 2 to 4", "team", PlainText, 3, 80});
              return handIssue(index, textOf80({"one", "two", "three", "four"}).data);
            },
            {"offset = 80"}}),
    [](const auto& info) { return info.param.name; });

TEST(Extract, AnIssueThatBuildMadeComesOutInTheFilesItsEditorWouldWrite) {
  ScratchFolder folder;
  IssueSections s = everySection([](int k) { return someText("Section " + std::to_string(k)); });
  s[0][0] = titled("What's new: the *best* issue", textOf80({"Hello, \x01 and \xC9\xCD\xBB.", "", "Bye."}));
  s[1][0] = titled("A page", someColour());
  Extracted e = extractAndBuild(packProgram(program(), assembleIssue(s), "zephy"), folder);
  EXPECT_EQ(textOf(folder.read("out/articles/whats-new-the-best-issue.txt")), "Hello, ☺ and ╔═╗.\n\nBye.\n");
  // The ANSI copy shows the same cells, for people to look at; the manifest uses the XBin.
  Diagnostics d;
  textart::CellImage shown =
      textart::readAnsi(folder.read("out/art/a-page.ans"), "a-page.ans", {80, 409, "", ""}, d);
  EXPECT_EQ(shown.cells, someColour().data);
  EXPECT_EQ(e.sources.articles, 9);
  EXPECT_TRUE(e.sources.notes.empty()) << e.sources.notes.front();
}

TEST(Extract, TheAnsiCopyShowsEveryCellButFiveGlyphsThatAnsiTakesAsControls) {
  Article a = colour(4, [](int i) { return std::pair<uint8_t, uint8_t>(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i)); });
  Diagnostics d;
  textart::CellImage shown = textart::readAnsi(ansiOf(a.data, "t", "a"), "x.ans", {80, 409, "", ""}, d);
  ASSERT_EQ(shown.cells.size(), a.data.size());
  for (size_t i = 0; i < a.data.size(); i += 2) {
    uint8_t c = a.data[i];
    bool control = c == 0x09 || c == 0x0A || c == 0x0D || c == 0x1A || c == 0x1B;
    EXPECT_EQ(shown.cells[i], control ? ' ' : c) << "cell " << i / 2;
    EXPECT_EQ(shown.cells[i + 1], a.data[i + 1]) << "cell " << i / 2;
  }
}

TEST(Extract, EverySixBitValueAndEveryCodePageByteComesBack) {
  for (int c = 0; c < 64; ++c) EXPECT_EQ(dacValue(componentOf(static_cast<uint8_t>(c))), c) << c;
  for (int b = 1; b < 256; ++b) EXPECT_EQ(textart::toCp437(textart::fromCp437(static_cast<uint8_t>(b))), b) << b;
}

// A damaged issue: what can be read is written, and each fault says where.
struct Damage {
  const char* name;
  std::function<Bytes()> file;
  std::vector<std::string> faults;  // each part of some fault
  int articles;                     // extracted with their file
  bool nothing = false;             // no index: nothing written
};

class DamagedExtractTest : public ::testing::TestWithParam<Damage> {};

Bytes packedIssue(const Bytes& issue) { return packProgram(program(), issue, "zephy"); }
Bytes cutTo(Bytes b, size_t length) {
  b.resize(length);
  return b;
}
Bytes nineTexts() { return assembleIssue(everySection([](int k) { return someText("Section " + std::to_string(k)); })); }
// Nine sections of two text articles each: section k's entries start at 2 + 176k.
Bytes eighteenTexts() {
  IssueSections s = everySection([](int k) { return someText("Section " + std::to_string(k)); });
  for (auto& section : s) section.push_back(titled("Second", someText("two")));
  return assembleIssue(s);
}
Bytes withByte(Bytes b, size_t at, uint8_t value) {
  b.at(at) = value;
  return b;
}

TEST_P(DamagedExtractTest, WritesWhatCanBeReadAndSaysWhereItStops) {
  ScratchFolder folder;
  IssueSources sources = extractSources(GetParam().file(), "ZEPHY.EXE");
  std::string faults;
  for (const std::string& f : sources.faults) faults += f + "\n";
  for (const std::string& part : GetParam().faults) EXPECT_NE(faults.find(part), std::string::npos) << part << "\n" << faults;
  EXPECT_EQ(sources.nothing, GetParam().nothing);
  EXPECT_EQ(sources.articles, GetParam().articles);
  if (sources.nothing) return;
  writeSources(sources, folder / "out", false);
  // The manifest reads (build refuses what is missing), and all went into the folder.
  Diagnostics d;
  EXPECT_NO_THROW(readManifest(folder / "out/issue.toml", d));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedExtractTest,
    ::testing::Values(
        Damage{"NotAProgram", [] { return Bytes(300, 'x'); }, {"no issue offset stamp"}, 0, true},
        Damage{"BareProgram", [] { return program(); }, {"bare program"}, 0, true},
        Damage{"CutInsideTheFirstCount", [] { return cutTo(packedIssue(nineTexts()), PROGRAM_BYTES + 1); },
               {"before the whole count of section 0 (bytes 4000 to 4002)"}, 0, true},
        Damage{"CutInsideACount", [] { return cutTo(packedIssue(nineTexts()), PROGRAM_BYTES + 3 * 89 + 1); },
               {"the index stops here: the file ends at byte 4268, before the whole count of section 3",
                "the titles and authors read are in the manifest"},
               0},
        Damage{"CutInsideEntries", [] { return cutTo(packedIssue(eighteenTexts()), PROGRAM_BYTES + 176 + 2 + 100); },
               {"inside the 2 entries of section 1 (bytes 4178 to 4352)", "(1 of the 2 entries of section 1 were read)"}, 0},
        Damage{"CountOf65", [] { return packedIssue(withByte(nineTexts(), 89, 65)); },
               {"section 1 has a count of 65 at byte 4089, outside 0 to 64"}, 0},
        Damage{"CountOfMinus1", [] { return packedIssue(withByte(withByte(nineTexts(), 89, 0xFF), 90, 0xFF)); },
               {"section 1 has a count of -1 at byte 4089"}, 0},
        Damage{"AnArticlePastTheEnd", [] { auto f = packedIssue(nineTexts()); f.pop_back(); return f; },
               {"section 8 entry 0 (\"Article 8\"): its data, bytes 6721 to 6961, reach past the end of the file"}, 8},
        Damage{"AnUnknownType", [] { return packedIssue(withByte(nineTexts(), 2 + 86, 7)); },
               {"section 0 entry 0 (\"Article 0\"): type 7 is none of 0, 1 and 2: not extracted"}, 8},
        Damage{"TextOfNoLines", [] { return packedIssue(withByte(nineTexts(), 2 + 84, 0)); },
               {"section 0 entry 0 (\"Article 0\"): a text article of 0 lines"}, 8},
        Damage{"AnOffsetThatWrapsRoundToTheProgram",
               [] {
                 // Data begins at 4801; this offset takes the magazine's 32-bit sum to byte 0.
                 Bytes issue = nineTexts();
                 uint32_t offset = uint32_t(0) - 4801;
                 std::memcpy(&issue[2 + 80], &offset, 4);
                 return packedIssue(issue);
               },
               {"section 0 entry 0 (\"Article 0\"): its offset 4294962495 wraps round to byte 0 of the file"}, 8},
        Damage{"ColourTextOf410Lines",
               [] {
                 Bytes issue = assembleIssue(everySection([](int) { return someColour(); }));
                 issue[2 + 84] = 410 & 0xFF;
                 issue[2 + 85] = 410 >> 8;
                 return packedIssue(issue);
               },
               {"section 0 entry 0 (\"Article 0\"): 65600 bytes are more than the reader's buffer"}, 8}),
    [](const auto& info) { return info.param.name; });

TEST(Extract, AnArticlePastTheEndLeavesTheOthersInPlaceAndSaysWhyInTheManifest) {
  ScratchFolder folder;
  Bytes packed = packedIssue(nineTexts());
  packed.pop_back();
  IssueSources sources = extractSources(packed, "ZEPHY.EXE");
  EXPECT_NE(sources.manifest.find("# file: not extracted: its data, bytes 6721 to 6961, reach past the end"),
            std::string::npos)
      << sources.manifest;
  // The others keep their offsets, since one is missing from between them.
  EXPECT_NE(sources.manifest.find("offset = 1680"), std::string::npos) << sources.manifest;
}

class OutputFolderTest : public ::testing::Test {
 protected:
  IssueSources sources = extractSources(packedIssue(nineTexts()), "ZEPHY.EXE");
  ScratchFolder folder;
};

TEST_F(OutputFolderTest, AFolderThatHoldsAnythingIsRefusedUnlessForced) {
  folder.write("out/keep.txt", "mine");
  EXPECT_THROW(writeSources(sources, folder / "out", false), PackError);
  EXPECT_FALSE(std::filesystem::exists(folder / "out/issue.toml"));
  EXPECT_FALSE(std::filesystem::exists(folder / "out/articles"));
  writeSources(sources, folder / "out", true);
  EXPECT_TRUE(std::filesystem::exists(folder / "out/issue.toml"));
  EXPECT_EQ(textOf(folder.read("out/keep.txt")), "mine");
}

TEST_F(OutputFolderTest, AFileWhereTheFolderShouldBeIsRefused) {
  folder.write("out", "a file");
  EXPECT_THROW(writeSources(sources, folder / "out", true), PackError);
  EXPECT_EQ(textOf(folder.read("out")), "a file");
}

TEST_F(OutputFolderTest, AMissingFolderIsMadeWithItsParents) {
  writeSources(sources, folder / "a/b/out", false);
  EXPECT_TRUE(std::filesystem::exists(folder / "a/b/out/articles/article-0.txt"));
}

TEST_F(OutputFolderTest, ALinkInsideTheFolderIsNeverFollowed) {
  std::filesystem::create_directories(folder / "elsewhere");
  folder.write("victim.txt", "untouched");
  std::filesystem::create_directories(folder / "out");
  // A link where the manifest goes is replaced by the manifest itself.
  std::filesystem::create_symlink(folder / "victim.txt", folder / "out/issue.toml");
  writeSources(sources, folder / "out", true);
  EXPECT_FALSE(std::filesystem::is_symlink(folder / "out/issue.toml"));
  EXPECT_EQ(textOf(folder.read("victim.txt")), "untouched");

  // A link where a subfolder goes is refused rather than written through.
  std::filesystem::remove_all(folder / "out/articles");
  std::filesystem::create_directory_symlink(folder / "elsewhere", folder / "out/articles");
  try {
    writeSources(sources, folder / "out", true);
    ADD_FAILURE() << "written through a linked folder";
  } catch (const PackError& e) {
    // Where it stopped, and what it had written by then.
    EXPECT_NE(std::string(e.what()).find("articles: is not a folder"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("stopped with 0 of"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder / "elsewhere"));
}

}  // namespace
}  // namespace pack
