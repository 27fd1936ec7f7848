// `html`, the web edition: each kind of article as its page shows it (code page 437 as
// Unicode, what HTML must escape escaped, colour cells as the VGA's classes, pictures as PNG),
// the index and the links between pages, a damaged issue written as far as it reads, and
// every odd issue of the extract tests made into pages that tidy finds valid.
#include "tools/pack/web_edition.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>

#include "tools/pack/issue_builder.h"
#include "tools/pack/program_file.h"
#include "tools/pack/tests/fixtures.h"
#include "tools/pack/tests/odd_issues.h"

namespace pack {
namespace {

using testing::PrintTo;

using testing::Bytes;
using testing::colour;
using testing::Entry;
using testing::everySection;
using testing::handIssue;
using testing::Index;
using testing::Odd;
using testing::picture;
using testing::program;
using testing::ScratchFolder;
using testing::someText;
using testing::textOf;
using testing::textOf80;
using testing::titled;

const Bytes FONT_BYTES = {'f', 'o', 'n', 't'};
// Defined after FONT_BYTES, which it is built from: objects at namespace scope are set up in the
// order of their definition. The bytes are no real font; the tests only compare them with the copy
// in the edition.
const WebFont FONT = {"font.ttf", "truetype", FONT_BYTES};

// Packs the issue onto the test program and reads it back out of the result, so the pages come
// from the bytes of a packed program rather than from the articles in memory. ZEPHY.EXE is the
// name the index page shows.
WebEdition editionOf(const Bytes& issue) { return webEditionOf(packProgram(program(), issue, "zephy"), "ZEPHY.EXE", FONT); }

// The index is kept apart from the edition's other files, so its path is looked at first. The
// pointer leads into the edition and lasts only as long as it does; a path that is not there gives
// null.
const SourceFile* fileNamed(const WebEdition& e, const std::string& path) {
  if (path == WEB_INDEX) return &e.index;
  for (const SourceFile& f : e.files)
    if (f.path == path) return &f;
  return nullptr;
}

std::string textNamed(const WebEdition& e, const std::string& path) {
  const SourceFile* f = fileNamed(e, path);
  // A missing file becomes a text that names it, so a failed search prints the reason instead of
  // reading through null.
  return f ? textOf(f->bytes) : "(no " + path + ")";
}

// tidy's verdict on one page: "" when it has nothing to say, else what it said (by way of the
// file `said`).
std::string tidyFaults(const std::filesystem::path& page, const std::filesystem::path& said) {
  // TIDY must be a macro for a string literal, as the compiler joins it to its neighbours. Single
  // quotes keep a path with spaces together, so the paths must hold none themselves. Messages go
  // to `said`, which the shell empties first, so one file can serve page after page.
  std::string command = "'" TIDY "' -errors -quiet '" + page.string() + "' >/dev/null 2>'" + said.string() + "'";
  int status = std::system(command.c_str());
  std::ifstream in(said, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // std::system returns a wait status, not an exit code, so it has to be taken apart first. A page
  // passes only with exit code 0 and no message; a run that did not exit normally is reported as
  // -1.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && text.empty()) return "";
  return "tidy exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ": " + text;
}

struct PageCase {
  const char* name;
  IssueArticle article;  // the first of section 0; every other section gets a text of its own
  std::string page;      // the path of its page
  std::vector<std::string> says;
  std::vector<std::string> saysNot = {};
};

class PageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageTest, ShowsTheArticleAsTheMagazineDoes) {
  IssueSections s = everySection([](int k) { return someText("Section " + std::to_string(k)); });
  s[0][0] = GetParam().article;
  WebEdition e = editionOf(assembleIssue(s));
  // The text after << is built only when the check fails, so front() is not reached on an empty
  // list.
  EXPECT_TRUE(e.faults.empty()) << e.faults.front();
  std::string page = textNamed(e, GetParam().page);
  for (const std::string& part : GetParam().says) EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
  for (const std::string& part : GetParam().saysNot) EXPECT_EQ(page.find(part), std::string::npos) << part << "\n" << page;
}

// Forty cells of one attribute, then forty of another, in each row.
Article twoRuns(std::vector<std::pair<uint8_t, uint8_t>> halves) {
  // Two entries make a row of 80 cells. Cell 85 gives 85 / 40 = 2, the third entry, which is the
  // left half of the second row. The lambda holds its own copy of the list.
  return colour(static_cast<int>(halves.size() / 2), [=](int i) { return halves[i / 40]; });
}

// Page names are the titles in lower case, with single hyphens between words: "Tom & Jerry <3"
// becomes tom-jerry-3. Classes come from the attribute: 9Ch has 12 in its low four bits, 1 in the
// next three and the top bit set, so the cell gets f12 b1 k. EveryAttributeHasItsClasses numbers 4
// * 80 = 320 cells, which takes in all 256 attributes; neighbours differ, so each "x" stands in a
// span of its own.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageTest,
    ::testing::Values(
        PageCase{"PlainTextInUnicodeWithHtmlEscaped",
                 titled("Tom & Jerry <3",
                        textOf80({"", "<b>\"Q&A\"</b> \x01 \xC9\xCD\xBB \xB0\xB1\xB2 \x82t\xE9", "", "end"})),
                 "articles/tom-jerry-3.html",
                 {"<title>Tom &amp; Jerry &lt;3 - Zephyrine</title>", "<h1>Tom &amp; Jerry &lt;3</h1>",
                  // The parser eats the break after <pre>: the empty first line stays.
                  "<pre class=\"screen\">\n\n&lt;b&gt;\"Q&amp;A\"&lt;/b&gt; ☺ ╔═╗ ░▒▓ étΘ\n\nend\n</pre>",
                  "by <span class=\"author\">the Zephyrine team</span>", "Introduction, article 1 of 1"},
                 {"<b>"}},
        PageCase{"OnlyWhatALineShowsUpToItsNul",
                 titled("Nul", textOf80({std::string("shown\0secret", 12), std::string(80, '\xDB')})),
                 "articles/nul.html",
                 {"<pre class=\"screen\">\nshown\n" + [] {
                    // The block is several bytes in UTF-8, so the string constructor that repeats
                    // one char cannot make this row.
                    std::string blocks;
                    for (int i = 0; i < 80; ++i) blocks += "█";
                    return blocks;
                  }() + "\n</pre>"},
                 {"secret"}},
        PageCase{"ColourCellsAsClassesWithBlink",
                 titled("Colour", twoRuns({{'A', 0x1E}, {'<', 0x9C}, {'&', 0xF0}, {0, 0x07}})),
                 "articles/colour.html",
                 {"<pre class=\"screen cells\">\n<span class=\"f14 b1\">" + std::string(40, 'A') +
                      "</span><span class=\"f12 b1 k\">" + [] {
                        std::string lt;
                        for (int i = 0; i < 40; ++i) lt += "&lt;";
                        return lt;
                      }() + "</span>\n<span class=\"f0 b7 k\">",
                  // Code 00h shows as a space, as the VGA draws it.
                  "</span><span class=\"f7 b0\">" + std::string(40, ' ') + "</span>\n</pre>"}},
        PageCase{"EveryAttributeHasItsClasses",
                 titled("Attributes", colour(4, [](int i) { return std::pair<uint8_t, uint8_t>('x', static_cast<uint8_t>(i)); })),
                 "articles/attributes.html",
                 {"<span class=\"f15 b7\">x</span>", "<span class=\"f9 b2 k\">x</span>", "<span class=\"f0 b0\">x</span>"}},
        PageCase{"PictureAsAPngShownAt4By3",
                 titled("Sunset \"red\"", picture([](int i) { return static_cast<uint8_t>(i % 7); },
                                                  [](int i) { return static_cast<uint8_t>(i % 64); })),
                 "articles/sunset-red.html",
                 {"<img class=\"picture\" src=\"sunset-red.png\" width=\"320\" height=\"200\" "
                  "alt=\"Sunset &quot;red&quot;\">"}},
        PageCase{"UntitledAndWithoutAuthor",
                 IssueArticle{"", "", someText("x")},
                 "articles/article.html",
                 {"<h1>(untitled)</h1>", "<p class=\"byline\">Introduction, article 1 of 1</p>"},
                 {"by <span"}}),
    [](const auto& info) { return info.param.name; });

TEST(WebEdition, ThePictureIsItsPixelsAndItsPaletteAsTheScreenShowsIt) {
  IssueSections s = everySection([](int k) { return someText("Section " + std::to_string(k)); });
  // The first lambda gives the colour of a pixel, the second a palette component, three to a
  // colour. Components 147 to 149, those of colour 49, are 63, 21 and 6Ah; the low six bits of the
  // last are 42. Scaled from 0-63 to 0-255, they come out as 255, 85 and 170.
  s[3][0] = titled("Pic", picture([](int i) { return static_cast<uint8_t>(i % 251); },
                                  [](int i) { return static_cast<uint8_t>(i % 3 == 0 ? 63 : i % 3 == 1 ? 21 : 0x40 | 42); }));
  WebEdition e = editionOf(assembleIssue(s));
  const SourceFile* png = fileNamed(e, "articles/pic.png");
  ASSERT_NE(png, nullptr);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png->bytes.data(), png->bytes.size()));
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 200u);
  // Set after the header is read, because that step fills in the file's own format, and before
  // PNG_IMAGE_SIZE, which works out the buffer from it: 320 * 200 * 3 = 192000 bytes.
  image.format = PNG_FORMAT_RGB;
  Bytes rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 packs the rows without gaps, so pixel n starts at byte 3 * n and pixel 300
  // at byte 900.
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  // Pixel 300 is colour 49: full red, a third of green, and the DAC's low six bits of blue.
  EXPECT_EQ((Bytes{rgb[900], rgb[901], rgb[902]}), (Bytes{255, 85, 170}));
}

TEST(WebEdition, TheStylesheetLoadsTheFontAndHasTheSixteenColoursAndBlink) {
  WebEdition e = editionOf(assembleIssue(everySection([](int) { return someText("x"); })));
  std::string css = textNamed(e, WEB_STYLESHEET);
  // The parts are found as exact text, so a change of spacing in the stylesheet fails here too.
  // Colour 6 is the VGA's brown, with half the green that the regular pattern would give.
  for (const char* part :
       {"src: url(\"font.ttf\") format(\"truetype\")", "font: 16px/16px \"Zephyrine Sans Serif\", monospace",
        ".f0 { color: #000000; }", ".f6 { color: #aa5500; }", ".f9 { color: #5555ff; }", ".f15 { color: #ffffff; }",
        ".b1 { background: #0000aa; }", ".b7 { background: #aaaaaa; }", ".k { animation: blink 0.4566s step-end infinite; }",
        "@keyframes blink { 50% { color: transparent; } }", "image-rendering: pixelated", "aspect-ratio: 4 / 3"})
    EXPECT_NE(css.find(part), std::string::npos) << part;
  EXPECT_EQ(css.find(".b8 "), std::string::npos) << "bit 7 blinks: only eight backgrounds";
  ASSERT_NE(fileNamed(e, "font.ttf"), nullptr);
  EXPECT_EQ(fileNamed(e, "font.ttf")->bytes, FONT_BYTES);
}

// The index lists every section by its menu name and every entry under it; an article that
// several entries show has one page, which says where else it is; each page leads to the next.
TEST(WebEdition, TheIndexLinksEveryEntryAndThePagesLinkInIssueOrder) {
  IssueSections s = everySection([](int k) { return someText("Section " + std::to_string(k)); });
  s[0].push_back({"Second <one>", "", someText("two")});
  // Has the same text as the first article of section 0, so the two entries share one page. Nine
  // articles and the two added here make 11 entries but 10 pages.
  s[4].push_back({"Same again", "someone else", someText("Section 0")});
  WebEdition e = editionOf(assembleIssue(s));
  EXPECT_TRUE(e.faults.empty());
  EXPECT_EQ(e.pages, 10);
  EXPECT_EQ(e.entries, 11);
  EXPECT_EQ(e.index.path, WEB_INDEX);
  std::string index = textOf(e.index.bytes);
  // Sections count from 0 in the issue and from 1 on the page: s[3] is shown as section 4.
  for (const char* part :
       {"<h2><span class=\"number\">1</span> Introduction</h2>", "<h2><span class=\"number\">4</span> Area Code Reports</h2>",
        "<h2><span class=\"number\">9</span> Conclusion</h2>",
        "<li><a href=\"articles/article-0.html\">Article 0</a> <span class=\"author\">the Zephyrine team</span></li>",
        "<li><a href=\"articles/second-one.html\">Second &lt;one&gt;</a></li>",
        "<li><a href=\"articles/article-0.html\">Same again</a> <span class=\"author\">someone else</span></li>",
        "The issue inside ZEPHY.EXE: 11 articles in nine sections."})
    EXPECT_NE(index.find(part), std::string::npos) << part << "\n" << index;
  std::string first = textNamed(e, "articles/article-0.html");
  EXPECT_NE(first.find("Also in Game Reviews as &ldquo;Same again&rdquo;"), std::string::npos) << first;
  EXPECT_EQ(first.find("rel=\"prev\""), std::string::npos) << first;
  // Article pages lie in one folder, so they link to each other by bare file name; the way back to
  // the index goes up a level first.
  EXPECT_NE(first.find("<a class=\"next\" rel=\"next\" href=\"second-one.html\">Second &lt;one&gt; ►</a>"),
            std::string::npos)
      << first;
  std::string second = textNamed(e, "articles/second-one.html");
  EXPECT_NE(second.find("<a class=\"prev\" rel=\"prev\" href=\"article-0.html\">◄ Article 0</a>"), std::string::npos)
      << second;
  EXPECT_NE(second.find("href=\"../index.html#section-1\">Introduction</a>"), std::string::npos) << second;
  // The only article of the ninth section ends the chain, so it must have no next link.
  std::string last = textNamed(e, "articles/article-8.html");
  EXPECT_EQ(last.find("rel=\"next\""), std::string::npos) << last;
}

TEST(WebEdition, ADamagedIssueGivesWhatCanBeReadAndAFaultForTheRest) {
  // Section 0's second article lies past the end of the file; section 1 has no article.
  Index index;
  index[0].push_back({"Read", "team", PlainText, 3, 0});
  index[0].push_back({"Beyond the end", "team", PlainText, 3, 600});
  // 16 bytes before the data, where the magazine's 32-bit sum takes it: inside the file, but
  // no article's.
  index[2].push_back({"Colour", "team", AttrText, 2, 0xFFFFFFF0});
  WebEdition e = editionOf(handIssue(index, testing::cat({someText("kept").data, Bytes(400, 0)})));
  ASSERT_EQ(e.faults.size(), 2u);
  EXPECT_NE(e.faults[0].find("section 0 entry 1 (\"Beyond the end\"): its data, bytes"), std::string::npos) << e.faults[0];
  EXPECT_NE(e.faults[0].find("reach past the end of the file"), std::string::npos) << e.faults[0];
  // The offset is printed without a sign: 0xFFFFFFF0 is 2^32 - 16 = 4294967280.
  EXPECT_NE(e.faults[1].find("section 2 entry 0 (\"Colour\"): its offset 4294967280 wraps round"), std::string::npos)
      << e.faults[1];
  // Only "Read" gets a page; the two damaged entries stay in the index as titles with their fault.
  EXPECT_EQ(e.pages, 1);
  EXPECT_NE(fileNamed(e, "articles/read.html"), nullptr);
  std::string text = textOf(e.index.bytes);
  EXPECT_NE(text.find("<span class=\"lost\">Beyond the end</span> <span class=\"author\">team</span> "
                      "<span class=\"fault\">Damaged, no page: its data, bytes"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<p class=\"empty\">No article in this section.</p>"), std::string::npos) << text;

  // An index cut inside its entries: the titles read, without pages, and where it stops.
  Bytes whole = packProgram(program(), assembleIssue(everySection([](int k) { return someText(std::to_string(k)); })), "z");
  // With one entry to a section, a section takes 89 bytes here. 3 * 89 + 50 = 317 bytes leave
  // sections 0 to 2 whole, end inside the only entry of section 3 and hold nothing of the sections
  // after it, which gives the three different notes expected below.
  Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(testing::PROGRAM_BYTES + 3 * 89 + 50));
  WebEdition stopped = webEditionOf(cut, "CUT.EXE", FONT);
  ASSERT_FALSE(stopped.nothing);
  EXPECT_EQ(stopped.pages, 0);
  ASSERT_FALSE(stopped.faults.empty());
  EXPECT_NE(stopped.faults[0].find("the index stops here: the file ends at byte"), std::string::npos) << stopped.faults[0];
  std::string partial = textOf(stopped.index.bytes);
  for (const char* part : {"<span class=\"lost\">Article 2</span>", "No page: the index stops before the article data.",
                           "Entries 1 to 1 not read: the index stops inside them.",
                           "Not read: the index stops before this section."})
    EXPECT_NE(partial.find(part), std::string::npos) << part << "\n" << partial;

  // Without an index there is no edition at all: `nothing` is set and no files come out, but the
  // reason is still given as a fault.
  WebEdition none = webEditionOf(Bytes(100, 'x'), "X.EXE", FONT);
  EXPECT_TRUE(none.nothing);
  EXPECT_TRUE(none.files.empty());
  EXPECT_NE(none.faults.at(0).find("there is no index to read: it holds no issue offset stamp"), std::string::npos);
}

class OddIssueTest : public ::testing::TestWithParam<Odd> {};

// Whatever the issue holds, each page is valid HTML without a script, each entry links to a
// page that is there, and every page is linked.
TEST_P(OddIssueTest, EveryPageIsValidAndEveryEntryHasOne) {
  ScratchFolder folder;
  WebEdition e = editionOf(GetParam().issue());
  EXPECT_TRUE(e.faults.empty()) << e.faults.front();
  writeWebEdition(e, folder / "web", false);
  std::string index = textOf(folder.read("web/index.html"));
  std::set<std::string> linked;
  // Captures the path of each entry's page. The set keeps a page once, however many entries show
  // it, so its size can be compared with the page count.
  std::regex href("<a href=\"(articles/[^\"]+)\">");
  for (auto m = std::sregex_iterator(index.begin(), index.end(), href); m != std::sregex_iterator(); ++m)
    linked.insert((*m)[1]);
  EXPECT_EQ(static_cast<int>(linked.size()), e.pages);
  int pages = 0;
  // The walk does not meet tidy.txt, which is written beside this folder and not in it.
  for (const auto& file : std::filesystem::recursive_directory_iterator(folder / "web")) {
    if (!file.is_regular_file()) continue;
    std::string name = std::filesystem::relative(file.path(), folder / "web").string();
    std::string text = textOf(folder.read("web/" + name));
    // Looked for before the .html filter, so the stylesheet and the other files are searched as
    // well.
    EXPECT_EQ(text.find("<script"), std::string::npos) << name;
    if (file.path().extension() != ".html") continue;
    pages += name != WEB_INDEX;
    EXPECT_EQ(tidyFaults(file.path(), folder / "tidy.txt"), "") << name;
    if (name != WEB_INDEX) {
      EXPECT_TRUE(linked.count(name)) << name << " is linked from no entry";
    }
  }
  // Links and pages on disk are equal in number, and each page was looked up among the links, so
  // together the checks also show that no link leads to a missing page.
  EXPECT_EQ(pages, e.pages);
}

INSTANTIATE_TEST_SUITE_P(Issues, OddIssueTest, ::testing::ValuesIn(testing::oddIssues()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pack
