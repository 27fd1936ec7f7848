// The sample issue a reader receives in build/dist: every article opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "content/index/content_index.h"
#include "content/index/issue_stamp.h"
#include "headless_run.h"

using e2e::Folder;
using e2e::shows;

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The index of a packed program, read as the magazine reads it.
std::vector<std::vector<ArticleEntry>> indexOf(const std::string& program) {
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(program.data()), program.size());
  auto stamp = findIssueStamp(bytes, ISSUE_STAMP_MARKER);
  // An unstamped program gives an empty list, which the test's size check then reports.
  if (!stamp) return {};
  size_t at = stampedOffset(bytes, *stamp);
  std::vector<std::vector<ArticleEntry>> sections;
  for (int k = 0; k < SECTION_COUNT && at + 2 <= program.size(); ++k) {
    // The count is stored low byte first, so 03 00 reads as 3. The casts keep a byte of 0x80 or
    // more from being sign-extended.
    int count = static_cast<uint8_t>(program[at]) | static_cast<uint8_t>(program[at + 1]) << 8;
    at += 2;
    sections.emplace_back(count);
    // Must come before the memcpy, or a count larger than the file holds would read past its end.
    if (at + count * sizeof(ArticleEntry) > program.size()) return {};
    std::memcpy(sections.back().data(), program.data() + at, count * sizeof(ArticleEntry));
    at += count * sizeof(ArticleEntry);
  }
  return sections;
}

// The menu is walked as rows of five: section 7 becomes " Down Right Right". The leading space
// lets the result be appended to other keys.
std::string keysToSection(int k) {
  std::string keys;
  if (k >= 5) keys += " Down";
  for (int i = 0; i < k % 5; ++i) keys += " Right";
  return keys;
}

}  // namespace

TEST(SampleIssue, EveryArticleOpensAndGoesBackToItsList) {
  std::string program = readFile(ZEPHY_SAMPLE_ISSUE);
  auto sections = indexOf(program);
  ASSERT_EQ(sections.size(), static_cast<size_t>(SECTION_COUNT));
  Folder f;
  f.write("ZEPHY.EXE", program);
  // With a three-byte settings file there are no first-run pickers to swallow the keys meant for
  // the menu.
  f.write("ZEPHY.CFG", std::string(3, '\0'));
  for (int k = 0; k < SECTION_COUNT; ++k) {
    ASSERT_FALSE(sections[k].empty()) << "section " << k;
    for (size_t j = 0; j < sections[k].size(); ++j) {
      const ArticleEntry& e = sections[k][j];
      // A title that fills its field has no zero byte behind it, hence the bounded length.
      std::string title(e.title, strnlen(e.title, ENTRY_TEXT_SIZE));
      std::string keys = "Space Space" + keysToSection(k) + " Enter";
      for (size_t d = 0; d < j; ++d) keys += " Down";
      auto list = f.headless(keys);
      // Status 100 goes with keys that run out while the magazine is still up; quitting gives 0.
      auto open = f.headless(keys + " Enter End");
      ASSERT_EQ(open.status, 100) << title << ": " << open.errors;
      if (e.type == Picture) {
        EXPECT_EQ(open.screen, "mode 13h\n") << title;
      } else if (std::all_of(title.begin(), title.end(), [](char c) { return (c & 0x80) == 0; })) {
        EXPECT_TRUE(shows(open.screen, title)) << title;  // the screen is UTF-8, the entry CP437
      }
      // Comparing whole screens also catches a cursor that comes back on another article.
      EXPECT_EQ(f.headless(keys + " Enter End Esc").screen, list.screen) << title;
    }
  }
}
