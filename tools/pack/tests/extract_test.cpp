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
#include "tools/pack/tests/odd_issues.h"
#include "tools/textart/ansi.h"
#include "tools/textart/cp437.h"

namespace pack {
namespace {

using testing::PrintTo;

using testing::bareProgram;
using testing::Bytes;
using testing::ScratchFolder;
using testing::textOf;

using testing::cat;
using testing::colour;
using testing::Entry;
using testing::everySection;
using testing::handIssue;
using testing::Index;
using testing::Odd;
using testing::picture;
using testing::program;
using testing::PROGRAM_BYTES;
using testing::someColour;
using testing::somePicture;
using testing::someText;
using testing::textOf80;
using testing::titled;

// What one trip out and back leaves for a test to check. `rebuilt` stays empty when `built` holds
// errors, so look at the errors before comparing bytes.
struct Extracted {
  IssueSources sources;
  std::string manifest;
  Diagnostics built;
  Bytes rebuilt;  // the packed program built again from what was extracted
};

// Extracts the issue packed behind the stand-in program into `folder`/out, and builds it again.
Extracted extractAndBuild(const Bytes& packed, const ScratchFolder& folder) {
  // The steps must run in this order, since each reads what the one before wrote: sources in
  // memory, files in the folder, the manifest read back from disk, the issue built from it. Going
  // through real files also tests the quoting, encoding and relative paths.
  Extracted e;
  e.sources = extractSources(packed, "ZEPHY.EXE");
  writeSources(e.sources, folder / "out", false);
  e.manifest = textOf(folder.read("out/issue.toml"));
  // Reading and building share one `Diagnostics`, so a fault from either step keeps the program
  // from being packed.
  Manifest m = readManifest(folder / "out/issue.toml", e.built);
  Bytes issue = buildIssue(m, e.built);
  if (e.built.errors.empty()) e.rebuilt = packProgram(program(), issue, "zephy");
  return e;
}

// Each `Odd` is one hand-made or built issue, with the text its manifest must and must not
// contain.
class RoundTripTest : public ::testing::TestWithParam<Odd> {};

TEST_P(RoundTripTest, BuildGivesBackTheSameIssueByteForByte) {
  ScratchFolder folder;
  Bytes packed = packProgram(program(), GetParam().issue(), "zephy");
  Extracted e = extractAndBuild(packed, folder);
  // The message after `<<` is evaluated only when the check fails, so `front()` is never called on
  // an empty list.
  EXPECT_TRUE(e.sources.faults.empty()) << e.sources.faults.front();
  ASSERT_TRUE(e.built.errors.empty()) << e.built.errors.front() << "\n" << e.manifest;
  // `EXPECT_TRUE` on the comparison prints the manifest when it fails, where `EXPECT_EQ` would
  // print two whole programs.
  EXPECT_TRUE(e.rebuilt == packed) << e.manifest;
  for (const std::string& part : GetParam().says) EXPECT_NE(e.manifest.find(part), std::string::npos) << part << "\n" << e.manifest;
  for (const std::string& part : GetParam().saysNot) EXPECT_EQ(e.manifest.find(part), std::string::npos) << part << "\n" << e.manifest;
  // A negative `files` means that the row makes no claim about the number of files.
  if (GetParam().files >= 0) {
    EXPECT_EQ(e.sources.files.size(), size_t(GetParam().files));
  }
}

INSTANTIATE_TEST_SUITE_P(Issues, RoundTripTest, ::testing::ValuesIn(testing::oddIssues()),
                         [](const auto& info) { return info.param.name; });

TEST(Extract, AnIssueThatBuildMadeComesOutInTheFilesItsEditorWouldWrite) {
  ScratchFolder folder;
  // Nine sections of one text each, of which two are then replaced: section 0 by text with code
  // page characters, section 1 by a coloured page.
  IssueSections s = everySection([](int k) { return someText("Section " + std::to_string(k)); });
  s[0][0] = titled("What's new: the *best* issue", textOf80({"Hello, \x01 and \xC9\xCD\xBB.", "", "Bye."}));
  s[1][0] = titled("A page", someColour());
  Extracted e = extractAndBuild(packProgram(program(), assembleIssue(s), "zephy"), folder);
  // The text comes out as UTF-8: byte 0x01 becomes the face, and 0xC9 0xCD 0xBB the top of a
  // double box. The padding to 80 columns is gone and the empty line is kept. In the file name the
  // apostrophe vanishes, while each run of other punctuation and spaces becomes one hyphen.
  EXPECT_EQ(textOf(folder.read("out/articles/whats-new-the-best-issue.txt")), "Hello, ☺ and ╔═╗.\n\nBye.\n");
  // The ANSI copy shows the same cells, for people to look at; the manifest uses the XBin.
  Diagnostics d;
  textart::CellImage shown =
      textart::readAnsi(folder.read("out/art/a-page.ans"), "a-page.ans", {80, 409, "", ""}, d);
  // Reading the ANSI copy back must give the characters and attributes of the article it was made
  // from.
  EXPECT_EQ(shown.cells, someColour().data);
  EXPECT_EQ(e.sources.articles, 9);
  EXPECT_TRUE(e.sources.notes.empty()) << e.sources.notes.front();
}

// Files are named after their titles with the letters kept readable.
TEST(Extract, FileNamesKeepAccentedLettersReadable) {
  // Accents are dropped and some letters spelled out, such as "ss" and "ae"; signs at either end
  // leave no hyphen. A title with nothing usable left, like the two Greek letters, falls back to
  // "article". "Stra\xC3\x9F" ends its literal there because the following `e` is a hex digit and
  // would be read as part of the escape.
  const std::pair<const char*, const char*> cases[] = {
      {"Caf\xC3\xA9 Z\xC3\xBCrich", "cafe-zurich"},  {"Stra\xC3\x9F" "e & \xC3\x86gir", "strasse-aegir"},
      {"The Editor's Note", "the-editors-note"},   {"\xE2\x95\x90\xE2\x95\x90 Menu \xE2\x95\x90\xE2\x95\x90", "menu"},
      {"\xCE\xB1\xCE\xB2", "article"},                {"", "article"},
  };
  for (const auto& [title, slug] : cases) EXPECT_EQ(slugOf(title), slug) << title;
}

TEST(Extract, TheAnsiCopyShowsEveryCellButFiveGlyphsThatAnsiTakesAsControls) {
  // The casts wrap modulo 256: i = 65 gives character 65 with attribute 190, and i = 256 starts
  // again at character 0 with attribute 255.
  Article a = colour(4, [](int i) { return std::pair<uint8_t, uint8_t>(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i)); });
  Diagnostics d;
  textart::CellImage shown = textart::readAnsi(ansiOf(a.data, "t", "a"), "x.ans", {80, 409, "", ""}, d);
  // This has to stop the test when it fails, as the loop indexes both arrays by the article's
  // size.
  ASSERT_EQ(shown.cells.size(), a.data.size());
  for (size_t i = 0; i < a.data.size(); i += 2) {
    uint8_t c = a.data[i];
    // Tab, line feed, carriage return, the DOS end-of-file mark and escape. The copy has a space
    // in their place, but the cell's attribute must still match, so the colours have no gaps.
    bool control = c == 0x09 || c == 0x0A || c == 0x0D || c == 0x1A || c == 0x1B;
    EXPECT_EQ(shown.cells[i], control ? ' ' : c) << "cell " << i / 2;
    EXPECT_EQ(shown.cells[i + 1], a.data[i + 1]) << "cell " << i / 2;
  }
}

TEST(Extract, EverySixBitValueAndEveryCodePageByteComesBack) {
  // Colour components have six bits in the issue and are written wider in the manifest; if two of
  // the 64 values met in one, a palette could not come back byte for byte.
  for (int c = 0; c < 64; ++c) EXPECT_EQ(dacValue(componentOf(static_cast<uint8_t>(c))), c) << c;
  // The same demand for text: no two bytes may map to one Unicode character. Byte 0 is not part of
  // this check.
  for (int b = 1; b < 256; ++b) EXPECT_EQ(textart::toCp437(textart::fromCp437(static_cast<uint8_t>(b))), b) << b;
}

// A damaged issue: what can be read is written, and each fault says where.
struct Damage {
  // `file` is a function, so the bytes are made when the row's test runs, not when the table is
  // registered.
  const char* name;
  std::function<Bytes()> file;
  std::vector<std::string> faults;  // each part of some fault
  int articles;                     // extracted with their file
  bool nothing = false;             // no index: nothing written
};

class DamagedExtractTest : public ::testing::TestWithParam<Damage> {};

// The issue goes right behind the program, so byte n of the issue is byte 4000 + n of the file.
// The expected messages count in file bytes.
Bytes packedIssue(const Bytes& issue) { return packProgram(program(), issue, "zephy"); }
// The copy taken by value is cut, so the caller's bytes stay whole. `length` should not exceed the
// size, since `resize` would then add zeros instead.
Bytes cutTo(Bytes b, size_t length) {
  b.resize(length);
  return b;
}
// The damage below is aimed by this layout. A section is a 2-byte count and one 87-byte entry, so
// section k's count is at 89k and the data starts at 9 * 89 = 801, byte 4801 of the file. Inside
// an entry the offset is at 80, the line count at 84 and the type at 86. Each text takes 240
// bytes.
Bytes nineTexts() { return assembleIssue(everySection([](int k) { return someText("Section " + std::to_string(k)); })); }
// Nine sections of two text articles each: section k's entries start at 2 + 176k.
Bytes eighteenTexts() {
  IssueSections s = everySection([](int k) { return someText("Section " + std::to_string(k)); });
  // The second entry makes a section 2 + 2 * 87 = 176 bytes long, and lets a cut fall between two
  // entries of one section.
  for (auto& section : s) section.push_back(titled("Second", someText("two")));
  return assembleIssue(s);
}
Bytes withByte(Bytes b, size_t at, uint8_t value) {
  // `at` throws when the position is outside the issue, so a wrong position fails the test instead
  // of writing elsewhere.
  b.at(at) = value;
  return b;
}

TEST_P(DamagedExtractTest, WritesWhatCanBeReadAndSaysWhereItStops) {
  ScratchFolder folder;
  IssueSources sources = extractSources(GetParam().file(), "ZEPHY.EXE");
  // The faults are joined so that each expected part may stand in any of them, in any order.
  std::string faults;
  for (const std::string& f : sources.faults) faults += f + "\n";
  for (const std::string& part : GetParam().faults) EXPECT_NE(faults.find(part), std::string::npos) << part << "\n" << faults;
  EXPECT_EQ(sources.nothing, GetParam().nothing);
  EXPECT_EQ(sources.articles, GetParam().articles);
  // With no index there is nothing to write, so the checks on the folder don't apply.
  if (sources.nothing) return;
  writeSources(sources, folder / "out", false);
  // The manifest reads (build refuses what is missing), and all went into the folder.
  Diagnostics d;
  // An article that could not be extracted must leave a manifest that still parses, so an editor
  // can mend it and build again.
  EXPECT_NO_THROW(readManifest(folder / "out/issue.toml", d));
  // The one entry is `out`; a file written beside it would be counted too.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// Two cuts worked through: 3 * 89 + 1 = 268 leaves one byte of section 3's count, so the file ends
// at 4268. In the 18-text issue, 176 + 2 + 100 leaves 100 bytes of section 1's entries: one whole
// entry of 87 and 13 bytes of the next, hence "1 of the 2". A broken count stops the index, and no
// article is extracted; a broken entry costs only its own article, leaving 8.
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
                 // Unsigned arithmetic wraps: 2^32 - 4801 = 4294962495, and adding the data's
                 // start at 4801 gives 0 again in 32 bits. A check of the wrapped sum against the
                 // file's end alone would accept it.
                 uint32_t offset = uint32_t(0) - 4801;
                 // `memcpy` because the field lies at byte 82 of the issue, which is not aligned
                 // for a 32-bit write.
                 std::memcpy(&issue[2 + 80], &offset, 4);
                 return packedIssue(issue);
               },
               {"section 0 entry 0 (\"Article 0\"): its offset 4294962495 wraps round to byte 0 of the file"}, 8},
        Damage{"ColourTextOf410Lines",
               [] {
                 Bytes issue = assembleIssue(everySection([](int) { return someColour(); }));
                 // The line count is stored low byte first: 410 is 154 + 1 * 256. At 160 bytes a
                 // line it claims 410 * 160 = 65600 bytes. Only the count changes; the data stays
                 // as short as it was.
                 issue[2 + 84] = 410 & 0xFF;
                 issue[2 + 85] = 410 >> 8;
                 return packedIssue(issue);
               },
               {"section 0 entry 0 (\"Article 0\"): 65600 bytes are more than the reader's buffer"}, 8}),
    [](const auto& info) { return info.param.name; });

TEST(Extract, AnArticlePastTheEndLeavesTheOthersInPlaceAndSaysWhyInTheManifest) {
  ScratchFolder folder;
  Bytes packed = packedIssue(nineTexts());
  // Losing the last byte harms only section 8's text, which needs the file to reach 6961.
  packed.pop_back();
  IssueSources sources = extractSources(packed, "ZEPHY.EXE");
  // The reason stands in a comment where the `file` key would be, so the manifest explains the gap
  // by itself.
  EXPECT_NE(sources.manifest.find("# file: not extracted: its data, bytes 6721 to 6961, reach past the end"),
            std::string::npos)
      << sources.manifest;
  // The others keep their offsets, since one is missing from between them.
  EXPECT_NE(sources.manifest.find("offset = 1680"), std::string::npos) << sources.manifest;
}

// Each test gets its own extracted sources and its own folder, so what one test writes can't
// affect the next.
class OutputFolderTest : public ::testing::Test {
 protected:
  IssueSources sources = extractSources(packedIssue(nineTexts()), "ZEPHY.EXE");
  ScratchFolder folder;
};

TEST_F(OutputFolderTest, AFolderThatHoldsAnythingIsRefusedUnlessForced) {
  folder.write("out/keep.txt", "mine");
  // The refusal must come before the first write: neither the manifest nor the subfolder may exist
  // afterwards.
  EXPECT_THROW(writeSources(sources, folder / "out", false), PackError);
  EXPECT_FALSE(std::filesystem::exists(folder / "out/issue.toml"));
  EXPECT_FALSE(std::filesystem::exists(folder / "out/articles"));
  writeSources(sources, folder / "out", true);
  EXPECT_TRUE(std::filesystem::exists(folder / "out/issue.toml"));
  EXPECT_EQ(textOf(folder.read("out/keep.txt")), "mine");
}

TEST_F(OutputFolderTest, AFileWhereTheFolderShouldBeIsRefused) {
  folder.write("out", "a file");
  // Forcing allows a folder that isn't empty; it doesn't allow a file to be replaced by a folder.
  EXPECT_THROW(writeSources(sources, folder / "out", true), PackError);
  EXPECT_EQ(textOf(folder.read("out")), "a file");
}

TEST_F(OutputFolderTest, AMissingFolderIsMadeWithItsParents) {
  writeSources(sources, folder / "a/b/out", false);
  EXPECT_TRUE(std::filesystem::exists(folder / "a/b/out/articles/article-0.txt"));
}

TEST_F(OutputFolderTest, ALinkInsideTheFolderIsNeverFollowed) {
  std::filesystem::create_directories(folder / "elsewhere");
  // Were the link followed, the manifest's text would end up in this file.
  folder.write("victim.txt", "untouched");
  std::filesystem::create_directories(folder / "out");
  // A link where the manifest goes is replaced by the manifest itself.
  std::filesystem::create_symlink(folder / "victim.txt", folder / "out/issue.toml");
  writeSources(sources, folder / "out", true);
  EXPECT_FALSE(std::filesystem::is_symlink(folder / "out/issue.toml"));
  EXPECT_EQ(textOf(folder.read("victim.txt")), "untouched");

  // A link where a subfolder goes is refused rather than written through.
  std::filesystem::remove_all(folder / "out/articles");
  // The forced write above made `articles` a real folder, which had to be removed before a link
  // could take its name.
  std::filesystem::create_directory_symlink(folder / "elsewhere", folder / "out/articles");
  // A `try` rather than `EXPECT_THROW`, because the message is checked too. `ADD_FAILURE` records
  // the failure without throwing, so the check on `elsewhere` still runs.
  try {
    writeSources(sources, folder / "out", true);
    ADD_FAILURE() << "written through a linked folder";
  } catch (const PackError& e) {
    // Where it stopped, and what it had written by then.
    EXPECT_NE(std::string(e.what()).find("articles: is not a folder"), std::string::npos) << e.what();
    // The count is 0 because the first article already needs the linked subfolder.
    EXPECT_NE(std::string(e.what()).find("stopped with 0 of"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder / "elsewhere"));
}

}  // namespace
}  // namespace pack
