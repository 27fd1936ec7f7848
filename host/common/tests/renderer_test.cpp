/*
 * Draws snapshots of an emulated VGA and compares chosen pixels and text with what the adapter
 * would show. The tests set up a machine, fill its memory, font plane or registers, take a
 * snapshot and pass it to the renderer, so the drawing depends on the snapshot and the frame
 * number alone. In the nine-dot text mode used by default, the cell at row r, column c starts at x
 * = 9 * c, y = 16 * r, which is where the pixel positions come from.
 */
#include <gtest/gtest.h>

#include "host/common/renderer.h"
#include "host/common/virtual_host.h"
#include "platform/pc.h"

namespace {

struct Pc {
  Pc() : m({}, host) {
    host.setMachine(&m);
    // The free functions such as pokew and int86 take no machine argument, so the machine is
    // attached for the fixture's lifetime and detached before it is destroyed.
    pc::attach(&m);
  }
  ~Pc() { pc::attach(nullptr); }
  pc::VgaState state() {
    pc::VgaState s;
    m.vga.snapshot(s);
    return s;
  }
  void glyph(uint8_t ch, uint8_t lineBits) {
    m.vga.update([&](pc::VgaState& s) {
      // Plane 2 holds the font with 32 bytes for each character, of which the 16 lines of the cell
      // are set here.
      for (int l = 0; l < 16; ++l) s.planes[2][ch * 32 + l] = lineBits;
    });
  }
  // Must stay declared before m: members are built in this order, and m's constructor is given
  // host.
  host::VirtualHost host;
  pc::Machine m;
};

uint32_t at(const host::Frame& f, int x, int y) { return f.pixels[static_cast<size_t>(y) * f.width + x]; }

constexpr uint32_t BLACK = 0x000000, GREY = 0xAAAAAA, WHITE = 0xFFFFFF;

}  // namespace

TEST(Renderer, NinthColumnRepeatsTheEighthOnlyForLineGraphics) {
  Pc p;
  for (uint8_t ch : {uint8_t{0xC4}, uint8_t{0xDF}, uint8_t{0xBF}, uint8_t{'A'}}) p.glyph(ch, 0x01);  // rightmost dot lit
  const uint8_t row[] = {0xC4, 0x07, 0xDF, 0x07, 0xBF, 0x07, 'A', 0x07};
  pc::copyToMemory(0xB800, 0, row, sizeof row);
  host::Frame f;
  host::renderFrame(p.state(), 0, f);
  ASSERT_EQ(f.width, 720);
  ASSERT_EQ(f.height, 400);
  // The ninth dot of cell n is at x = 9 * n + 8, so 8, 17, 26 and 35 are those of the four cells;
  // 34 is the letter's own eighth dot.
  EXPECT_EQ(at(f, 8, 0), GREY);   // C4h: repeated
  EXPECT_EQ(at(f, 17, 0), GREY);  // DFh: repeated
  EXPECT_EQ(at(f, 26, 0), BLACK); // BFh is below C0h
  EXPECT_EQ(at(f, 35, 0), BLACK); // a letter never
  EXPECT_EQ(at(f, 34, 0), GREY);
}

TEST(Renderer, BelowTheLineCompareTheTopOfPageZeroShows) {
  Pc p;
  p.glyph('0', 0xFF);
  p.glyph('5', 0x00);
  pc::pokew(0xB800, 0, 0x0F30);           // page 0, cell 0: '0' white
  pc::pokew(0xB800, 5 * 4096, 0x0F35);    // page 5, cell 0: '5' (blank glyph)
  pc::Regs r;
  // AH = 05h selects the display page, here page 5, whose glyph is blank; white can then come only
  // from page 0.
  r.ax = 0x0505;
  pc::int86(0x10, r);
  struct Case {
    uint16_t split;
    int line;
    uint32_t colour;
  } cases[] = {{400, 0, BLACK}, {0, 0, WHITE}, {200, 199, BLACK}, {200, 200, WHITE}, {200, 216, BLACK}};
  for (const auto& c : cases) {
    p.m.vga.update([&](pc::VgaState& s) {
      // The line compare has ten bits: the low eight here, bit 8 in bit 4 of register 07h, bit 9
      // in bit 6 of 09h. For 400 (190h) that is 90h, 10h and 0.
      s.crtc[0x18] = c.split & 0xFF;
      s.crtc[0x07] = static_cast<uint8_t>((s.crtc[0x07] & ~0x10) | ((c.split >> 4) & 0x10));
      s.crtc[0x09] = static_cast<uint8_t>((s.crtc[0x09] & ~0x40) | ((c.split >> 3) & 0x40));
    });
    host::Frame f;
    host::renderFrame(p.state(), 0, f);
    EXPECT_EQ(at(f, 0, c.line), c.colour) << c.split << " line " << c.line;
  }
}

TEST(Renderer, BlinkingCellsHideEverySixteenFrames) {
  Pc p;
  p.glyph('B', 0xFF);
  pc::pokew(0xB800, 0, 0x8F42);  // bit 7: blink
  host::Frame f;
  // One snapshot serves all the frames, so only the frame number can make the cell change.
  auto s = p.state();
  EXPECT_TRUE(host::hasBlinkingContent(s));
  for (int frame : {0, 15, 32}) {
    host::renderFrame(s, frame, f);
    EXPECT_EQ(at(f, 0, 0), WHITE) << frame;
  }
  for (int frame : {16, 31}) {
    host::renderFrame(s, frame, f);
    EXPECT_EQ(at(f, 0, 0), BLACK) << frame;
  }
}

TEST(Renderer, ModeThirteenShowsTheDacColourOfEachByte) {
  Pc p;
  pc::Regs r;
  r.ax = 0x0013;
  pc::int86(0x10, r);
  // Offset 321 is 1 * 320 + 1, one byte to a pixel.
  pc::pokeb(0xA000, 321, 4);  // pixel (1, 1): default red
  host::Frame f;
  host::renderFrame(p.state(), 0, f);
  ASSERT_EQ(f.width, 320);
  ASSERT_EQ(f.height, 200);
  EXPECT_EQ(at(f, 1, 1), 0xAA0000u);
  EXPECT_EQ(at(f, 0, 0), BLACK);
  EXPECT_EQ(host::screenText(p.state()), "mode 13h\n");
  EXPECT_EQ(host::readableText(p.state()), "");
}

// As a person takes the screen: no spaces at the ends of lines, no blank lines at the end,
// the blank lines between kept.
TEST(Renderer, ReadableTextCutsTheSpacesAtTheEnds) {
  Pc p;
  const uint8_t first[] = {'H', 0x07, 'i', 0x07, ' ', 0x07};
  const uint8_t third[] = {' ', 0x07, 0xC4, 0x07};
  pc::copyToMemory(0xB800, 0, first, sizeof first);
  // Row 2 starts at 2 * 160 bytes; row 1 stays blank and must come out as an empty line.
  pc::copyToMemory(0xB800, 2 * 160, third, sizeof third);
  EXPECT_EQ(host::readableText(p.state()), "Hi\n\n ─\n");
}

TEST(Renderer, ScreenTextIsUtf8OfCodePage437WithSplitRowsFromPageZero) {
  Pc p;
  const uint8_t cells[] = {0x00, 0x07, 0xC9, 0x1F, 'Z', 0x07, 0xFF, 0x07, 0x01, 0x07};
  pc::copyToMemory(0xB800, 4096, cells, sizeof cells);  // page 1, row 0
  pc::pokew(0xB800, 0, 0x0741);                         // page 0 row 0: 'A'
  pc::Regs r;
  r.ax = 0x0501;
  pc::int86(0x10, r);
  p.m.vga.update([](pc::VgaState& s) {
    s.crtc[0x18] = 0x80;  // 384: the last row shows page 0's first
    s.crtc[0x07] |= 0x10;
    s.crtc[0x09] &= ~0x40;
  });
  std::string text = host::screenText(p.state());
  EXPECT_EQ(text.substr(0, std::string(" ╔Z ☺").size()), " ╔Z ☺");
  // Searching from size - 2 passes over the newline that ends the text and finds the one before
  // the last row.
  auto lastRow = text.substr(text.rfind('\n', text.size() - 2) + 1);
  EXPECT_EQ(lastRow[0], 'A');
  std::string attrs = host::screenAttributes(p.state());
  EXPECT_EQ(attrs.substr(0, 6), "071f07");
  // Each of the 25 rows has two hex digits for each of 80 cells, and a line end.
  EXPECT_EQ(attrs.size(), 25u * 161);
}

TEST(Renderer, TheCursorCoversItsLinesOfItsCellForEightFramesOfSixteen) {
  Pc p;
  // With the blank's glyph cleared, any lit dot in these cells belongs to the cursor.
  p.glyph(' ', 0x00);
  const uint16_t cell = 2 * 80 + 5;  // row 2, column 5
  p.m.vga.update([&](pc::VgaState& s) {
    s.crtc[0x0A] = 14;  // lines 14 and 15
    s.crtc[0x0B] = 15;
    s.crtc[0x0E] = cell >> 8;
    s.crtc[0x0F] = cell & 0xFF;
  });
  auto s = p.state();
  EXPECT_TRUE(host::hasBlinkingContent(s));
  struct Case {
    int frame, x, y;
    uint32_t colour;
  } cases[] = {
      {0, 45, 46, GREY},  {7, 53, 47, GREY},   // all nine dots of its lines
      {0, 45, 45, BLACK}, {0, 54, 46, BLACK},  // not the line above, not the next cell
      {8, 45, 46, BLACK}, {16, 45, 46, GREY},  // hidden for eight frames
  };
  host::Frame f;
  for (const auto& c : cases) {
    host::renderFrame(s, c.frame, f);
    EXPECT_EQ(at(f, c.x, c.y), c.colour) << "frame " << c.frame << " at " << c.x << "," << c.y;
  }
  p.m.vga.update([](pc::VgaState& st) { st.crtc[0x0A] |= 0x20; });  // switched off
  host::renderFrame(p.state(), 0, f);
  EXPECT_EQ(at(f, 45, 46), BLACK);
}

TEST(Renderer, EightDotCellsHaveNoNinthColumn) {
  Pc p;
  p.glyph(0xC4, 0x01);  // a line-drawing character, rightmost dot lit
  p.glyph(' ', 0x00);
  pc::pokew(0xB800, 0, 0x07C4);
  // Bit 0 of sequencer register 1 selects eight-dot cells, making the picture 80 * 8 = 640 wide.
  p.m.vga.update([](pc::VgaState& s) { s.seq[1] |= 0x01; });
  host::Frame f;
  host::renderFrame(p.state(), 0, f);
  ASSERT_EQ(f.width, 640);
  EXPECT_EQ(at(f, 7, 0), GREY);
  EXPECT_EQ(at(f, 8, 0), BLACK);  // the next cell's first dot
}
