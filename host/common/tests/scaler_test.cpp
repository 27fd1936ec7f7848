#include <gtest/gtest.h>

#include "host/common/scaler.h"

namespace {

host::Frame stripes(int w, int h) {
  host::Frame f{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f.pixels[static_cast<size_t>(y) * w + x] = (x / 3 % 2) ? 0xFFFFFF : 0x000000;
  return f;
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
  for (const auto& c : cases) {
    host::Frame in = stripes(c.w, c.h);
    std::vector<uint32_t> out;
    host::SharpScaler().scale(in, c.outW, c.outH, out);
    ASSERT_EQ(out.size(), static_cast<size_t>(c.outW) * c.outH);
    if (c.outW < c.w) continue;  // reducing: every column may blend
    // Along a row: runs of pure black or white, and one blended pixel at most where
    // bands of three source pixels meet.
    int blendedInARow = 0, worst = 0;
    for (int x = 0; x < c.outW; ++x) {
      uint32_t p = out[static_cast<size_t>(c.outH / 2) * c.outW + x];
      blendedInARow = (p != 0 && p != 0xFFFFFF) ? blendedInARow + 1 : 0;
      worst = std::max(worst, blendedInARow);
    }
    EXPECT_LE(worst, 1) << c.outW << "x" << c.outH;
  }
}
