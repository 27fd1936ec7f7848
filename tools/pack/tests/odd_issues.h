// Issues for the tests of the ways back out of a packed program (`extract`, `html`): a stand-in
// for the bare program, articles of each kind, issues laid out as build lays them or by hand,
// and a table of odd issues that build or an editor with a hex editor could make.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tools/pack/issue_builder.h"
#include "tools/pack/tests/fixtures.h"

namespace pack::testing {

inline constexpr size_t PROGRAM_BYTES = 4000;
// The stand-in for the bare program, the same for every packing here.
inline const Bytes& program() {
  // Built on the first call and kept until the tests end, so the reference stays valid and callers
  // share one copy.
  static const Bytes bare = bareProgram(PROGRAM_BYTES);
  return bare;
}

// An index entry as the issue holds it, for issues laid out by hand.
struct Entry {
  std::string title;  // code page 437, copied into the field as it is (NULs and all)
  std::string author;
  uint8_t type;
  // Written to the entry unchecked, so an issue laid out by hand can claim a count that does not
  // fit its article.
  uint16_t lines;
  // Counted from the first byte behind the index, not from the start of the issue: the first
  // article in the data has offset 0.
  uint32_t offset;
};
using Index = std::array<std::vector<Entry>, SECTION_COUNT>;

// The issue's bytes written out directly: the nine counts and their entries, then `data`.
inline Bytes handIssue(const Index& index, const Bytes& data) {
  Bytes out;
  for (const auto& section : index) {
    // A count takes two bytes, low byte first. The high byte is fixed at 0, so a section laid out
    // here must hold at most 255 entries.
    out.push_back(static_cast<uint8_t>(section.size()));
    out.push_back(0);
    for (const Entry& e : section) {
      // Zeroed first, so a title or author shorter than its field has NULs behind it and the bytes
      // are the same on every run.
      ArticleEntry entry{};
      // Text that fills the field gets no NUL, and anything longer is cut. NULs inside the string
      // are copied too, since its size decides and not a terminator.
      std::memcpy(entry.title, e.title.data(), std::min<size_t>(e.title.size(), ENTRY_TEXT_SIZE));
      std::memcpy(entry.author, e.author.data(), std::min<size_t>(e.author.size(), ENTRY_TEXT_SIZE));
      entry.offset = e.offset;
      entry.lines = e.lines;
      entry.type = e.type;
      // The struct's memory is taken as the form in the file, which needs ArticleEntry to have no
      // padding and the machine running the tests to be little-endian.
      const auto* bytes = reinterpret_cast<const uint8_t*>(&entry);
      out.insert(out.end(), bytes, bytes + sizeof entry);
    }
  }
  // Nothing checks the entries' offsets against the data, which is what lets a case leave gaps,
  // overlap articles or reverse their order.
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Plain text: each string one 80-byte line, as it is (NULs and all), zero behind it.
inline Article textOf80(const std::vector<std::string>& lines) {
  Article a{PlainText, static_cast<uint16_t>(lines.size()), {}};
  for (const std::string& line : lines) {
    // A fresh row of zeros for each string, so a short line is NUL-terminated, an empty one is 80
    // zeros, and one of 80 characters has no NUL at all.
    Bytes l(80, 0);
    std::copy_n(line.begin(), std::min<size_t>(line.size(), 80), l.begin());
    a.data.insert(a.data.end(), l.begin(), l.end());
  }
  return a;
}

// Calls `cell` for each cell row by row, so i / 80 is the row and i % 80 the column. The pair is
// character, then attribute, which makes 160 bytes a row. No spare byte is put behind the page;
// cases laid out by hand add their own.
inline Article colour(int rows, std::function<std::pair<uint8_t, uint8_t>(int)> cell) {
  Article a{AttrText, static_cast<uint16_t>(rows), {}};
  for (int i = 0; i < rows * 80; ++i) {
    auto [character, attribute] = cell(i);
    a.data.push_back(character);
    a.data.push_back(attribute);
  }
  return a;
}

// The pixels come first, 320 x 200 = 64000 of them, then 256 palette entries of three bytes, 64768
// bytes in all. `palette` is given the byte's index, not the entry's: i / 3 is the entry and i % 3
// the component.
inline Article picture(std::function<uint8_t(int)> pixel, std::function<uint8_t(int)> palette) {
  Article a{Picture, 0, Bytes(64768)};
  for (int i = 0; i < 64000; ++i) a.data[i] = pixel(i);
  for (int i = 0; i < 768; ++i) a.data[64000 + i] = palette(i);
  return a;
}

// Three lines, thus 240 bytes; the offsets written by hand below count on that size. Equal words
// give equal bytes, which the cases of shared files rely on.
inline Article someText(const std::string& words) { return textOf80({words, "", "The end."}); }
// Two rows, thus 320 bytes, and the same bytes on every call, so all pages made here can share one
// file.
inline Article someColour() { return colour(2, [](int i) { return std::pair<uint8_t, uint8_t>(0xB0 + i % 3, 0x1E); }); }
// Each row is filled with its own number, 0 to 199, and the palette stays within the six bits of a
// VGA colour component.
inline Article somePicture() {
  return picture([](int i) { return static_cast<uint8_t>(i / 320); }, [](int i) { return static_cast<uint8_t>(i % 64); });
}

inline IssueArticle titled(const std::string& title, Article a) { return {title, "the Zephyrine team", std::move(a)}; }

// Every section given one article, as build would lay them out.
inline IssueSections everySection(std::function<Article(int)> articleOf) {
  IssueSections s;
  // The section number reaches both the title and `articleOf`. The file names expected below, such
  // as article-0.txt, follow from these titles.
  for (int k = 0; k < SECTION_COUNT; ++k) s[k].push_back(titled("Article " + std::to_string(k), articleOf(k)));
  return s;
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Odd {
  const char* name;
  // A recipe and not the bytes, so listing the cases builds no issue; each is made when it is
  // called for.
  std::function<Bytes()> issue;
  std::vector<std::string> says = {};     // in the manifest
  std::vector<std::string> saysNot = {};  // never in it
  int files = -1;                         // how many files are written, where it matters
};

// What the manifest must not hold when the articles lie where build would put them anyway:
// positions are spelled out only for a layout that differs.
inline const std::vector<std::string> PACKERS_OWN_LAYOUT = {"offset =", "[data]"};

// Issues that build makes, and ones laid out by hand, that `extract` must give back byte for
// byte and that every way out must read whole.
inline const std::vector<Odd>& oddIssues() {
  static const std::vector<Odd> issues = {
      Odd{"TextColourAndPicture",
          [] {
            // Sections 0, 3 and 6 get texts that differ by their number; 1, 4 and 7 the same
            // colour page; 2, 5 and 8 the same picture. A shared file is named after its first
            // user, hence article-1.xb and article-2.png.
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
            // The words before the shading are 20 characters long, so with 20 more the author
            // fills its 40 bytes exactly.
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
            // The length is given because a string made from the literal alone would end at the
            // first NUL: 5 + 2 + 6 = 13.
            s[0][0].title = std::string("Shown\0\0hidden", 13);
            s[0][0].author = std::string("\0x", 2);  // NUL-led: nothing is shown
            return assembleIssue(s);
          },
          {"title = \"Shown\\u0000\\u0000hidden\"", "author = \"\\u0000x\""}},
      Odd{"NulLedAndEightyColumnLines",
          [] {
            return assembleIssue(everySection([](int) {
              // Rows that are empty or fill all 80 columns, also at the end of the article. None
              // has bytes behind a NUL or ends in a space, so an ordinary text file holds them
              // without a special setting.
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
              // Text behind a NUL would be lost in a plain text file, so the manifest must turn to
              // the "lines" type here. The lengths again count the NULs: 12 and 11.
              return textOf80({std::string("shown\0hidden", 12), std::string("\0all hidden", 11), "plain"});
            }));
          },
          {"type = \"lines\"", "file = \"articles/article-0.lines\""}},
      Odd{"EveryByteInText",
          [] {
            return assembleIssue(everySection([](int) {
              std::vector<std::string> lines(4);
              // Bytes 1 to 80 go to the first row, and 241 to 255 to the fourth. Zero is left out
              // because it would end a line. The rows end in 80, 160, 240 and 255, none of them a
              // space, so `trim` is not needed.
              for (int b = 1; b < 256; ++b) lines[(b - 1) / 80] += static_cast<char>(b);
              return textOf80(lines);
            }));
          },
          {},
          {"type = \"lines\"", "trim"}},
      Odd{"ColourTextWithEveryAttribute",
          [] {
            return assembleIssue(everySection([](int) {
              // Four rows are 320 cells, enough for all 256 attributes; from cell 256 on they
              // start again at 0.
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
                               // Entries 64 apart share red and blue but differ in green: entry 6
                               // is 6, 1, 57 and entry 70 is 6, 17, 57. No value passes 63, so the
                               // PNG alone must do, without a palette file.
                               return static_cast<uint8_t>(i % 3 == 0 ? entry % 64 : i % 3 == 1 ? entry / 4 : 63 - entry % 64);
                             });
            }));
          },
          {},
          {"palette"}},
      Odd{"PicturePaletteAbove63",
          [] {
            return assembleIssue(everySection([](int) {
              // The palette bytes run from 0 to 255 three times. Values above 63 do not survive
              // the way through a PNG's eight-bit colours, so the palette needs a file of its own.
              return picture([](int i) { return static_cast<uint8_t>(i); }, [](int i) { return static_cast<uint8_t>(i); });
            }));
          },
          {"palette = \"pictures/article-0.pal\""}},
      Odd{"PictureEntryThatGivesLines",
          [] {
            Index index;
            // A converted picture has 0 lines, so the 7 has to be stated in the manifest to come
            // back.
            index[0].push_back({"Picture", "team", Picture, 7, 0});
            return handIssue(index, somePicture().data);
          },
          {"lines = 7"},
          PACKERS_OWN_LAYOUT},
      Odd{"AnArticleUsedTwice",
          [] {
            IssueSections s = everySection([](int k) { return someText("Section " + std::to_string(k)); });
            // The same bytes as section 0's article under another title, so no tenth text is
            // written. The two colour pages below share one .xb file and its ANSI copy, the + 2 in
            // the count.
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
            // 819 lines are 65520 bytes and one more would pass 64 KB. The same goes for the 409
            // colour rows below: 65440 bytes, against 65600 for 410.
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
            // The text's 240 bytes and a gap of five put the colour page at 245. It ends at 565,
            // where the last three bytes begin.
            index[1].push_back({"Colour", "team", AttrText, 2, 245});
            return handIssue(index, cat({someText("t").data, Bytes(5, 0xAA), someColour().data, Bytes{1, 2, 3}}));
          },
          {"[data]", "spare = \"data/spare.bin\"", "offset = 245"}},
      Odd{"ArticlesOutOfOrder",
          [] {
            Index index;
            // The entry listed first points behind the colour page's 320 bytes, so index order and
            // data order disagree. No byte is left over, so offsets alone describe it.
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
            // The text starts at 321, one byte behind the colour page's 320. That byte belongs to
            // no article, so its 0x00 has to be kept through [data].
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
            // Starts one 80-byte line into the first article, so lines two and three belong to
            // both entries.
            index[1].push_back({"Lines 2 to 4", "team", PlainText, 3, 80});
            return handIssue(index, textOf80({"one", "two", "three", "four"}).data);
          },
          {"offset = 80"}}};
  return issues;
}

}  // namespace pack::testing
