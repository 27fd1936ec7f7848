/*
 * Calls the video BIOS through interrupt 10h on a fresh machine and compares the outcome with the
 * adapter state copied out by inspect, the BIOS data area at segment 40h and what later calls
 * report.
 */
#include <gtest/gtest.h>

#include "platform/bios_data_area.h"
#include "platform/pc.h"
#include "tests/support/test_host.h"

using pc::testing::TestPc;

namespace {
pc::Regs video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, const void* p = nullptr) {
  pc::Regs r;
  r.ax = ax, r.bx = bx, r.cx = cx, r.dx = dx, r.pointer = p;
  pc::int86(0x10, r);
  return r;
}
}  // namespace

TEST(BiosVideo, ActivePageMovesTheCrtcStartAndIsReportedBack) {
  TestPc pcm;
  for (uint8_t page : {5, 0, 7}) {
    video(0x0500 | page);
    auto s = pcm.m->vga.inspect([](const pc::VgaState& st) { return st; });
    // The CRTC counts character cells, not bytes, and a text page spans 2048 of them, so page 5
    // starts at 10240.
    EXPECT_EQ(s.startAddress(), page * 2048);
    EXPECT_EQ(video(0x0F00).bh(), page);
    EXPECT_EQ(pc::peekb(0x40, pc::bda::ACTIVE_PAGE), page);
  }
  EXPECT_EQ(video(0x0F00).al(), 3);
  EXPECT_EQ(video(0x0F00).ah(), 80);
}

TEST(BiosVideo, CursorPositionAndShape) {
  TestPc pcm;
  video(0x0200, 0x0100, 0, 0x1900);  // page 1, row 25, column 0
  EXPECT_EQ(pc::peekw(0x40, pc::bda::CURSOR_POSITIONS + 2), 0x1900);
  video(0x0501);
  auto s = pcm.m->vga.inspect([](const pc::VgaState& st) { return st; });
  // Row 25 lies just below the visible rows 0 to 24 and is taken as given: 2048 + 2000 = 4048.
  EXPECT_EQ(s.cursorAddress(), 2048 + 25 * 80);
  video(0x0100, 0, 0x2000);  // start line 32: hidden
  s = pcm.m->vga.inspect([](const pc::VgaState& st) { return st; });
  EXPECT_EQ(s.crtc[0x0A], 0x20);
  EXPECT_EQ(video(0x0300, 0x0100).dx, 0x1900);
}

TEST(BiosVideo, AllPaletteRegistersAndOverscanFromATable) {
  TestPc pcm;
  uint8_t table[17];
  for (int i = 0; i < 16; ++i) table[i] = static_cast<uint8_t>(i);
  // Entry 16 goes to attribute register 11h; register 10h, the mode control, is skipped.
  table[16] = 0;
  video(0x1002, 0, 0, 0, table);
  auto s = pcm.m->vga.inspect([](const pc::VgaState& st) { return st; });
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s.attr[i], i);
  EXPECT_EQ(s.attr[0x11], 0);
}
