// Every refusal of `build`, through the manifest and the converters it calls.
#include "tools/pack/manifest.h"

#include <gtest/gtest.h>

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
std::string firstRefusal(const ScratchFolder& folder, const std::string& manifest) {
  folder.write("manifest.toml", manifest);
  Diagnostics d;
  try {
    Manifest m = readManifest(folder / "manifest.toml", d);
    if (d.errors.empty()) buildIssue(m, d);
  } catch (const PackError& e) {
    return e.what();
  }
  return d.errors.empty() ? "" : d.errors.front();
}

struct Refusal {
  const char* name;
  std::function<std::string()> manifest;
  std::string where;    // "manifest.toml:LINE" or an article file's name and line
  std::string message;  // a telling part of the message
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
  }
  ScratchFolder folder;
};

TEST_P(BuildRefusalTest, IsRefusedNamingTheFileAndLine) {
  std::string refusal = firstRefusal(folder, GetParam().manifest());
  std::string where = (folder / GetParam().where).string();
  EXPECT_TRUE(refusal.starts_with(where + ":")) << refusal;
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
                "manifest.toml:30", "cannot read the article's file"},
        Refusal{"PlainTextOver819Lines",
                [] { return nineSections([](int k) { return article("T", k == 0 ? "tall.txt" : "a.txt"); }); },
                "tall.txt:820", "at most 819 lines"},
        Refusal{"LineOver80ColumnsWithoutWrap",
                [] { return nineSections([](int k) { return article("T", k == 0 ? "wide.txt" : "a.txt"); }); },
                "wide.txt:2", "the reader shows 80"},
        Refusal{"ColourTextOver409Lines",
                [] { return nineSections([](int k) { return article("T", k == 0 ? "tall.bin" : "a.txt"); }); },
                "tall.bin:410", "at most 409 lines"},
        Refusal{"PictureNot320By200",
                [] { return nineSections([](int k) { return article("T", k == 0 ? "small.png" : "a.txt"); }); },
                "small.png", "is 32x20; a picture must be 320x200"},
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

}  // namespace
}  // namespace pack
