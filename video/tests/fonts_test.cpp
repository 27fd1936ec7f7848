// Every built-in font, the adapter's included, draws the block and shade glyphs exactly:
// screens built of them must join up whichever font the reader picks.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/rom/adapter_font.h"
#include "assets/fonts/fonts.h"
#include "video/vga_control.h"

namespace {

const uint8_t* glyph(const uint8_t* font, int code) { return font + code * 16; }

void expectExactBlocks(const uint8_t* font, const char* name) {
  for (int code : {0x00, 0x20, 0xFF})
    for (int line = 0; line < 16; ++line) EXPECT_EQ(glyph(font, code)[line], 0) << name << " blank " << code;
  for (int code : {0xB0, 0xB1, 0xB2}) {
    int lit = 0;
    for (int line = 0; line < 16; ++line) lit += glyph(font, code)[line] != 0;
    EXPECT_GT(lit, 0) << name << " shade " << code;
  }
  for (int line = 0; line < 16; ++line) {
    EXPECT_EQ(glyph(font, 0xDB)[line], 0xFF) << name << " full block";
    EXPECT_EQ(glyph(font, 0xDC)[line], line >= 8 ? 0xFF : 0x00) << name << " lower half";
    EXPECT_EQ(glyph(font, 0xDD)[line], 0xF0) << name << " left half";
    EXPECT_EQ(glyph(font, 0xDE)[line], 0x0F) << name << " right half";
    EXPECT_EQ(glyph(font, 0xDF)[line], line < 8 ? 0xFF : 0x00) << name << " upper half";
  }
}

}  // namespace

TEST(Fonts, BlockGlyphsAreExactInEveryFont) {
  for (int i = 0; i < FONT_COUNT; ++i) expectExactBlocks(FONTS[i], FONT_NAMES[i]);
  expectExactBlocks(pc::rom::ADAPTER_FONT_8X16, "adapter");
}

TEST(Fonts, TheSevenFontsAreDistinct) {
  for (int a = 0; a < FONT_COUNT; ++a)
    for (int b = a + 1; b < FONT_COUNT; ++b)
      EXPECT_NE(std::memcmp(FONTS[a], FONTS[b], FONT_BYTES), 0) << FONT_NAMES[a] << " " << FONT_NAMES[b];
}
