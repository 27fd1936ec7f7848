/*
 * Checks the VGA from the program's side, through video memory, ports and BIOS mode sets, and from
 * the host's side, through copies of the adapter state. The first tests cover how addresses map to
 * planes in text, font and 256-colour routing, then the DAC, the retrace bit and CRTC write
 * protection. The last one runs a chain of changes on a single machine and compares incrementally
 * refreshed copies with a full snapshot after them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/pc.h"
#include "tests/support/test_host.h"

using pc::testing::TestPc;

namespace {

void setMode(uint8_t mode) {
  pc::Regs r;
  r.ax = mode;
  pc::int86(0x10, r);
}
// Sequencer and graphics controller registers are reached through an index port and the data port
// after it, so the index has to go out first.
void seq(uint8_t i, uint8_t v) { pc::outp(0x3C4, i), pc::outp(0x3C5, v); }
void gc(uint8_t i, uint8_t v) { pc::outp(0x3CE, i), pc::outp(0x3CF, v); }
uint8_t crtc(uint8_t i) { return pc::outp(0x3D4, i), pc::inp(0x3D5); }

}  // namespace

TEST(Vga, ModeThreeClearsTextToGreyBlanksAndLoadsItsOwnState) {
  TestPc pcm;
  // A mark inside the window, so that finding a blank there later proves the mode set cleared it.
  pc::pokew(0xB800, 0x1234, 0x4141);
  setMode(0x03);
  EXPECT_EQ(pc::peekw(0xB800, 0x0000), 0x0720);
  EXPECT_EQ(pc::peekw(0xB800, 0x1234), 0x0720);
  EXPECT_EQ(pc::peekw(0xB800, 0x7FFE), 0x0720);
  auto s = pcm.m->vga.inspect([](const pc::VgaState& st) { return st; });
  EXPECT_EQ(s.lineCompare(), 0x3FF);
  EXPECT_EQ(s.crtc[0x0A], 0x0D);
  EXPECT_EQ(s.crtc[0x0B], 0x0E);
  EXPECT_EQ(s.attr[0x10], 0x0C);  // line graphics and blink on
  EXPECT_EQ(s.dac[1 * 3 + 2], 42);  // colour 1 blue
  EXPECT_EQ(s.attr[6], 0x14);       // brown
  EXPECT_FALSE(s.graphicsMode());
}

TEST(Vga, TextCellsLiveInPlanesZeroAndOneAndTheFontInPlaneTwo) {
  TestPc pcm;
  pc::pokeb(0xB800, 2 * 81, 'Z');
  pc::pokeb(0xB800, 2 * 81 + 1, 0x1E);
  auto planes = pcm.m->vga.inspect([](const pc::VgaState& st) { return st.planes; });
  // Cell 81 is at bytes 162 and 163. Odd/even addressing picks the plane by the low bit and drops
  // it from the offset, so character and attribute both sit at 162 in their planes.
  EXPECT_EQ(planes[0][162], 'Z');
  EXPECT_EQ(planes[1][162], 0x1E);

  // The font routing of a font upload: plane 2 alone, sequential addressing, at A000.
  seq(0, 1), seq(2, 4), seq(4, 7), seq(0, 3);
  // Reads come from plane 2, odd/even is off, and the window moves to A000; without the read
  // select the check below would look at another plane.
  gc(4, 2), gc(5, 0), gc(6, 0);
  pc::pokeb(0xA000, 'A' * 32 + 5, 0x81);
  EXPECT_EQ(pc::peekb(0xA000, 'A' * 32 + 5), 0x81);
  seq(0, 1), seq(2, 3), seq(4, 3), seq(0, 3);
  gc(4, 0), gc(5, 0x10), gc(6, 0x0E);
  auto s = pcm.m->vga.inspect([](const pc::VgaState& st) { return st; });
  EXPECT_EQ(s.planes[2]['A' * 32 + 5], 0x81);
  EXPECT_EQ(pc::peekb(0xB800, 162), 'Z');  // the text did not move
  EXPECT_EQ(pc::peekb(0xA000, 0), 0xFF);   // A000 is no longer mapped
}

TEST(Vga, ModeThirteenIsOneBytePerPixelAtA000AndStartsBlack) {
  TestPc pcm;
  setMode(0x13);
  EXPECT_EQ(pc::peekb(0xA000, 0), 0);
  // Offsets 0 to 3 touch all four planes, and 319 and 320 straddle the end of the first row.
  // Values wrap to a byte: 319 x 7 = 2233 is stored as 185.
  for (uint16_t off : {0, 1, 2, 3, 319, 320, 63999}) pc::pokeb(0xA000, off, static_cast<uint8_t>(off * 7));
  for (uint16_t off : {0, 1, 2, 3, 319, 320, 63999}) EXPECT_EQ(pc::peekb(0xA000, off), static_cast<uint8_t>(off * 7));
  EXPECT_EQ(pc::peekb(0xB800, 0), 0xFF);  // no text window in this mode
  auto s = pcm.m->vga.inspect([](const pc::VgaState& st) { return st; });
  EXPECT_TRUE(s.graphicsMode());
  setMode(0x03);
  EXPECT_EQ(pc::peekw(0xB800, 0), 0x0720);  // the picture went with the mode
}

TEST(Vga, DacIndexAdvancesOneComponentAtATime) {
  TestPc pcm;
  pc::outp(0x3C8, 0);
  for (int i = 0; i < 16 * 3; ++i) pc::outp(0x3C9, 63);
  auto dac = pcm.m->vga.inspect([](const pc::VgaState& st) { return st.dac; });
  // The 48 writes fill colours 0 to 15, entries 0 to 47. Entry 49 is the green of colour 16, which
  // a write too many would start to overwrite.
  EXPECT_EQ(dac[47], 63);
  EXPECT_EQ(dac[49], 21);  // colour 16 keeps the mode's own (dark green)
  pc::outp(0x3C7, 15);
  EXPECT_EQ(pc::inp(0x3C9), 63);
}

TEST(Vga, TheRetraceComesEveryFrameAndPollingItWaits) {
  TestPc pcm;
  // Leaving a retrace in progress before waiting for the next one keeps the same retrace from
  // being counted twice.
  auto waitRetrace = [&] {
    int reads = 0;
    while (pc::inp(0x3DA) & 8) ++reads;
    while (!(pc::inp(0x3DA) & 8)) ++reads;
    return reads;
  };
  waitRetrace();
  pc::Nanos t0 = pcm.host.now();
  // A handful of reads per frame is enough because polling moves the virtual clock on; if it did
  // not, the loop would never end.
  for (int i = 0; i < 70; ++i) EXPECT_LE(waitRetrace(), 4);
  EXPECT_EQ(pc::frameAt(pcm.host.now()) - pc::frameAt(t0), 70);
  EXPECT_EQ(pcm.host.now(), pc::frameStart(pc::frameAt(pcm.host.now())));  // woke at the retrace
}

TEST(Vga, CrtcProtectionKeepsTheLowRegistersButNotTheLineCompareBit) {
  TestPc pcm;
  uint8_t h = crtc(0);
  pc::outp(0x3D4, 0), pc::outp(0x3D5, 0x12);
  EXPECT_EQ(crtc(0), h);  // mode 3 leaves registers 0-7 protected
  pc::outp(0x3D4, 7), pc::outp(0x3D5, 0x00);
  // Bit 4 of register 7 belongs to the line compare and takes the 0 written, while the rest stays
  // protected: 1Fh becomes 0Fh.
  EXPECT_EQ(crtc(7), 0x1F & ~0x10);
}

// A host's copy refreshed from the adapter takes exactly what was written since its own last
// refresh, and says what of it came out different; a second copy refreshed half as often
// takes the rest too.
TEST(Vga, ACopyRefreshedTakesWhatWasWrittenSinceItsLastRefresh) {
  // The cases share one machine and build on each other, so their order matters: the pixel cases
  // need the mode set before them. When everything is expected, the finer fields are not compared.
  struct Case {
    const char* what;
    std::function<void()> act;
    bool everything, registers, colours;
    // Blocks are 64 bytes of one plane. Text byte 105h is odd, so it lands in plane 1 at 104h =
    // 260, which is block 4.
    std::vector<std::pair<int, int>> blocks;  // plane, block
  } cases[] = {
      {"nothing", [] {}, false, false, false, {}},
      {"an attribute", [] { pc::pokeb(0xB800, 0x0105, 0x1E); }, false, false, false, {{1, 0x104 / 64}}},
      {"two characters a page apart, in the colours they had", [] {
         // Both cells already have attribute 07h, so plane 1 must not be reported; byte 4096 of
         // plane 0 is in block 64.
         pc::pokew(0xB800, 0, 0x0741), pc::pokew(0xB800, 4096, 0x0742);
       }, false, false, false, {{0, 0}, {0, 64}}},
      {"a cell as it was", [] { pc::pokew(0xB800, 2, 0x0720); }, false, false, false, {}},
      {"the start address", [] { pc::outp(0x3D4, 0x0C), pc::outp(0x3D5, 0x08); }, false, true, false, {}},
      {"a DAC colour", [] { pc::outp(0x3C8, 3), pc::outp(0x3C9, 10); }, false, false, true, {}},
      {"the cursor shape (BIOS)", [] {
         pc::Regs r;
         r.ax = 0x0100, r.cx = 0x0607;
         pc::int86(0x10, r);
       }, false, true, false, {}},
      {"a DAC colour (BIOS)", [] {
         pc::Regs r;
         r.ax = 0x1010, r.bx = 9, r.cx = 0x0102, r.dx = 0x0300;
         pc::int86(0x10, r);
       }, false, false, true, {}},
      {"a glyph line", [] {
         seq(2, 4), seq(4, 7), gc(4, 2), gc(5, 0), gc(6, 0);
         pc::pokeb(0xA000, 'A' * 32 + 5, 0x81);
         // The text routing has to be put back for the cases after it. These register writes are
         // why the case expects a register change as well as block 32 of plane 2.
         seq(2, 3), seq(4, 3), gc(4, 0), gc(5, 0x10), gc(6, 0x0E);
       }, false, true, false, {{2, 'A' * 32 / 64}}},
      {"a mode set", [] { setMode(0x13); }, true, false, false, {}},
      {"pixels", [] { pc::pokeb(0xA000, 0, 1), pc::pokeb(0xA000, 64001, 2); }, false, false, false,
       {{0, 0}, {1, 64000 / 64}}},
      {"a pixel changed and changed back", [] { pc::pokeb(0xA000, 5, 9), pc::pokeb(0xA000, 5, 0); }, false, false,
       false, {}},
      {"more pixels than are kept one by one", [] {
         // The last pixel, 2999, sits in plane 3 at 2996, in block 46, so 47 blocks change in each
         // plane.
         for (uint16_t i = 0; i < 3000; ++i) pc::pokeb(0xA000, i, 7);
       }, false, false, false, [] {
         std::vector<std::pair<int, int>> all;  // chained: pixel i in plane i % 4, at i less that
         for (int p = 0; p < 4; ++p)
           for (int b = 0; b <= 2996 / 64; ++b) all.emplace_back(p, b);
         return all;
       }()},
  };
  TestPc pcm;
  pc::VgaCopy often, seldom;
  pc::VgaChanges changes, seldomChanges;
  // A copy that was never refreshed takes the whole state, which gives both copies a known start
  // before the first case.
  pcm.m->vga.refresh(often, changes);
  EXPECT_TRUE(changes.everything);
  pcm.m->vga.refresh(seldom, seldomChanges);
  auto whole = std::make_unique<pc::VgaState>();
  auto same = [](const pc::VgaState& a, const pc::VgaState& b) {
    return a.misc == b.misc && a.seq == b.seq && a.crtc == b.crtc && a.gc == b.gc && a.attr == b.attr &&
           a.dac == b.dac && a.dacMask == b.dacMask && a.planes == b.planes;
  };
  int step = 0;
  for (const auto& c : cases) {
    // Holds what the copy had at its last refresh, the base against which the named bytes are
    // judged.
    const pc::VgaState before = often.state;
    c.act();
    pcm.m->vga.refresh(often, changes);
    // The snapshot does not go through the change tracking, so it serves as the reference for the
    // refreshed copy.
    pcm.m->vga.snapshot(*whole);
    EXPECT_TRUE(same(often.state, *whole)) << c.what;
    EXPECT_EQ(changes.everything, c.everything) << c.what;
    if (!c.everything) {
      EXPECT_EQ(changes.registers, c.registers) << c.what;
      EXPECT_EQ(changes.colours, c.colours) << c.what;
      std::vector<std::pair<int, int>> got;
      for (int p = 0; p < 4; ++p)
        for (int b = 0; b < pc::VGA_BLOCKS; ++b)
          if (changes.blocks[p].test(b)) got.emplace_back(p, b);
      auto want = c.blocks;
      // The loops gather blocks by plane and then by number, and sorting brings the expected pairs
      // into that order.
      std::sort(want.begin(), want.end());
      EXPECT_EQ(got, want) << c.what;
      // Byte by byte: each changed byte is named, and no other.
      for (const auto& block : changes.changed) {
        for (int i = 0; i < pc::VGA_BLOCK_BYTES; ++i) {
          size_t at = static_cast<size_t>(block.block) * pc::VGA_BLOCK_BYTES + i;
          bool named = (block.bytes >> i) & 1;
          // Working from real differences means a byte written with its old value must not be
          // named.
          EXPECT_EQ(named, before.planes[block.plane][at] != whole->planes[block.plane][at])
              << c.what << ": plane " << block.plane << " byte " << at;
        }
      }
      // One entry per changed block ties this list to the block bits checked above.
      EXPECT_EQ(changes.changed.size(), want.size()) << c.what;
    }
    // Two cases have piled up for this copy by now. It fails here if refreshing the other copy
    // discards changes this one has yet to take.
    if (++step % 2 == 0) {
      pcm.m->vga.refresh(seldom, seldomChanges);
      EXPECT_TRUE(same(seldom.state, *whole)) << c.what << ", refreshed every second time";
    }
  }
}
