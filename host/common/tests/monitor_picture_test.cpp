/*
 * Plays a program's register writes, memory pokes and BIOS calls on an emulated adapter, and
 * checks that the picture which follows those writes equals one rendered from the whole state. The
 * first test draws random actions from fixed seeds and, after each step, compares state, picture
 * and scaled windows in turn, so a failure shows at the earliest stage that went wrong. The second
 * makes one write at a time and compares the runs of pixels reported as changed. The helpers reach
 * whichever machine is attached, so a Pc must be alive before any of them is called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "host/common/renderer.h"
#include "host/common/scaler.h"
#include "host/common/virtual_host.h"
#include "platform/pc.h"

namespace {

// The host is declared before the machine because members are built in that order and the
// machine's constructor takes the host. Attaching sends the free pc:: calls to this machine; the
// destructor detaches it, so two of these must not overlap.
struct Pc {
  Pc() : m({}, host) {
    host.setMachine(&m);
    pc::attach(&m);
  }
  ~Pc() { pc::attach(nullptr); }
  host::VirtualHost host;
  pc::Machine m;
};

void setMode(uint8_t mode) {
  pc::Regs r;
  r.ax = mode;
  pc::int86(0x10, r);
}
void crtc(uint8_t i, uint8_t v) { pc::outp(0x3D4, i), pc::outp(0x3D5, v); }
void seq(uint8_t i, uint8_t v) { pc::outp(0x3C4, i), pc::outp(0x3C5, v); }
void gc(uint8_t i, uint8_t v) { pc::outp(0x3CE, i), pc::outp(0x3CF, v); }
// Index and value both go to port 3C0h, which takes them by turns. Without the read first, a
// half-finished pair would make the value land as an index.
void attr(uint8_t i, uint8_t v) {
  pc::inp(0x3DA);  // the attribute controller's next write is an index
  pc::outp(0x3C0, i), pc::outp(0x3C0, v);
}
void split(int line) {
  crtc(0x18, static_cast<uint8_t>(line));
  pc::outp(0x3D4, 0x07), pc::outp(0x3D5, static_cast<uint8_t>((pc::inp(0x3D5) & ~0x10) | ((line >> 4) & 0x10)));
  pc::outp(0x3D4, 0x09), pc::outp(0x3D5, static_cast<uint8_t>((pc::inp(0x3D5) & ~0x40) | ((line >> 3) & 0x40)));
}

bool sameState(const pc::VgaState& a, const pc::VgaState& b) {
  return a.misc == b.misc && a.seq == b.seq && a.crtc == b.crtc && a.gc == b.gc && a.attr == b.attr && a.dac == b.dac &&
         a.dacMask == b.dacMask && a.planes == b.planes;
}

bool sameScan(const host::TextScan& a, const host::TextScan& b) {
  return a.columns == b.columns && a.lines == b.lines && a.dots == b.dots && a.colours == b.colours && a.lit == b.lit &&
         a.pair == b.pair;
}

// A window's memory kept from frame to frame, scaled into as the window does it.
struct Window {
  // The filler colour makes a pixel that the first scaling leaves out differ from the expected
  // frame. Only `scaler` works incrementally; `afresh` scales a whole frame each time, as the
  // reference.
  Window(int w, int h, bool widest) : w(w), h(h), scaler(widest), kept(static_cast<size_t>(w) * h, 0xDEADBEEF) {
    scaler.setIncremental(true);
  }
  int w, h;
  host::SharpScaler scaler, afresh;
  std::vector<uint32_t> kept, before, expected;
};

}  // namespace

// Whatever a program does to the adapter, the picture kept from frame to frame (copied over
// only where written, scanned or drawn only where that reaches) and the window's scaling of
// only what changed give exactly the frame that a full render of the whole state gives, and
// the window is told of every pixel that changed.
TEST(MonitorPicture, FollowingTheWritesGivesTheFramesOfAFullRender) {
  using Rng = std::mt19937;
  struct Action {
    const char* what;
    int weight;
    std::function<void(Rng&)> act;
  };
  // From 0 to n - 1; n must be above 0.
  auto pick = [](Rng& r, int n) { return static_cast<int>(r() % static_cast<unsigned>(n)); };
  // The mode last set, shared by the actions and set again for each seed. The mode control action
  // can flip the adapter's graphics bit without changing this, so the checks ask the state itself.
  bool graphics = false;
  // Something everywhere on the first two pages, or in every pixel.
  auto fill = [](Rng& r) {
    for (uint16_t i = 0; i < 0x2000; ++i) pc::pokeb(0xB800, i, static_cast<uint8_t>(r()));
    for (uint16_t i = 0; i < 64000; ++i) pc::pokeb(0xA000, i, static_cast<uint8_t>(r()));
  };
  const Action actions[] = {
      {"text cells", 30, [&](Rng& r) {
         // A few cells of any page, or a run of them (a window unrolling, a line of text).
         uint16_t at = static_cast<uint16_t>(pick(r, pick(r, 4) ? 0x2000 : 0x8000));
         // One time in four a run of 0 to 399 bytes, otherwise 1 to 4. Offsets count bytes, so
         // characters and attributes are both hit, and the mask wraps a run at the end of the 32
         // KiB window.
         int n = pick(r, 4) == 0 ? pick(r, 400) : 1 + pick(r, 4);
         for (int i = 0; i < n; ++i) pc::pokeb(0xB800, static_cast<uint16_t>((at + i) & 0x7FFF), static_cast<uint8_t>(r()));
       }},
      {"pixels", 30, [&](Rng& r) {
         // Stars: single pixels here and there, or a block of rows.
         if (pick(r, 5) == 0) {
           uint16_t at = static_cast<uint16_t>(pick(r, 64000));
           std::vector<uint8_t> bytes(pick(r, 3000));
           for (auto& b : bytes) b = static_cast<uint8_t>(r() % 8);
           // A block may start as late as 63999 and be 2999 bytes long, so it is cut at the
           // segment's end.
           pc::copyToMemory(0xA000, at, bytes.data(), std::min<size_t>(bytes.size(), 65536 - at));
         } else {
           // The limit is drawn anew on every pass, so short bursts are the likeliest; the first
           // pass always runs. Offsets from 64000 up lie below the 200 lines of a plain mode 13h
           // screen.
           for (int i = 0; i < 1 + pick(r, 20); ++i) pc::pokeb(0xA000, static_cast<uint16_t>(pick(r, 65536)), static_cast<uint8_t>(r()));
         }
       }},
      {"start address", 4, [&](Rng& r) {
         uint16_t start = static_cast<uint16_t>(pick(r, 8) * 2048 + (pick(r, 2) ? pick(r, 200) : 0));
         crtc(0x0C, start >> 8), crtc(0x0D, start & 0xFF);
       }},
      {"split line", 6, [&](Rng& r) { split(pick(r, 3) == 0 ? 0x3FF : pick(r, 420)); }},
      {"cursor", 6, [&](Rng& r) {
         // Mostly within the 2000 cells of an 80 x 25 page, now and then anywhere in the 16-bit
         // range.
         uint16_t at = static_cast<uint16_t>(pick(r, 8) == 0 ? pick(r, 0x10000) : pick(r, 2000));
         crtc(0x0E, at >> 8), crtc(0x0F, at & 0xFF);
         // The start value goes up to 63, so it also reaches bit 5, which turns the cursor off.
         if (pick(r, 2)) crtc(0x0A, static_cast<uint8_t>(pick(r, 64))), crtc(0x0B, static_cast<uint8_t>(pick(r, 32)));
       }},
      {"bios cursor and page", 3, [&](Rng& r) {
         pc::Regs regs;
         regs.ax = pick(r, 2) ? 0x0500 | pick(r, 8) : 0x0200;
         regs.bx = 0;
         regs.dx = static_cast<uint16_t>(pick(r, 25) << 8 | pick(r, 80));
         pc::int86(0x10, regs);
       }},
      {"palette register", 4, [&](Rng& r) {
         if (pick(r, 2)) {
           attr(static_cast<uint8_t>(pick(r, 16)), static_cast<uint8_t>(pick(r, 64)));
         } else {
           pc::Regs regs;
           regs.ax = 0x1000;
           regs.bx = static_cast<uint16_t>(pick(r, 64) << 8 | pick(r, 16));
           pc::int86(0x10, regs);
         }
       }},
      {"mode control and colour select", 6, [&](Rng& r) {
         // Blink, line graphics, the palette's colour select; now and then the graphics bit.
         uint8_t mode = graphics ? 0x41 : 0x0C;
         mode ^= static_cast<uint8_t>(r() & 0x8C);
         // Flips the graphics and 256-colour bits together, leaving the attribute controller at
         // odds with the mode the other registers were set for.
         if (pick(r, 6) == 0) mode ^= 0x41;
         attr(0x10, mode);
         if (pick(r, 2)) attr(0x14, static_cast<uint8_t>(pick(r, 16)));
       }},
      {"dac colours", 5, [&](Rng& r) {
         if (pick(r, 4) == 0) {
           pc::Regs regs;
           regs.ax = 0x1010;
           regs.bx = static_cast<uint16_t>(pick(r, 256));
           regs.cx = static_cast<uint16_t>(r() & 0x3F3F), regs.dx = static_cast<uint16_t>(r() & 0x3F00);
           pc::int86(0x10, regs);
         } else {
           pc::outp(0x3C8, static_cast<uint8_t>(pick(r, 256)));
           // This limit too is drawn on every pass, and is at least 3. The count need not be a
           // multiple of three: 4 bytes leave a colour begun but not completed.
           for (int i = 0; i < 3 * (1 + pick(r, 8)); ++i) pc::outp(0x3C9, static_cast<uint8_t>(pick(r, 64)));
         }
         if (pick(r, 10) == 0) pc::outp(0x3C6, pick(r, 2) ? 0xFF : 0x3F);
       }},
      {"font", 3, [&](Rng& r) {
         // A glyph uploaded through plane 2, then the text routing back.
         seq(2, 4), seq(4, 7), gc(4, 2), gc(5, 0), gc(6, 0);
         int glyph = pick(r, 256);
         for (int line = 0; line < 16; ++line)
           pc::pokeb(0xA000, static_cast<uint16_t>(glyph * 32 + line), static_cast<uint8_t>(r()));
         // The routing must suit the mode again, or later pokes would keep going to the font
         // plane: chained 256-colour access at A000h, or odd/even text access at B800h.
         if (graphics) {
           seq(2, 0x0F), seq(4, 0x0E), gc(4, 0), gc(5, 0x40), gc(6, 0x05);
         } else {
           seq(2, 3), seq(4, 3), gc(4, 0), gc(5, 0x10), gc(6, 0x0E);
         }
       }},
      {"geometry", 1, [&](Rng& r) {
         // Eight- or nine-dot cells, a shorter character, fewer columns, fewer lines.
         switch (pick(r, 4)) {
           case 0: seq(1, static_cast<uint8_t>(pick(r, 2))); break;
           case 1: crtc(0x09, static_cast<uint8_t>(pick(r, 2) ? 0x4F : 0x47)); break;
           // Writing 0Eh to register 11h clears its top bit, which write-protects registers 0 to
           // 7; only then does the column count in register 1 take effect.
           case 2: crtc(0x11, 0x0E), crtc(0x01, static_cast<uint8_t>(pick(r, 2) ? 79 : 39)); break;
           default: crtc(0x12, static_cast<uint8_t>(pick(r, 2) ? 0x8F : 0x5F)); break;
         }
       }},
      {"mode set", 1, [&](Rng& r) {
         graphics = pick(r, 2);
         // Bit 7 of the mode number asks the BIOS to keep the display memory, so old contents are
         // sometimes seen through a new mode.
         setMode(static_cast<uint8_t>((graphics ? 0x13 : 0x03) | (pick(r, 4) == 0 ? 0x80 : 0)));
         if (pick(r, 4)) fill(r);
       }},
  };
  int total = 0;
  for (const Action& a : actions) total += a.weight;

  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    Pc p;
    graphics = seed % 2 == 0;
    setMode(graphics ? 0x13 : 0x03);
    Rng rng(seed);
    fill(rng);
    host::MonitorPicture picture;
    Window windows[] = {{1092, 819, true}, {800, 600, false}, {500, 375, true}};
    int64_t frame = 0;
    std::string done;
    auto whole = std::make_unique<pc::VgaState>();
    host::Frame expected;
    for (int step = 0; step < 100; ++step) {
      // A frame's worth of changes: one to three actions.
      for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) {
        // A weighted draw: w is below the total, and the action whose weight takes it under zero
        // is chosen. With w = 35, the first weight of 30 leaves 5 and the second makes it
        // negative, so "pixels" acts.
        int w = static_cast<int>(rng() % static_cast<unsigned>(total));
        for (const Action& a : actions) {
          if ((w -= a.weight) >= 0) continue;
          a.act(rng);
          done = a.what;
          break;
        }
      }
      // The frame number moves by 1 to 12, so what is drawn by it can change without any write.
      frame += 1 + static_cast<int>(rng() % 12);
      const std::string where = "seed " + std::to_string(seed) + ", step " + std::to_string(step) + " (" + done + ")";

      picture.update(p.m.vga, frame);
      p.m.vga.snapshot(*whole);
      ASSERT_TRUE(sameState(picture.state(), *whole)) << where;
      host::renderFrame(*whole, frame, expected);
      ASSERT_EQ(picture.text(), !whole->graphicsMode()) << where;
      if (picture.text()) {
        host::TextScan scan;
        host::scanText(*whole, frame, scan);
        ASSERT_TRUE(sameScan(picture.scan(), scan)) << where;
      } else {
        ASSERT_TRUE(picture.picture().pixels == expected.pixels) << where;
      }
      for (Window& win : windows) {
        std::vector<uint32_t>& before = win.before;
        // Saved before scaling overwrites it, to find below which pixels changed.
        before = win.kept;
        if (picture.text()) {
          win.scaler.scale(picture.scan(), picture.changes(), win.w, win.h, win.kept.data(), win.w);
        } else {
          win.scaler.scale(picture.picture(), picture.changes(), win.w, win.h, win.kept.data(), win.w);
        }
        // The reference is scaled from rendered pixels even in text mode, so scaling a TextScan
        // must give the same result as scaling the picture of it.
        win.afresh.scale(expected, win.w, win.h, win.expected);
        ASSERT_TRUE(win.kept == win.expected) << where << " at " << win.w << "x" << win.h;
        // What the window sends on to the screen: every pixel that changed.
        std::vector<std::vector<std::pair<int, int>>> told(win.h);
        // Each written area becomes a half-open span of columns on every row it covers.
        for (const auto& a : win.scaler.written())
          for (int y = a.y; y < a.y + a.h; ++y) told[y].emplace_back(a.x, a.x + a.w);
        int untold = 0;
        for (int y = 0; y < win.h; ++y) {
          const size_t row = static_cast<size_t>(y) * win.w;
          if (std::equal(&before[row], &before[row] + win.w, &win.kept[row])) continue;
          for (int x = 0; x < win.w; ++x) {
            if (before[row + x] == win.kept[row + x]) continue;
            bool inside = false;
            for (auto [from, to] : told[y]) inside = inside || (x >= from && x < to);
            // Only changed pixels outside every span count; an area may well cover pixels that
            // stayed the same.
            untold += !inside;
          }
        }
        ASSERT_EQ(untold, 0) << where << " at " << win.w << "x" << win.h;
      }
    }
  }
}

// The work follows the writes: what one write changes is all that the picture names.
TEST(MonitorPicture, NamesOnlyThePixelsAWriteChanged) {
  struct Case {
    const char* what;
    bool graphics;
    std::function<void()> act;
    std::vector<host::Run> runs;  // in all: each line from `line` up to `end`
    int end;
  } cases[] = {
      {"a cell's colours in row 3, column 10", false, [] { pc::pokeb(0xB800, 2 * (3 * 80 + 10) + 1, 0x70); },
       {{48, 90, 99}}, 64},
      {"a cell on a page not shown", false, [] { pc::pokeb(0xB800, 4096 + 20, 'x'); }, {}, 0},
      {"the cursor moved along its row", false, [] { crtc(0x0F, 5); }, {{13, 0, 54}}, 15},
      {"a colour", false, [] { pc::outp(0x3C8, 7), pc::outp(0x3C9, 1), pc::outp(0x3C9, 2), pc::outp(0x3C9, 3); },
       {{0, 0, 720}}, 400},
      {"a pixel at 17, 150", true, [] { pc::pokeb(0xA000, 150 * 320 + 17, 9); }, {{150, 17, 18}}, 151},
      {"the same pixel again", true, [] { pc::pokeb(0xA000, 150 * 320 + 17, 0); }, {}, 0},
      {"two pixels close, one far", true, [] {
         // The pixels at 20 and 30 are expected as one run, 20 to 31, with the gap between them
         // included; the one at 200 stays apart.
         for (int x : {20, 30, 200}) pc::pokeb(0xA000, static_cast<uint16_t>(7 * 320 + x), 9);
       }, {{7, 20, 31}, {7, 200, 201}}, 8},
  };
  for (const auto& c : cases) {
    Pc p;
    setMode(c.graphics ? 0x13 : 0x03);
    host::MonitorPicture picture;
    // The first update has no earlier picture to compare with and names everything. It has to come
    // before the write, so that the second update reports that write alone; both use frame 0, so
    // passing time adds nothing.
    picture.update(p.m.vga, 0);
    ASSERT_TRUE(picture.changes().all);
    c.act();
    picture.update(p.m.vga, 0);
    const host::PictureChanges& changes = picture.changes();
    ASSERT_FALSE(changes.all) << c.what;
    std::vector<host::Run> expected;
    for (const host::Run& r : c.runs)
      for (int line = r.line; line < c.end; ++line) expected.push_back({line, r.begin, r.end});
    // The expansion above goes run by run, while the comparison expects line order, then left to
    // right. The reported runs are not sorted, so their order is tested too.
    std::sort(expected.begin(), expected.end(), [](const host::Run& a, const host::Run& b) {
      return a.line != b.line ? a.line < b.line : a.begin < b.begin;
    });
    std::string got, want;
    for (const host::Run& r : changes.runs) got += " " + std::to_string(r.line) + ":" + std::to_string(r.begin) + "-" + std::to_string(r.end);
    for (const host::Run& r : expected) want += " " + std::to_string(r.line) + ":" + std::to_string(r.begin) + "-" + std::to_string(r.end);
    EXPECT_EQ(got, want) << c.what;
  }
}
