#include <gtest/gtest.h>

#include <functional>

#include "host/common/scaler.h"
#include "host/common/virtual_host.h"
#include "platform/pc.h"

namespace {

// Bands of three pixels, black and white, across (`vertical` false) or down.
host::Frame stripes(int w, int h, bool vertical = false) {
  host::Frame f{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f.pixels[static_cast<size_t>(y) * w + x] = ((vertical ? y : x) / 3 % 2) ? 0xFFFFFF : 0x000000;
  return f;
}

// The adapter's state after a mode set and `change`, through the emulated PC.
pc::VgaState adapter(uint8_t mode, const std::function<void(pc::Machine&)>& change) {
  host::VirtualHost vhost;
  pc::Machine m({}, vhost);
  pc::attach(&m);
  pc::Regs r;
  r.ax = mode;
  pc::int86(0x10, r);
  change(m);
  pc::VgaState s;
  m.vga.snapshot(s);
  pc::attach(nullptr);
  return s;
}

// Every cell different: characters, colours, blinking, line-drawing characters.
void busyText(pc::Machine&) {
  for (uint16_t i = 0; i < 4000; ++i) pc::pokeb(0xB800, i, static_cast<uint8_t>(i * 7 + i / 160));
}

}  // namespace

TEST(SharpScaler, TheSameSizeIsACopy) {
  host::Frame in = stripes(720, 400);
  std::vector<uint32_t> out;
  host::SharpScaler().scale(in, 720, 400, out);
  EXPECT_EQ(out, in.pixels);
}

TEST(SharpScaler, PixelsStayCrispWithAtMostOneBlendedSeamBetweenThem) {
  struct Case {
    int w, h, outW, outH;
  } cases[] = {{720, 400, 960, 720}, {720, 400, 1440, 1080}, {320, 200, 1092, 819}, {720, 400, 500, 375}};
  for (bool vertical : {false, true}) {
    for (const auto& c : cases) {
      host::Frame in = stripes(c.w, c.h, vertical);
      std::vector<uint32_t> out;
      host::SharpScaler().scale(in, c.outW, c.outH, out);
      ASSERT_EQ(out.size(), static_cast<size_t>(c.outW) * c.outH);
      if ((vertical ? c.outH < c.h : c.outW < c.w)) continue;  // reducing: every pixel may blend
      // Along the middle row (or column): runs of pure black or white, and one blended
      // pixel at most where bands of three source pixels meet.
      int blendedInARow = 0, worst = 0, length = vertical ? c.outH : c.outW;
      for (int i = 0; i < length; ++i) {
        uint32_t p = vertical ? out[static_cast<size_t>(i) * c.outW + c.outW / 2] : out[static_cast<size_t>(c.outH / 2) * c.outW + i];
        blendedInARow = (p != 0 && p != 0xFFFFFF) ? blendedInARow + 1 : 0;
        worst = std::max(worst, blendedInARow);
      }
      EXPECT_LE(worst, 1) << c.outW << "x" << c.outH << (vertical ? " down" : " across");
    }
  }
}

// The window scales text straight from its scan, with vectors as wide as the CPU has; the
// picture it gets must be exactly that of scaling the rendered frame, whatever the screen.
TEST(SharpScaler, TextFromItsScanIsTheScaledPictureOfIt) {
  struct Screen {
    const char* name;
    std::function<void(pc::Machine&)> change;
    int64_t frame;
  } screens[] = {
      {"every cell different", busyText, 0},
      {"blinking cells dark, cursor shown", busyText, 16},
      {"eight-dot cells", [](pc::Machine& m) {
         busyText(m);
         m.vga.update([](pc::VgaState& s) { s.seq[1] |= 0x01; });
       }, 0},
      {"split screen mid-row, scrolled page above", [](pc::Machine& m) {
         busyText(m);
         for (uint16_t i = 0; i < 4000; ++i) pc::pokeb(0xB800, 4096 + i, static_cast<uint8_t>(i * 13));
         m.vga.update([](pc::VgaState& s) {
           s.crtc[0x0C] = 0x08, s.crtc[0x0D] = 0x05;  // page 1, five cells on
           s.crtc[0x18] = 203;                        // split below line 203
           s.crtc[0x07] &= ~0x10;
           s.crtc[0x09] &= ~0x40;
         });
       }, 0},
      {"a blank screen", [](pc::Machine&) {}, 0},
  };
  struct Size {
    int w, h;
  } sizes[] = {{720, 400}, {800, 600}, {960, 720}, {1092, 819}, {1440, 1080}, {1366, 1025}, {500, 375}, {320, 240}};
  for (const auto& screen : screens) {
    pc::VgaState s = adapter(0x03, screen.change);
    host::Frame picture;
    host::renderFrame(s, screen.frame, picture);
    host::TextScan scan;
    host::scanText(s, screen.frame, scan);
    for (const auto& size : sizes) {
      std::vector<uint32_t> expected;
      host::SharpScaler().scale(picture, size.w, size.h, expected);
      for (bool widest : {true, false}) {
        std::vector<uint32_t> out(expected.size());
        host::SharpScaler(widest).scale(scan, size.w, size.h, out.data(), size.w);
        EXPECT_TRUE(out == expected) << screen.name << " at " << size.w << "x" << size.h << (widest ? "" : ", baseline vectors");
      }
    }
  }
}

TEST(SharpScaler, WidestAndBaselineVectorsScaleAPictureAlike) {
  pc::VgaState s = adapter(0x13, [](pc::Machine&) {
    for (uint16_t i = 0; i < 64000; ++i) pc::pokeb(0xA000, i, static_cast<uint8_t>(i * 31 + i / 320));
  });
  host::Frame picture;
  host::renderFrame(s, 0, picture);
  for (auto [w, h] : {std::pair{1092, 819}, {800, 600}, {1440, 1080}, {333, 250}}) {
    std::vector<uint32_t> widest, baseline;
    host::SharpScaler(true).scale(picture, w, h, widest);
    host::SharpScaler(false).scale(picture, w, h, baseline);
    EXPECT_TRUE(widest == baseline) << w << "x" << h;
  }
}

// Into a window's surface, rows lie further apart than they are wide: what lies between
// them (other parts of the window) must stay as it was, for text and pictures alike.
TEST(SharpScaler, WritesOnlyTheRowsWidthIntoMemoryWithLongerRows) {
  pc::VgaState text = adapter(0x03, busyText);
  host::TextScan scan;
  host::scanText(text, 0, scan);
  host::Frame picture = stripes(320, 200);
  constexpr uint32_t UNTOUCHED = 0xDEADBEEF;
  for (auto [w, h] : {std::pair{1092, 819}, {801, 601}, {330, 247}}) {
    const int pitch = w + 13;
    for (bool isText : {true, false}) {
      std::vector<uint32_t> tight(static_cast<size_t>(w) * h), wide(static_cast<size_t>(pitch) * h + 13, UNTOUCHED);
      host::SharpScaler scaler;
      if (isText) {
        scaler.scale(scan, w, h, tight.data(), w);
        scaler.scale(scan, w, h, wide.data(), pitch);
      } else {
        scaler.scale(picture, w, h, tight.data(), w);
        scaler.scale(picture, w, h, wide.data(), pitch);
      }
      int outside = 0, different = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < pitch; ++x) {
          uint32_t p = wide[static_cast<size_t>(y) * pitch + x];
          if (x >= w) outside += p != UNTOUCHED;
          else different += p != tight[static_cast<size_t>(y) * w + x];
        }
      }
      for (int i = 0; i < 13; ++i) outside += wide[static_cast<size_t>(pitch) * h + i] != UNTOUCHED;
      EXPECT_EQ(outside, 0) << (isText ? "text " : "picture ") << w << "x" << h;
      EXPECT_EQ(different, 0) << (isText ? "text " : "picture ") << w << "x" << h;
    }
  }
}

// A window keeps its pixels and has only the changed rows drawn again: after each of a run
// of frames, what it holds must be what drawing that frame afresh gives.
TEST(SharpScaler, DrawingOnlyWhatChangedEndsWithTheWholeFrame) {
  pc::VgaState start = adapter(0x03, busyText);
  auto withSplit = [](pc::VgaState s, int line) {
    s.crtc[0x18] = line & 0xFF;
    s.crtc[0x07] = static_cast<uint8_t>((s.crtc[0x07] & ~0x10) | ((line >> 4) & 0x10));
    s.crtc[0x09] = static_cast<uint8_t>((s.crtc[0x09] & ~0x40) | ((line >> 3) & 0x40));
    return s;
  };
  pc::VgaState oneCell = start, palette = start, page = start;
  oneCell.planes[0][2 * (12 * 80 + 40)] ^= 0x5A;
  palette.dac[7 * 3] = 20;
  page.crtc[0x0C] = 0x08;  // the start address on page 1: every line different
  pc::VgaState picture = adapter(0x13, [](pc::Machine&) {
    for (uint16_t i = 0; i < 64000; ++i) pc::pokeb(0xA000, i, static_cast<uint8_t>(i / 320 < 100 ? i / 320 : 0));
  });
  pc::VgaState pictureFaded = picture;
  for (int i = 1; i < 100; i += 2) pictureFaded.dac[i * 3] /= 2;  // some of the rows' colours
  struct Step {
    const char* what;
    pc::VgaState state;
    int64_t frame;
    int mostRowsWritten;  // in percent of the rows
  } steps[] = {
      {"the first frame", start, 0, 100},
      {"the same again", start, 0, 0},
      {"one cell", oneCell, 0, 10},
      {"split at 300", withSplit(oneCell, 300), 0, 100},
      {"split at 293", withSplit(oneCell, 293), 0, 100},
      {"blinking cells dark", oneCell, 16, 100},
      {"a colour", palette, 16, 100},
      {"another page", page, 16, 100},
      {"a picture", picture, 0, 100},
      {"some of its colours", pictureFaded, 0, 60},
      {"text again", start, 0, 100},
  };
  for (auto [w, h] : {std::pair{1092, 819}, {800, 600}, {500, 375}}) {
    host::SharpScaler window;
    window.setIncremental(true);
    std::vector<uint32_t> kept(static_cast<size_t>(w) * h, 0xDEADBEEF);
    for (const auto& step : steps) {
      std::vector<uint32_t> afresh(kept.size());
      host::TextScan scan;
      host::Frame frame;
      bool text = !step.state.graphicsMode();
      if (text) {
        host::scanText(step.state, step.frame, scan);
        window.scale(scan, w, h, kept.data(), w);
        host::SharpScaler().scale(scan, w, h, afresh.data(), w);
      } else {
        host::renderFrame(step.state, step.frame, frame);
        window.scale(frame, w, h, kept.data(), w);
        host::SharpScaler().scale(frame, w, h, afresh.data(), w);
      }
      EXPECT_TRUE(kept == afresh) << step.what << " at " << w << "x" << h;
      int written = 0;
      for (const auto& area : window.written()) written += area.h;
      EXPECT_LE(written * 100, h * step.mostRowsWritten) << step.what << " at " << w << "x" << h;
    }
  }
}

// Lines alike are scaled once; when a line that was different becomes like the ones
// around it, the rows it shares with them must be drawn again too.
TEST(SharpScaler, ALineBecomingLikeItsNeighboursIsDrawnAgain) {
  pc::VgaState blank = adapter(0x03, [](pc::Machine&) {});
  pc::VgaState dot = blank;
  for (int line = 0; line < 32; ++line) dot.planes[2][1 * 32 + line] = line == 1 ? 0x80 : 0x00;
  dot.planes[0][0] = 1;  // the top left cell: a dot on its second line only
  for (auto [w, h] : {std::pair{500, 375}, {1092, 819}, {333, 250}}) {
    host::SharpScaler window;
    window.setIncremental(true);
    std::vector<uint32_t> kept(static_cast<size_t>(w) * h);
    for (const pc::VgaState* s : {&blank, &dot, &blank, &dot}) {
      host::TextScan scan;
      host::scanText(*s, 0, scan);
      window.scale(scan, w, h, kept.data(), w);
      std::vector<uint32_t> afresh(kept.size());
      host::SharpScaler().scale(scan, w, h, afresh.data(), w);
      EXPECT_TRUE(kept == afresh) << w << "x" << h << (s == &blank ? ", blank" : ", dot");
    }
  }
}
