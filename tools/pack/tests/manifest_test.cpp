// Every refusal of `build`, through the manifest and the converters it calls.
#include "tools/pack/manifest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "tools/pack/issue_builder.h"
#include "tools/pack/tests/fixtures.h"

namespace pack {
namespace {

using testing::PrintTo;

using testing::ScratchFolder;

std::string section(const std::string& name, const std::string& articles) {
  return "[[section]]\nname = \"" + name + "\"\n" + articles;
}
std::string article(const std::string& title, const std::string& file, const std::string& more = "",
                    const std::string& author = "the Zephyrine team") {
  return "[[section.article]]\ntitle = \"" + title + "\"\nauthor = \"" + author + "\"\nfile = \"" + file + "\"\n" + more;
}
// Nine sections of one article each; section k starts on line 6k + 1, its file key on 6k + 6.
std::string nineSections(std::function<std::string(int)> articlesOf = {}, int sections = 9) {
  std::string m;
  for (int k = 0; k < sections; ++k) m += section("S" + std::to_string(k), articlesOf ? articlesOf(k) : article("T", "a.txt"));
  return m;
}

// The first refusal of building this manifest, or "" when it builds.
std::string firstRefusal(const ScratchFolder& folder, const std::string& manifest, ManifestOptions options = {}) {
  folder.write("manifest.toml", manifest);
  Diagnostics d;
  try {
    Manifest m = readManifest(folder / "manifest.toml", d, options);
    if (d.errors.empty()) buildIssue(m, d);
  } catch (const PackError& e) {
    return e.what();
  }
  return d.errors.empty() ? "" : d.errors.front();
}

struct Refusal {
  const char* name;
  std::function<std::string()> manifest;
  std::string where;    // "manifest.toml:LINE"
  std::string message;  // a telling part of the message
  std::string file = "";  // for a fault in an article's file: its name, and its line where it has one
};

class BuildRefusalTest : public ::testing::TestWithParam<Refusal> {
 protected:
  void SetUp() override {
    folder.write("a.txt", "A short article.\n");
    std::string tall;
    for (int i = 0; i < 820; ++i) tall += "line\n";
    folder.write("tall.txt", tall);
    folder.write("wide.txt", "fits\n" + std::string(81, 'w') + "\n");
    folder.write("tall.bin", std::string(410 * 160, '\x07'));
    folder.write("small.png", testing::pngOf(32, 20, PNG_FORMAT_RGB, testing::Bytes(32 * 20 * 3)));
    folder.write("b.txt", "Another article.\n");
    folder.write("photo.png", testing::pngOf(320, 200, PNG_FORMAT_RGB, testing::Bytes(320 * 200 * 3)));
    folder.write("indexed.png", testing::pngOf(320, 200, PNG_FORMAT_RGB_COLORMAP, testing::Bytes(320 * 200), testing::Bytes(768)));
    folder.write("short.pal", std::string(700, '\0'));
    folder.write("vga.pal", std::string(768, '\0'));
    folder.write("odd.lines", std::string(100, 'x'));
  }
  ScratchFolder folder;
};

TEST_P(BuildRefusalTest, IsRefusedNamingTheManifestLineAndTheFileAndLine) {
  std::string refusal = firstRefusal(folder, GetParam().manifest());
  std::string where = (folder / GetParam().where).string() + ":";
  if (!GetParam().file.empty()) where += " " + (folder / GetParam().file).string() + ":";
  EXPECT_TRUE(refusal.starts_with(where)) << refusal;
  EXPECT_NE(refusal.find(GetParam().message), std::string::npos) << refusal;
}

INSTANTIATE_TEST_SUITE_P(
    Manifests, BuildRefusalTest,
    ::testing::Values(
        Refusal{"EightSections", [] { return nineSections({}, 8); }, "manifest.toml", "the manifest gives"},
        Refusal{"TenSections", [] { return nineSections() + section("S9", article("T", "a.txt")); }, "manifest.toml:55",
                "an issue has 9 sections"},
        Refusal{"SectionWithNoArticle",
                [] { return nineSections([](int k) { return k == 3 ? "" : article("T", "a.txt"); }); },
                "manifest.toml:19", "has no article; the magazine would stop with \"Invalid section.\""},
        Refusal{"SixtyFiveArticles",
                [] {
                  return nineSections([](int k) {
                    std::string many;
                    for (int i = 0; i < (k == 0 ? 65 : 1); ++i) many += article("T", "a.txt");
                    return many;
                  });
                },
                "manifest.toml:259", "has 65 articles; a section holds at most 64"},
        Refusal{"TitleOver40",
                [] { return nineSections([](int k) { return article(k == 1 ? std::string(41, 't') : "T", "a.txt"); }); },
                "manifest.toml:10", "the title has 41 characters; its field holds 40"},
        Refusal{"AuthorOver40",
                [] {
                  return nineSections([](int k) { return article("T", "a.txt", "", k == 2 ? std::string(41, 'a') : "x"); });
                },
                "manifest.toml:17", "the author line has 41 characters"},
        Refusal{"TitleCharacterOutsideTheCodePage",
                [] { return nineSections([](int k) { return article(k == 0 ? "\u201CQuoted\u201D" : "T", "a.txt"); }); },
                "manifest.toml:4", "(U+201C), which code page 437 cannot show"},
        Refusal{"MissingFile",
                [] { return nineSections([](int k) { return article("T", k == 4 ? "missing.txt" : "a.txt"); }); },
                "manifest.toml:30", "cannot be read: No such file or directory", "missing.txt"},
        Refusal{"PlainTextOver819Lines",
                [] { return nineSections([](int k) { return article("T", k == 0 ? "tall.txt" : "a.txt"); }); },
                "manifest.toml:6", "at most 819 lines", "tall.txt:820"},
        Refusal{"LineOver80ColumnsWithoutWrap",
                [] { return nineSections([](int k) { return article("T", k == 0 ? "wide.txt" : "a.txt"); }); },
                "manifest.toml:6", "the reader shows 80", "wide.txt:2"},
        Refusal{"ColourTextOver409Lines",
                [] { return nineSections([](int k) { return article("T", k == 0 ? "tall.bin" : "a.txt"); }); },
                "manifest.toml:6", "at most 409 lines", "tall.bin:410"},
        Refusal{"PictureNot320By200",
                [] { return nineSections([](int k) { return article("T", k == 0 ? "small.png" : "a.txt"); }); },
                "manifest.toml:6", "is 32x20; a picture must be 320x200", "small.png"},
        Refusal{"SyntaxError", [] { return nineSections() + "[[section]]\nname = \"unterminated\n"; }, "manifest.toml:56",
                ""},
        Refusal{"UnknownKey",
                [] { return nineSections([](int k) { return article("T", "a.txt", k == 0 ? "wrpa = true\n" : ""); }); },
                "manifest.toml:7", "unknown key `wrpa`"},
        Refusal{"UnknownType",
                [] { return nineSections([](int k) { return article("T", "a.txt", k == 0 ? "type = \"doc\"\n" : ""); }); },
                "manifest.toml:7", "type must be one of"},
        Refusal{"ExtensionThatTellsNothing",
                [] { return nineSections([](int k) { return article("T", k == 0 ? "story.art" : "a.txt"); }); },
                "manifest.toml:6", "give a type"},
        Refusal{"WrapOnAPicture",
                [] {
                  return nineSections([](int k) { return article("T", k == 0 ? "small.png" : "a.txt", k == 0 ? "wrap = true\n" : ""); });
                },
                "manifest.toml:7", "wrap applies to text articles only"},
        Refusal{"EmptyFileName",
                [] { return nineSections([](int k) { return article("T", k == 0 ? "" : "a.txt"); }); },
                "manifest.toml:6", "the article's file is an empty name"},
        Refusal{"EmptySectionWithAnArticle",
                [] { return "[[section]]\nname = \"S0\"\nempty = true\n" + article("T", "a.txt") + nineSections({}, 8); },
                "manifest.toml:3", "section \"S0\" says empty = true but has 1 article"},
        Refusal{"TrimOnAPicture",
                [] { return nineSections([](int k) { return article("T", k == 0 ? "small.png" : "a.txt", k == 0 ? "trim = false\n" : ""); }); },
                "manifest.toml:7", "trim applies to text articles only"},
        Refusal{"PaletteOnText",
                [] { return nineSections([](int k) { return article("T", "a.txt", k == 0 ? "palette = \"vga.pal\"\n" : ""); }); },
                "manifest.toml:7", "palette applies to pictures only"},
        Refusal{"PaletteOfATrueColourPicture",
                [] { return nineSections([](int k) { return article("T", k == 0 ? "photo.png" : "a.txt", k == 0 ? "palette = \"vga.pal\"\n" : ""); }); },
                "manifest.toml:6", "is not an indexed PNG, so a palette file cannot give its colours", "photo.png"},
        Refusal{"PaletteOfTheWrongSize",
                [] { return nineSections([](int k) { return article("T", k == 0 ? "indexed.png" : "a.txt", k == 0 ? "palette = \"short.pal\"\n" : ""); }); },
                "manifest.toml:6", "holds 700 bytes; a VGA palette is 768", "short.pal"},
        Refusal{"LinesOfAText",
                [] { return nineSections([](int k) { return article("T", "a.txt", k == 0 ? "lines = 3\n" : ""); }); },
                "manifest.toml:7", "lines applies to pictures only"},
        Refusal{"StoredLinesNotWhole",
                [] { return nineSections([](int k) { return article("T", k == 0 ? "odd.lines" : "a.txt", k == 0 ? "type = \"lines\"\n" : ""); }); },
                "manifest.toml:6", "holds 100 bytes, not whole lines of 80", "odd.lines"},
        Refusal{"NegativeOffset",
                [] { return nineSections([](int k) { return article("T", "a.txt", "offset = " + std::string(k == 0 ? "-1" : "0") + "\n"); }); },
                "manifest.toml:7", "`offset` must be a whole number of bytes from 0 to 4294967295"},
        Refusal{"OffsetsOnSomeArticlesOnly",
                [] { return nineSections([](int k) { return article("T", "a.txt", k == 0 ? "offset = 0\n" : ""); }); },
                "manifest.toml:13", "this article gives no offset, but the article at line 6 does"},
        Refusal{"SpareBytesWithoutOffsets", [] { return "[data]\nspare = \"a.txt\"\n" + nineSections(); },
                "manifest.toml:2", "no article here gives one"},
        Refusal{"TooFewSpareBytesForTheGaps",
                // Each article of 80 bytes at 100k: 20 bytes between each two, and none given.
                [] { return nineSections([](int k) { return article("T", "a.txt", "offset = " + std::to_string(100 * k) + "\n"); }); },
                "manifest.toml", "the articles leave 160 bytes between them that no article holds, but the spare bytes are 0"},
        Refusal{"ArticlesThatShareBytesButDiffer",
                // Section k's file key is on line 7k + 6.
                [] { return nineSections([](int k) { return article("T", k == 1 ? "b.txt" : "a.txt", "offset = 0\n"); }); },
                "manifest.toml:13", "and the data of the article at line 6 share byte 1 but differ there"},
        Refusal{"MissingTitle", [] { return nineSections([](int k) { return k == 0 ? "[[section.article]]\nfile = \"a.txt\"\nauthor = \"x\"\n" : article("T", "a.txt"); }); },
                "manifest.toml:3", "the title is missing"}),
    [](const auto& info) { return info.param.name; });

TEST(Manifest, TitlesAreCountedInGlyphsAfterConversion) {
  ScratchFolder folder;
  folder.write("a.txt", "text\n");
  // Forty block glyphs take 120 bytes of UTF-8 but fill exactly the 40-cell field.
  std::string blocks;
  for (int i = 0; i < 40; ++i) blocks += "\u2588";
  EXPECT_EQ(firstRefusal(folder, nineSections([&](int) { return article(blocks, "a.txt"); })), "");
}

TEST(Manifest, EveryRefusalIsReportedNotOnlyTheFirst) {
  ScratchFolder folder;
  folder.write("a.txt", "text\n");
  Diagnostics d;
  folder.write("manifest.toml", nineSections([](int k) { return article(k < 3 ? std::string(50, 'x') : "T", "a.txt"); }));
  readManifest(folder / "manifest.toml", d);
  EXPECT_EQ(d.errors.size(), 3u);
}

// A TOML fault keeps the library's words, and for the common ones says what it means, at
// the line where it is.
TEST(Manifest, BadTomlIsSaidInPlainWordsToo) {
  struct Case {
    const char* manifest;
    const char* line;
    const char* plain;
  } cases[] = {
      {"[[section]]\nname = \"News\n", ":2: ", "a string is not closed"},
      {"[[section]]\nname \"News\"\n", ":2: ", "need a = between them"},
      {"[[section]]\nname = \"A\"\nname = \"B\"\n", ":3: ", "the key is given twice in the same table"},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    std::string refusal = firstRefusal(folder, c.manifest);
    EXPECT_NE(refusal.find(std::string("manifest.toml") + c.line), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(c.plain), std::string::npos) << refusal;
  }
}

// typography = "plain" folds for the issue (at the top), for one article, or from the command
// line; an article's own "exact" keeps refusing; anything else is refused.
TEST(Manifest, TypographyFoldsWhereTheManifestOrTheCommandLineAsks) {
  ScratchFolder folder;
  folder.write("a.txt", "text\n");
  folder.write("curly.txt", "\xE2\x80\x9Cquoted\xE2\x80\x9D\n");
  auto curlyIn = [](int section, std::string more) {
    return [section, more](int k) { return article("T", k == section ? "curly.txt" : "a.txt", k == section ? more : ""); };
  };
  struct Case {
    const char* what;
    std::string manifest;
    bool commandLine;
    std::string refusal;  // a part of the first refusal, "" when it builds
  } cases[] = {
      {"refused by default", nineSections(curlyIn(2, "")), false, "U+201C"},
      {"folded for the issue", "typography = \"plain\"\n" + nineSections(curlyIn(2, "")), false, ""},
      {"folded for the article", nineSections(curlyIn(2, "typography = \"plain\"\n")), false, ""},
      {"folded from the command line", nineSections(curlyIn(2, "")), true, ""},
      {"kept exact by the article", nineSections(curlyIn(2, "typography = \"exact\"\n")), true, "U+201C"},
      {"a bad value", nineSections(curlyIn(2, "typography = \"smart\"\n")), false, "`typography` must be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManifestOptions options;
    options.foldTypography = c.commandLine;
    std::string refusal = firstRefusal(folder, c.manifest, options);
    if (c.refusal.empty()) {
      EXPECT_EQ(refusal, "");
      Diagnostics d;
      buildIssue(readManifest(folder / "manifest.toml", d, options), d);
      ASSERT_EQ(d.warnings.size(), 1u);
      EXPECT_NE(d.warnings[0].find("2 typographic characters folded"), std::string::npos) << d.warnings[0];
    } else {
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    }
  }
}

// Section k's file key is on line 6k + 6; these articles all use wide.txt (line 2 too wide).
TEST(BuildIssue, AFaultInAFileThatManyArticlesUseIsReportedOnceNamingEachManifestLine) {
  ScratchFolder folder;
  folder.write("a.txt", "text\n");
  folder.write("wide.txt", "fits\n" + std::string(81, 'w') + "\n");
  folder.write("manifest.toml", nineSections([](int k) {
    // Section 6 spells the same file another way; section 8 wraps it, which is a conversion
    // of its own, and a sound one.
    if (k == 6) return article("T", "./wide.txt");
    if (k == 8) return article("T", "wide.txt", "wrap = true\n");
    return article("T", k % 2 == 0 ? "wide.txt" : "a.txt");
  }));
  Diagnostics d;
  buildIssue(readManifest(folder / "manifest.toml", d), d);
  ASSERT_EQ(d.errors.size(), 1u) << d.errors.back();
  EXPECT_EQ(d.errors[0], (folder / "manifest.toml").string() + ":6: " + (folder / "wide.txt").string() +
                             ":2: the line is 81 columns wide; the reader shows 80 (set wrap = true in the manifest to "
                             "wrap it) (also the file of the articles at lines 18, 30 and 42)");
}

TEST(BuildIssue, AWarningAboutAFileThatTwoArticlesUseIsGivenOnce) {
  ScratchFolder folder;
  folder.write("a.txt", "text\n");
  // An XBin of one cell with a palette, which is left out.
  folder.write("art.xb", std::string("XBIN\x1A\x01\x00\x01\x00\x10\x01", 11) + std::string(48, '\0') + "x\x07");
  folder.write("manifest.toml", nineSections([](int k) { return article("T", k == 0 || k == 1 ? "art.xb" : "a.txt"); }));
  Diagnostics d;
  buildIssue(readManifest(folder / "manifest.toml", d), d);
  EXPECT_TRUE(d.errors.empty()) << d.errors.front();
  ASSERT_EQ(d.warnings.size(), 2u);  // the palette, and the narrow width
  EXPECT_EQ(d.warnings[0], (folder / "manifest.toml").string() + ":6: " + (folder / "art.xb").string() +
                               ": its palette is left out: the magazine shows its own colours (also the file of the "
                               "article at line 12)");
}

// build writes the issue as it converts it, one article after another, into memory or into a
// file (an article that several entries use read back from it for the others, as are the bytes
// that articles laid out by hand share), with its pictures converted on one thread or several:
// the same bytes and the same refusals every way.
struct WrittenCase {
  const char* name;
  std::function<std::string(int)> articles;  // of section k
  std::string head = "";                     // before the sections
  std::string refusal = "";                  // part of the first, where it is refused
};

class BuildWrittenTest : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(BuildWrittenTest, IsTheSameInMemoryInAFileAndOnAnyNumberOfThreads) {
  ScratchFolder folder;
  folder.write("a.txt", "A short article.\n");
  folder.write("b.txt", "Another one,\nof two lines.\n");
  folder.write("art.ans", "\x1B[1;33mZephy\x1B[0m\r\n\x1B[44mrine");
  for (int n = 0; n < 4; ++n) {
    testing::Bytes rgb(320 * 200 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>((i * (n + 3) + i / 960 * 7) % 251);
    folder.write("p" + std::to_string(n) + ".png", testing::pngOf(320, 200, PNG_FORMAT_RGB, rgb));
  }
  testing::Bytes big(500 * 300 * 3);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i % 1500 / 6 + i / 1500 % 3);
  folder.write("big.png", testing::pngOf(500, 300, PNG_FORMAT_RGB, big));
  folder.write("spare.bin", std::string(4000, 's'));
  folder.write("manifest.toml", GetParam().head + nineSections(GetParam().articles));

  Diagnostics inMemory;
  Manifest manifest = readManifest(folder / "manifest.toml", inMemory);
  std::vector<uint8_t> expected = buildIssue(manifest, inMemory);
  if (GetParam().refusal.empty()) {
    ASSERT_TRUE(inMemory.errors.empty()) << inMemory.errors.front();
  } else {
    ASSERT_FALSE(inMemory.errors.empty()) << GetParam().refusal;
    EXPECT_NE(inMemory.errors[0].find(GetParam().refusal), std::string::npos) << inMemory.errors[0];
  }
  for (unsigned jobs : {1u, 3u}) {
    Diagnostics d;
    std::FILE* file = std::fopen((folder / "issue.bin").c_str(), "w+b");
    ASSERT_NE(file, nullptr);
    constexpr uint64_t PROGRAM = 1000;  // where the issue begins, behind a program
    IssueFile out(file, PROGRAM);
    uint64_t size = buildIssue(manifest, d, out, {jobs});
    EXPECT_EQ(out.error(), 0);
    std::fclose(file);
    EXPECT_EQ(d.errors, inMemory.errors) << jobs;
    EXPECT_EQ(d.warnings, inMemory.warnings) << jobs;
    if (!inMemory.errors.empty()) continue;
    testing::Bytes written = folder.read("issue.bin");
    ASSERT_EQ(written.size(), PROGRAM + size) << jobs;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin() + PROGRAM, written.end())) << jobs;
  }
}

std::string placed(const std::string& file, int offset, const std::string& more = "") {
  return article("T", file, "offset = " + std::to_string(offset) + "\n" + more);
}

INSTANTIATE_TEST_SUITE_P(
    Issues, BuildWrittenTest,
    ::testing::Values(
        // Pictures and texts in turns, several of them used again further on, one stretched.
        WrittenCase{"BuildsOwnLayout",
                    [](int k) {
                      std::string files[] = {"p0.png", "a.txt", "p1.png", "art.ans", "p2.png",
                                             "p0.png", "b.txt", "p3.png", "a.txt"};
                      return article("T", files[k]) + article("U", k % 2 ? "big.png" : "p1.png",
                                                              k % 2 ? "fit = \"stretch\"\n" : "dither = true\n");
                    }},
        // Laid out by hand: two articles sharing their bytes, gaps, spare bytes between and behind.
        WrittenCase{"LaidOutByHand",
                    [](int k) {
                      return placed(k < 2 || k % 3 == 0 ? "b.txt" : "a.txt", k < 2 ? 0 : 300 * k) +
                             (k == 8 ? placed("p2.png", 3000) : "");
                    },
                    "[data]\nspare = \"spare.bin\"\n"},
        // Two that share bytes that differ: refused, however it is written.
        WrittenCase{"SharedBytesThatDiffer",
                    [](int k) { return placed(k == 4 ? "b.txt" : "a.txt", k < 5 ? 0 : 200 * k); },
                    "[data]\nspare = \"spare.bin\"\n", "share byte 1 but differ there"},
        WrittenCase{"AFaultyPicture", [](int k) { return article("T", k == 5 ? "big.png" : k == 2 ? "a.txt" : "p1.png"); },
                    "", "is 500x300; a picture must be 320x200"}),
    [](const auto& info) { return info.param.name; });

// A file that is no regular file, or larger than any article of its kind could be made of, is
// refused before it is read: /dev/zero would fill memory, and a huge file would be read whole.
struct SourceFileCase {
  const char* name;
  std::string file;       // as the manifest names it
  std::string more;       // more keys of the article
  uint64_t sparseSize;    // > 0: the file is made this large, of zeros (sparse, so quickly)
  std::string says;       // part of the refusal
};

class SourceFileTest : public ::testing::TestWithParam<SourceFileCase> {};

TEST_P(SourceFileTest, IsRefusedBeforeItIsRead) {
  ScratchFolder folder;
  folder.write("a.txt", "text\n");
  std::filesystem::create_directory(folder / "folder.txt");
  const SourceFileCase& c = GetParam();
  if (c.sparseSize > 0) {
    { std::ofstream(folder / c.file); }
    std::filesystem::resize_file(folder / c.file, c.sparseSize);
  }
  // A device lies outside the manifest's folder: only with --allow-outside is it let through
  // to the reader, which must refuse it there.
  std::string refusal = firstRefusal(folder, nineSections([&](int k) { return article("T", k == 2 ? c.file : "a.txt", k == 2 ? c.more : ""); }),
                                     {.allowOutside = c.file.starts_with("/")});
  std::string file = c.file.starts_with("/") ? c.file : (folder / c.file).string();
  EXPECT_TRUE(refusal.starts_with((folder / "manifest.toml").string() + ":18: " + file + ":")) << refusal;
  EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
}

std::string tooLarge(ArticleFormat format) {
  textart::SizeLimit limit = sourceSizeLimit(format);
  return "is " + textart::groupedNumber(limit.bytes + 1) + " bytes; " + limit.why;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SourceFileTest,
    ::testing::Values(
        SourceFileCase{"Folder", "folder.txt", "", 0, "is a folder, not a file"},
        SourceFileCase{"Device", "/dev/zero", "type = \"text\"\n", 0, "is a device, not a regular file"},
        SourceFileCase{"HugeText", "huge.txt", "", uint64_t(405) << 20, "is 424,673,280 bytes; a text article's source is at most 263,721 bytes"},
        SourceFileCase{"TextOverItsLimit", "big.txt", "", sourceSizeLimit(ArticleFormat::Text).bytes + 1, tooLarge(ArticleFormat::Text)},
        SourceFileCase{"AnsiOverItsLimit", "big.ans", "", sourceSizeLimit(ArticleFormat::Ansi).bytes + 1, tooLarge(ArticleFormat::Ansi)},
        SourceFileCase{"BinOverItsLimit", "big.bin", "", sourceSizeLimit(ArticleFormat::Bin).bytes + 1, tooLarge(ArticleFormat::Bin)},
        SourceFileCase{"XBinOverItsLimit", "big.xb", "", sourceSizeLimit(ArticleFormat::XBin).bytes + 1, tooLarge(ArticleFormat::XBin)},
        SourceFileCase{"PngOverItsLimit", "big.png", "", sourceSizeLimit(ArticleFormat::Png).bytes + 1, tooLarge(ArticleFormat::Png)},
        // At the limit a file is read, and refused (these are all zeros) for what it holds.
        SourceFileCase{"TextAtItsLimit", "full.txt", "", sourceSizeLimit(ArticleFormat::Text).bytes, "control character U+0000"},
        SourceFileCase{"AnsiAtItsLimit", "full.ans", "", sourceSizeLimit(ArticleFormat::Ansi).bytes, "the art reaches row 410"},
        SourceFileCase{"BinAtItsLimit", "full.bin", "", sourceSizeLimit(ArticleFormat::Bin).bytes, "not whole rows"},
        SourceFileCase{"XBinAtItsLimit", "full.xb", "", sourceSizeLimit(ArticleFormat::XBin).bytes, "no \"XBIN\" header"},
        SourceFileCase{"PngAtItsLimit", "full.png", "", sourceSizeLimit(ArticleFormat::Png).bytes, "is not a readable PNG"}),
    [](const auto& info) { return info.param.name; });


// Every file a manifest names (an article's, a palette, the spare bytes) must lie in the
// manifest's folder once its links are followed; a manifest from someone else could otherwise
// pack any file of this machine into an issue. The scratch folder holds the manifest's folder,
// issue/, and beside it the files that are outside.
enum class Key { File, Palette, Spare };

struct PathCase {
  const char* name;
  Key key;
  std::string path;         // as the manifest gives it; {root} stands for the scratch folder
  bool allowOutside;
  std::string leadsTo = "";  // refused: where it leads, under the scratch folder; "" = accepted
};

class OutsidePathTest : public ::testing::TestWithParam<PathCase> {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    folder.write("secret.txt", "A file of the editor's own.\n");
    folder.write("secret.pal", std::string(768, '\x3F'));
    folder.write("secret.bin", "spare");
    folder.write("issue/a.txt", "A short article.\n");
    folder.write("issue/texts/b.txt", "Another article.\n");
    folder.write("issue/indexed.png", testing::pngOf(320, 200, PNG_FORMAT_RGB_COLORMAP, testing::Bytes(320 * 200), testing::Bytes(768)));
    folder.write("issue/vga.pal", std::string(768, '\0'));
    folder.write("issue/spare.bin", "spare");
    fs::create_symlink("../secret.txt", folder / "issue/out.txt");
    fs::create_symlink(folder / "secret.pal", folder / "issue/out.pal");
    fs::create_symlink("..", folder / "issue/up");
    fs::create_symlink("texts/b.txt", folder / "issue/in.txt");
    fs::create_symlink("texts", folder / "issue/texts-link");
    fs::create_symlink("../issue/a.txt", folder / "issue/detour.txt");
  }

  std::string manifest(const std::string& path) const {
    switch (GetParam().key) {
      case Key::File: return nineSections([&](int k) { return article("T", k == 0 ? path : "a.txt"); });
      case Key::Palette:
        return nineSections([&](int k) {
          return k == 0 ? article("T", "indexed.png", "palette = \"" + path + "\"\n") : article("T", "a.txt");
        });
      case Key::Spare:
        return "[data]\nspare = \"" + path + "\"\n" + nineSections([](int) { return article("T", "a.txt", "offset = 0\n"); });
    }
    return "";
  }

  ScratchFolder folder;
};

TEST_P(OutsidePathTest, IsRefusedNamingItsLineUnlessItStaysInsideOrIsAllowed) {
  const PathCase& c = GetParam();
  std::string path = c.path;
  if (path.starts_with("{root}")) path.replace(0, 6, folder.path().string());
  folder.write("issue/manifest.toml", manifest(path));
  Diagnostics d;
  Manifest m = readManifest(folder / "issue/manifest.toml", d, {.allowOutside = c.allowOutside});
  buildIssue(m, d);
  if (c.leadsTo.empty()) {
    EXPECT_TRUE(d.errors.empty()) << d.errors.front();
    return;
  }
  // Only the path: the file it names is not read, so says nothing of its own.
  std::string all;
  for (const std::string& e : d.errors) all += e + "\n";
  ASSERT_EQ(d.errors.size(), 1u) << all;
  const char* what = c.key == Key::File ? "the article's file" : c.key == Key::Palette ? "the palette's file" : "the spare bytes' file";
  int line = c.key == Key::File ? 6 : c.key == Key::Palette ? 7 : 2;
  std::string resolved = std::filesystem::weakly_canonical(folder.path()).string() + "/" + c.leadsTo;
  EXPECT_EQ(d.errors[0], (folder / "issue/manifest.toml").string() + ":" + std::to_string(line) + ": " + what + " \"" +
                             path + "\" leads outside the manifest's folder, to " + resolved +
                             ": a manifest names only files in its own folder (--allow-outside lets it through)");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OutsidePathTest,
    ::testing::Values(
        PathCase{"ParentFolder", Key::File, "../secret.txt", false, "secret.txt"},
        PathCase{"ParentFolderOfAFileThatIsMissing", Key::File, "../missing.txt", false, "missing.txt"},
        PathCase{"DownAndThenUpPastIt", Key::File, "texts/../../secret.txt", false, "secret.txt"},
        PathCase{"AbsolutePath", Key::File, "{root}/secret.txt", false, "secret.txt"},
        PathCase{"LinkToAFileOutside", Key::File, "out.txt", false, "secret.txt"},
        PathCase{"LinkedFolderOutside", Key::File, "up/secret.txt", false, "secret.txt"},
        PathCase{"LinkInsideToAFileInside", Key::File, "in.txt", false},
        PathCase{"LinkedFolderInside", Key::File, "texts-link/b.txt", false},
        PathCase{"LinkThatLeavesAndComesBack", Key::File, "detour.txt", false},
        PathCase{"ParentFolderAndBackIn", Key::File, "../issue/a.txt", false},
        PathCase{"AbsolutePathInside", Key::File, "{root}/issue/a.txt", false},
        PathCase{"ParentFolderAllowed", Key::File, "../secret.txt", true},
        PathCase{"AbsolutePathAllowed", Key::File, "{root}/secret.txt", true},
        PathCase{"LinkedFolderOutsideAllowed", Key::File, "up/secret.txt", true},
        PathCase{"PaletteInParentFolder", Key::Palette, "../secret.pal", false, "secret.pal"},
        PathCase{"PaletteLinkedOutside", Key::Palette, "out.pal", false, "secret.pal"},
        PathCase{"PaletteInside", Key::Palette, "vga.pal", false},
        PathCase{"PaletteOutsideAllowed", Key::Palette, "out.pal", true},
        PathCase{"SpareInParentFolder", Key::Spare, "../secret.bin", false, "secret.bin"},
        PathCase{"SpareThroughALinkedFolder", Key::Spare, "up/secret.bin", false, "secret.bin"},
        PathCase{"SpareInside", Key::Spare, "spare.bin", false},
        PathCase{"SpareOutsideAllowed", Key::Spare, "../secret.bin", true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pack
