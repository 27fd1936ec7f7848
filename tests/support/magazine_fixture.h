// A magazine on a fresh emulated PC for the screens' tests: a DOS folder holding a
// ZEPHY.EXE with an issue of the test's making, its index loaded, text mode set up, a
// design made current, and keys the test types as the screens ask for them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/effects.h"
#include "app/shell/settings.h"
#include "assets/fonts/fonts.h"
#include "content/index/content_index.h"
#include "content/index/issue_offset.h"
#include "platform/dos.h"
#include "tests/support/dos_folder.h"
#include "ui/designs/menu_pages.h"
#include "video/keys.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

namespace zephy::testing {

// One article of a test issue: its entry (offset filled in by the issue) and its data.
struct TestArticle {
  ArticleEntry entry{};
  std::string data;
};

inline TestArticle plainText(const std::string& title, const std::vector<std::string>& lines) {
  TestArticle a;
  std::memcpy(a.entry.title, title.data(), std::min<size_t>(title.size(), ENTRY_TEXT_SIZE));
  std::memcpy(a.entry.author, "the Zephyrine team", 18);
  a.entry.type = PlainText;
  a.entry.lines = static_cast<uint16_t>(lines.size());
  for (const std::string& line : lines) {
    std::string row = line.substr(0, 80);
    row.resize(80, '\0');
    a.data += row;
  }
  return a;
}

// `count` numbered lines: "line 0", "line 1", ...
inline TestArticle numberedText(const std::string& title, int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return plainText(title, lines);
}

inline uint8_t keyCode(int16_t scan) { return static_cast<uint8_t>(scan); }

class MagazineTest : public pc::testing::DosFolderTest {
 protected:
  void SetUp() override {
    DosFolderTest::SetUp();
    pcm->m->files.setStandardStreams(nullptr, &errors);
    settings = Settings{};
    contentIndex = ContentIndex{};
  }
  void TearDown() override {
    for (SectionTable& s : contentIndex.sections) pc::farRelease(s.entries);
    contentIndex = ContentIndex{};
    settings = Settings{};
    DosFolderTest::TearDown();
  }

  // ZEPHY.EXE with nine sections of these articles (data in index order, a spare 0xFF byte
  // behind each, as the format allows), its index loaded, text mode with the static pages,
  // and `design` made current afresh with the menu cursor on entry 0.
  void startWith(std::vector<std::vector<TestArticle>> sections, int16_t design = 0) {
    for (SectionTable& s : contentIndex.sections) pc::farRelease(s.entries);
    contentIndex = ContentIndex{};
    sections.resize(SECTION_COUNT);
    std::string index, data;
    for (auto& section : sections) {
      int16_t n = static_cast<int16_t>(section.size());
      index += std::string{char(n & 0xFF), char(n >> 8)};
      for (TestArticle& a : section) {
        a.entry.offset = static_cast<uint32_t>(data.size());
        index.append(reinterpret_cast<const char*>(&a.entry), sizeof a.entry);
        data += a.data + '\xFF';
      }
    }
    const std::string program(4096, '\x90');
    std::ofstream(dir / "ZEPHY.EXE", std::ios::binary) << program << index << data;
    setIssueOffset(static_cast<uint32_t>(program.size()));
    loadContentIndex();
    enterTextMode(FONTS[0]);
    fillStaticPages();
    while (moveMenuSelection(KEY_LEFT)) {
    }
    settings.interface = design;
    rebuildInterface(design);
  }

  void type(std::initializer_list<int16_t> keys) {
    for (int16_t k : keys) pcm->host.typed.push_back({keyCode(k), 0});
  }

  // Runs a screen until it waits for a key that was not typed (the machine halts there),
  // or until it ends the program; the exit code, or -1.
  int runUntilIdle(const std::function<void()>& screen) {
    try {
      screen();
    } catch (const pc::MachineHalt&) {
      return -1;
    } catch (const pc::ProgramExit& e) {
      return e.code;
    }
    return -2;  // the screen returned
  }

  video::Cell cell(int16_t page, int16_t x, int16_t y) {
    video::Cell c;
    copyFromPage(page, x, y, 1, 1, &c);
    return c;
  }
  std::string text(int16_t page, int16_t x, int16_t y, int16_t width) {
    std::string s;
    for (int16_t i = 0; i < width; ++i) s += static_cast<char>(cell(page, static_cast<int16_t>(x + i), y).character);
    return s;
  }
  std::vector<uint8_t> pageBytes(int16_t page) {
    std::vector<uint8_t> bytes(SCREEN_BYTES);
    copyFromPage(page, 0, 0, PAGE_COLUMNS, PAGE_ROWS, bytes.data());
    return bytes;
  }
  int64_t frame() { return pc::frameAt(pcm->host.now()); }

  std::ostringstream errors;
};

}  // namespace zephy::testing
