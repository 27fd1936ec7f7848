/*
 * Checks the VGA functions by their effect on a simulated adapter. The tests call a function, then
 * compare registers, colours, font memory or pixels taken from a snapshot. Timing is measured in
 * frames of the simulated clock, so the results do not depend on the speed of the machine running
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/test_host.h"
#include "assets/fonts/fonts.h"
#include "platform/rom/adapter_font.h"
#include "video/keyboard.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

using pc::testing::TestPc;

namespace {

// Returns a copy, so a test must take a new one after each change it wants to see.
pc::VgaState state(TestPc& p) {
  pc::VgaState s;
  p.m->vga.snapshot(s);
  return s;
}

// The number of the frame that the simulated clock is in; differences between two calls count
// frames.
int64_t frame(TestPc& p) { return pc::frameAt(p.host.now()); }

}  // namespace

TEST(VgaControl, SplitLineSetsItsThreeFieldsAndKeepsEveryOtherBit) {
  TestPc p;
  // The values sit on both sides of 256 and 512, where bits 8 and 9 of the line change, and those
  // bits live in two other registers.
  for (uint16_t line : {0, 255, 256, 399, 400, 511, 512, 1023}) {
    // Starting from all zeros and then all ones catches neighbouring bits that are wrongly set as
    // well as wrongly cleared.
    for (uint8_t others : {uint8_t{0x00}, uint8_t{0xFF}}) {
      p.m->vga.update([&](pc::VgaState& s) {
        s.crtc[0x07] = others;
        s.crtc[0x09] = others;
      });
      setSplitLine(line);
      auto s = state(p);
      EXPECT_EQ(s.lineCompare(), line);
      EXPECT_EQ(s.crtc[0x07] & ~0x10, others & ~0x10) << line;
      EXPECT_EQ(s.crtc[0x09] & ~0x40, others & ~0x40) << line;
    }
  }
}

// The first call must stop exactly at a frame start, not somewhere inside the retrace.
TEST(VgaControl, WaitRetraceReturnsAtTheStartOfTheNextRetrace) {
  TestPc p;
  waitRetrace();
  int64_t k = frame(p);
  EXPECT_EQ(p.host.now(), pc::frameStart(k));
  waitRetrace();  // called during a retrace: waits for the next one
  EXPECT_EQ(frame(p), k + 1);
}

TEST(VgaControl, FadesTakeSixtyThreeFramesAndDropOneKeyPerStep) {
  TestPc p;
  // 63 is the brightest DAC value, so a rise of one per step needs all 63 steps.
  std::vector<uint8_t> white(768, 63);
  // Ten keys are fewer than the 63 steps, so the fade must use up all of them.
  for (int i = 0; i < 10; ++i) p.m->pressKey({0x39, ' '});
  // Lines the clock up with a frame start, so that the count below is exact.
  waitRetrace();
  int64_t start = frame(p);
  fadeIn(white.data());
  EXPECT_EQ(frame(p) - start, 63);
  EXPECT_EQ(keyPending(), 0);
  auto s = state(p);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(s.dac[i], 63);
  EXPECT_EQ(std::memcmp(dacBuffer, white.data(), 768), 0);

  for (int i = 0; i < 15; ++i) p.m->pressKey({0x39, ' '});
  start = frame(p);
  fadeOut();
  EXPECT_EQ(frame(p) - start, 63);
  EXPECT_EQ(p.m->keyboard.pending(), 0);
  s = state(p);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(s.dac[i], 0);

  start = frame(p);
  fadeOut();  // from black: as long, and nothing changes
  EXPECT_EQ(frame(p) - start, 63);
}

// The target equals the starting black, so no component may rise.
TEST(VgaControl, AFadeToBlackChangesNothingVisible) {
  TestPc p;
  std::vector<uint8_t> black(768, 0);
  fadeIn(black.data());
  auto s = state(p);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(s.dac[i], 0);
}

TEST(VgaControl, EnterTextModeGivesTheChosenFontAndTextPalette) {
  TestPc p;
  // Starting from the graphics mode shows that enterTextMode sets up everything itself.
  setVideoMode(0x13);
  enterTextMode(FONTS[3]);
  auto s = state(p);
  for (int g = 0; g < 256; ++g) {
    // The font holds 16 bytes per glyph, but font memory in plane 2 gives each glyph 32, the
    // second half zero.
    ASSERT_EQ(std::memcmp(&s.planes[2][g * 32], &FONTS[3][g * 16], 16), 0) << g;
    for (int l = 16; l < 32; ++l) ASSERT_EQ(s.planes[2][g * 32 + l], 0);
  }
  EXPECT_EQ(std::memcmp(s.dac.data(), TEXT_PALETTE, 48), 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s.attr[i], i);
  EXPECT_TRUE(s.crtc[0x0A] & 0x20);  // cursor hidden
  EXPECT_EQ(getActivePage(), 0);
  EXPECT_EQ(pc::peekw(0xB800, 0), 0x0720);  // pages blank
  EXPECT_EQ(pc::peekw(0xB800, 4096), 0x0720);

  setVideoMode(3);  // alone: the adapter's own font and colours
  s = state(p);
  EXPECT_EQ(std::memcmp(&s.planes[2]['A' * 32], &pc::rom::ADAPTER_FONT_8X16['A' * 16], 16), 0);
  // Colour 7 has red 42 here against 47 in TEXT_PALETTE, so the mode set alone does not bring in
  // the program's colours.
  EXPECT_EQ(s.dac[7 * 3], 42);
}

TEST(VgaControl, WriteDacOfSixteenChangesOnlyThoseColours) {
  TestPc p;
  setVideoMode(0x13);
  auto before = state(p).dac;
  writeDac(TEXT_PALETTE, 16);
  auto after = state(p).dac;
  EXPECT_EQ(std::memcmp(after.data(), TEXT_PALETTE, 48), 0);
  // The first 48 bytes are 16 colours of three components; the other 240 colours must stay as they
  // were.
  EXPECT_EQ(std::memcmp(after.data() + 48, before.data() + 48, 768 - 48), 0);
}

TEST(VgaControl, PicturesAndPixelsInModeThirteen) {
  TestPc p;
  setVideoMode(0x13);
  std::vector<uint8_t> picture(64000);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 13);
  blitPicture(picture.data());
  EXPECT_EQ(getPixel(0, 0), picture[0]);
  // The last pixel is 199 * 320 + 319 = 63999.
  EXPECT_EQ(getPixel(319, 199), picture[63999]);
  EXPECT_EQ(getPixel(17, 100), picture[100 * 320 + 17]);
  putPixel(5, 6, 0x1234);  // the low byte
  EXPECT_EQ(getPixel(5, 6), 0x34);
}

TEST(VgaControl, PagesAndTheCursor) {
  TestPc p;
  setActivePage(PAGE_SONGS);
  EXPECT_EQ(getActivePage(), PAGE_SONGS);
  EXPECT_EQ(state(p).startAddress(), PAGE_SONGS * 2048);
  setCursorPosition(0, 0, 22);
  // The BIOS keeps the cursor of page 0 at 40:50, with the row in the high byte and the column in
  // the low byte.
  EXPECT_EQ(pc::peekw(0x40, 0x50), 22 << 8);
  setCursorShape(32, 0);
  // Bit 5 of the start line turns the cursor off.
  EXPECT_EQ(state(p).crtc[0x0A], 0x20);
}
