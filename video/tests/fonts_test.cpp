// Every built-in font, the adapter's included, draws the block, line and shade glyphs so that
// screens built of them join up whichever font the reader picks, and its text glyphs stay
// readable. Cells are nine dots wide: for C0h-DFh the ninth column repeats the eighth, for every
// other code it is blank.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/rom/adapter_font.h"
#include "assets/fonts/fonts.h"
#include "video/vga_control.h"

namespace {

const uint8_t* glyph(const uint8_t* font, int code) { return font + code * 16; }

bool lit(const uint8_t* g, int x, int y) { return (g[y] >> (7 - x)) & 1; }

struct NamedFont {
  const uint8_t* glyphs;
  std::string name;
};

std::vector<NamedFont> screenFonts() {
  std::vector<NamedFont> fonts;
  for (int i = 0; i < FONT_COUNT; ++i) fonts.push_back({FONTS[i], FONT_NAMES[i]});
  return fonts;
}

std::vector<NamedFont> everyFont() {
  auto fonts = screenFonts();
  fonts.push_back({pc::rom::ADAPTER_FONT_8X16, "adapter"});
  return fonts;
}

void expectExactBlocks(const uint8_t* font, const std::string& name) {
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

// Which sides each line glyph reaches: 0 none, 1 a single line, 2 a double line.
struct LineGlyph {
  int code;
  int up, down, left, right;
};

constexpr std::array<LineGlyph, 40> LINE_GLYPHS = {{
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0}, {0xB7, 0, 2, 1, 0},
    {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0}, {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0},
    {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0}, {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1},
    {0xC2, 0, 1, 1, 1}, {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2}, {0xCB, 0, 2, 2, 2},
    {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2}, {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1},
    {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1}, {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2},
    {0xD6, 0, 2, 0, 1}, {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
}};

// Where lines cross the cell edges, as the adapter font draws them: a single line on column 4
// (the middle of nine dots) and row 7, a double on columns 3 and 5 and rows 6 and 8.
uint8_t topEdge(int kind) { return kind == 1 ? 0x08 : kind == 2 ? 0x14 : 0x00; }
uint32_t sideEdge(int kind) { return kind == 1 ? 1u << 7 : kind == 2 ? (1u << 6 | 1u << 8) : 0u; }

uint32_t column(const uint8_t* g, int x) {
  uint32_t rows = 0;
  for (int y = 0; y < 16; ++y) rows |= static_cast<uint32_t>(lit(g, x, y)) << y;
  return rows;
}

// Flood-fills the stroke through (x, y); returns the edge runs it reaches, one bit per run.
int edgesReached(const uint8_t* g, int x, int y, std::array<std::array<bool, 8>, 16>& seen) {
  std::vector<std::pair<int, int>> todo{{x, y}};
  seen[y][x] = true;
  int sides = 0;
  while (!todo.empty()) {
    auto [cx, cy] = todo.back();
    todo.pop_back();
    if (cy == 0) sides |= 1;
    if (cy == 15) sides |= 2;
    if (cx == 0) sides |= 4;
    if (cx == 7) sides |= 8;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      int nx = cx + dx, ny = cy + dy;
      if (nx < 0 || nx > 7 || ny < 0 || ny > 15 || seen[ny][nx] || !lit(g, nx, ny)) continue;
      seen[ny][nx] = true;
      todo.push_back({nx, ny});
    }
  }
  return sides;
}

int popcount(int v) {
  int n = 0;
  for (; v; v &= v - 1) ++n;
  return n;
}

}  // namespace

TEST(Fonts, BlockGlyphsAreExactInEveryFont) {
  for (const auto& f : everyFont()) expectExactBlocks(f.glyphs, f.name);
}

TEST(Fonts, TheSevenFontsAreDistinct) {
  for (int a = 0; a < FONT_COUNT; ++a)
    for (int b = a + 1; b < FONT_COUNT; ++b)
      EXPECT_NE(std::memcmp(FONTS[a], FONTS[b], FONT_BYTES), 0) << FONT_NAMES[a] << " " << FONT_NAMES[b];
}

// A frame drawn in any font meets its neighbours on the same rows and columns. None of B3h-BFh
// reaches the right edge: its ninth column is blank, so the line would stop a dot short.
TEST(Fonts, LineGlyphsCrossTheCellEdgesWhereTheAdapterFontsDo) {
  for (const auto& f : everyFont()) {
    for (const auto& l : LINE_GLYPHS) {
      const uint8_t* g = glyph(f.glyphs, l.code);
      SCOPED_TRACE(f.name + " glyph " + std::to_string(l.code));
      EXPECT_EQ(g[0], topEdge(l.up)) << "top edge";
      EXPECT_EQ(g[15], topEdge(l.down)) << "bottom edge";
      EXPECT_EQ(column(g, 0), sideEdge(l.left)) << "left edge";
      EXPECT_EQ(column(g, 7), sideEdge(l.right)) << "right edge";
    }
  }
}

// No break inside a line glyph: every stroke joins two sides, and nothing else is drawn.
TEST(Fonts, EveryStrokeOfALineGlyphRunsFromOneEdgeToAnother) {
  for (const auto& f : everyFont()) {
    for (const auto& l : LINE_GLYPHS) {
      const uint8_t* g = glyph(f.glyphs, l.code);
      std::array<std::array<bool, 8>, 16> seen{};
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
          if (lit(g, x, y) && !seen[y][x]) {
            EXPECT_GE(popcount(edgesReached(g, x, y, seen)), 2)
                << f.name << " glyph " << l.code << ": stroke through (" << x << "," << y << ") stops inside";
          }
    }
  }
}

// Side by side in 9-dot cells a shade shows no seam only if its rows repeat every three dots
// (the blank ninth column then falls where the pattern is blank anyway); stacked, only if its
// rows repeat within the 16 lines of the cell. The adapter keeps the classic 2-dot shades.
TEST(Fonts, ShadesTileInNineDotCellsWithoutSeams) {
  for (const auto& f : screenFonts()) {
    int previous = 0;
    for (int code : {0xB0, 0xB1, 0xB2}) {
      const uint8_t* g = glyph(f.glyphs, code);
      SCOPED_TRACE(f.name + " shade " + std::to_string(code));
      int lit9 = 0;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x + 3 < 9; ++x)
          EXPECT_EQ(x + 3 < 8 && lit(g, x + 3, y), lit(g, x, y)) << "row " << y << " dot " << x;
        for (int x = 0; x < 8; ++x) lit9 += lit(g, x, y);
      }
      bool periodic = false;
      for (int period : {1, 2, 4, 8}) {
        bool repeats = true;
        for (int y = 0; y < 16; ++y) repeats = repeats && g[y] == g[(y + period) % 16];
        periodic = periodic || repeats;
      }
      EXPECT_TRUE(periodic) << "rows do not repeat within the cell";
      EXPECT_GT(lit9, previous) << "not darker than the lighter shade";
      previous = lit9;
    }
  }
}

// The halves of a tall integral stack into one unbroken stroke.
TEST(Fonts, IntegralHalvesJoin) {
  for (const auto& f : everyFont()) {
    EXPECT_NE(glyph(f.glyphs, 0xF4)[15], 0) << f.name;
    EXPECT_EQ(glyph(f.glyphs, 0xF4)[15], glyph(f.glyphs, 0xF5)[0]) << f.name;
  }
}

// Every printable ASCII glyph shows something and is no block (under three quarters lit); lines of text keep a
// blank scan line between them: no font lights both the first and the last line in them.
TEST(Fonts, PrintableAsciiIsVisibleAndKeepsLinesApart) {
  for (const auto& f : everyFont()) {
    bool firstLine = false, lastLine = false;
    for (int code = 0x21; code <= 0x7E; ++code) {
      const uint8_t* g = glyph(f.glyphs, code);
      int pixels = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) pixels += lit(g, x, y);
      EXPECT_GT(pixels, 0) << f.name << " glyph " << code << " is blank";
      EXPECT_LT(pixels, 96) << f.name << " glyph " << code << " fills its cell like a block";
      firstLine = firstLine || g[0] != 0;
      lastLine = lastLine || g[15] != 0;
    }
    EXPECT_FALSE(firstLine && lastLine) << f.name;
  }
}
