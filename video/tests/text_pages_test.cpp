/*
 * Checks the text page operations and the keyboard calls against a simulated PC. Each test builds
 * its own TestPc before it touches video memory, so nothing carries over between tests. Some
 * checks read memory at B800 directly, while the others read back through copyFromPage by way of
 * the two helpers below.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/test_host.h"
#include "video/keyboard.h"
#include "video/text_pages.h"

using pc::testing::TestPc;

namespace {

// Reads a single cell through copyFromPage, so a fault there would show up in the tests that use
// this.
video::Cell cellAt(int16_t page, int16_t x, int16_t y) {
  video::Cell c;
  copyFromPage(page, x, y, 1, 1, &c);
  return c;
}

std::string rowText(int16_t page, int16_t y, int16_t x, int16_t width) {
  std::string s;
  for (int16_t i = 0; i < width; ++i) s += static_cast<char>(cellAt(page, static_cast<int16_t>(x + i), y).character);
  return s;
}

}  // namespace

// Computes the address by hand, independently of the page functions: 20480 + 480 + 14 = 20974 for
// the character, and the attribute one byte later.
TEST(TextPages, PagesAreFourKilobytesApartAndRowsOneHundredSixtyBytes) {
  TestPc pcm;
  writeField(PAGE_READER, 7, 3, 0x1E, 1, "Q");
  EXPECT_EQ(pc::peekb(0xB800, 5 * 4096 + 3 * 160 + 7 * 2), 'Q');
  EXPECT_EQ(pc::peekb(0xB800, 5 * 4096 + 3 * 160 + 7 * 2 + 1), 0x1E);
}

// The cases cover an empty, a short, an exact and an overlong string in a field of 5.
TEST(TextPages, WriteFieldAlwaysChangesExactlyWidthCells) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {{"", "     "}, {"ab", "ab   "}, {"abcde", "abcde"}, {"abcdefgh", "abcde"}};
  TestPc pcm;
  for (const auto& c : cases) {
    // Lays seven marker cells in another colour. The field covers cells 1 to 5, so cells 0 and 6
    // show whether a write spilled over either end.
    writeField(PAGE_WORK, 0, 0, 0x4F, 7, "#######");
    writeField(PAGE_WORK, 1, 0, 0x1F, 5, c.text);
    EXPECT_EQ(rowText(PAGE_WORK, 0, 0, 7), std::string("#") + c.shown + "#") << c.text;
    for (int16_t x = 1; x <= 5; ++x) EXPECT_EQ(cellAt(PAGE_WORK, x, 0).attribute, 0x1F);
    EXPECT_EQ(cellAt(PAGE_WORK, 6, 0).attribute, 0x4F);
  }
  // A string longer than the field needs no NUL within reach.
  const char unterminated[5] = {'v', 'w', 'x', 'y', 'z'};
  writeField(PAGE_WORK, 0, 1, 0x07, 5, unterminated);
  EXPECT_EQ(rowText(PAGE_WORK, 1, 0, 5), "vwxyz");
  writeField(PAGE_WORK, 0, 1, 0x07, 0, "zzz");  // width 0 writes nothing
  EXPECT_EQ(rowText(PAGE_WORK, 1, 0, 5), "vwxyz");
}

TEST(TextPages, ClearPageLeavesWordZeroNotGreyBlanks) {
  TestPc pcm;
  clearPage(PAGE_MENU);
  // 0720h would be a blank in grey on black, so comparing whole words tells a zeroed cell from one
  // that merely looks empty.
  for (uint16_t off = 0; off < 4000; off += 2) ASSERT_EQ(pc::peekw(0xB800, 2 * 4096 + off), 0) << off;
  EXPECT_EQ(pc::peekw(0xB800, 2 * 4096 + 4000), 0x0720);  // the unshown tail is not touched
}

TEST(TextPages, RectanglesCopyBothWaysAndStridedWindowsComeFromWiderImages) {
  TestPc pcm;
  video::Cell image[3 * 4];
  // The letters a to l fill three rows of four, with a different attribute in each cell, so
  // swapped bytes or rows would show.
  for (int i = 0; i < 12; ++i) image[i] = video::Cell{static_cast<uint8_t>('a' + i), static_cast<uint8_t>(i)};
  copyToPage(PAGE_HELP, 10, 5, 4, 3, image);
  video::Cell back[12] = {};
  copyFromPage(PAGE_HELP, 10, 5, 4, 3, back);
  EXPECT_EQ(std::memcmp(image, back, sizeof image), 0);
  EXPECT_EQ(rowText(PAGE_HELP, 6, 10, 4), "efgh");

  // Starting one cell in and stepping four cells per row picks bc, fg and jk.
  copyToPageStrided(PAGE_SONGS, 0, 0, 2, 3, image + 1, 4);  // columns 1-2 of the image
  EXPECT_EQ(rowText(PAGE_SONGS, 0, 0, 2), "bc");
  EXPECT_EQ(rowText(PAGE_SONGS, 2, 0, 2), "jk");

  // The null source shows that an empty or negative size returns before the source is read.
  for (auto [w, h] : {std::pair{0, 3}, std::pair{4, 0}, std::pair{-1, 2}}) {
    copyToPage(PAGE_HELP, 10, 5, static_cast<int16_t>(w), static_cast<int16_t>(h), nullptr);
    copyToPageStrided(PAGE_HELP, 10, 5, static_cast<int16_t>(w), static_cast<int16_t>(h), nullptr, 4);
  }
  EXPECT_EQ(rowText(PAGE_HELP, 5, 10, 4), "abcd");
}

TEST(TextPages, RecolouringARowAndBackKeepsItsText) {
  TestPc pcm;
  writeField(PAGE_FONTS, 24, 13, 0x03, 10, "Sans Serif");
  setCellAttributes(PAGE_FONTS, 24, 13, 0x70, 10);
  // Column 24 is the first recoloured cell, and column 33 below is the last of the ten.
  EXPECT_EQ(cellAt(PAGE_FONTS, 24, 13).attribute, 0x70);
  setCellAttributes(PAGE_FONTS, 24, 13, 0x03, 10);
  EXPECT_EQ(rowText(PAGE_FONTS, 13, 24, 10), "Sans Serif");
  EXPECT_EQ(cellAt(PAGE_FONTS, 33, 13).attribute, 0x03);
}

// Uses the bottom right cell, so a copy that stops short fails. The block count of 0 shows that no
// temporary buffer is left allocated.
TEST(TextPages, CopyPageWorksEvenWithoutFarMemory) {
  for (int64_t limit : {-1, 0}) {
    TestPc pcm;
    pcm.m->farHeap.setLimit(limit);
    writeField(PAGE_READER, 79, 24, 0x2A, 1, "!");
    copyPage(PAGE_READER, PAGE_SPLASH);
    EXPECT_EQ(cellAt(PAGE_SPLASH, 79, 24).character, '!') << limit;
    EXPECT_EQ(pcm.m->farHeap.blockCount(), 0);
  }
}

// Asking twice shows that a peek leaves the key in place. Scan code 44h is 68, and 48h is 72
// whatever character comes with it.
TEST(Keyboard, KeyPendingNeverConsumesAndReadKeyGivesTheScanCode) {
  TestPc pcm;
  EXPECT_EQ(keyPending(), 0);
  pcm.m->pressKey({0x44, 0x00});  // F10
  EXPECT_EQ(keyPending(), 1);
  EXPECT_EQ(keyPending(), 1);
  EXPECT_EQ(readKey(), 68);
  EXPECT_EQ(keyPending(), 0);
  pcm.m->pressKey({0x48, '8'});  // keypad 8 with NumLock: still Up
  EXPECT_EQ(readKey(), 72);
}
