// The opening and the closing, frame by frame, on the emulated PC.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "app/shell/effects.h"
#include "app/shell/quit.h"
#include "app/shell/settings.h"
#include "app/shell/shell_art.h"
#include "assets/fonts/fonts.h"
#include "platform/dos.h"
#include "tests/support/test_host.h"
#include "video/keyboard.h"
#include "video/text_pages.h"
#include "video/vga_control.h"

using pc::testing::TestPc;

namespace {

std::vector<uint8_t> screenPixels() {
  std::vector<uint8_t> p(PICTURE_PIXELS);
  pc::copyFromMemory(p.data(), GRAPHICS_SEGMENT, 0, p.size());
  return p;
}

int64_t frame(TestPc& p) { return pc::frameAt(p.host.now()); }

// Where the opening's stars stand after `frames` moves, from the seed it takes at the test
// host's noon.
struct Predicted {
  int16_t x, y, colour;
};
std::vector<Predicted> starsAfter(int frames) {
  seedRandom(12u * 3600 * 100);
  std::vector<Predicted> stars(STAR_COUNT);
  for (int16_t i = 0; i < STAR_COUNT; ++i) {
    stars[i].x = static_cast<int16_t>(int32_t{nextRandom()} * 320 / 32768);
    stars[i].y = static_cast<int16_t>(int32_t{nextRandom()} * 200 / 32768);
    stars[i].colour = static_cast<int16_t>(26 - i * 10 / 128);
    int speed = i * 6 / 128 + 1;
    stars[i].x = static_cast<int16_t>((stars[i].x + speed * frames) % 320);
  }
  return stars;
}

}  // namespace

TEST(Random, IsTheCLibrarysGeneratorFromZeroTo32767) {
  seedRandom(1);
  EXPECT_EQ(nextRandom(), 16838);  // what rand() gives after srand(1)
  EXPECT_EQ(nextRandom(), 5758);
  EXPECT_EQ(nextRandom(), 10113);
  for (int i = 0; i < 10000; ++i) {
    int16_t r = nextRandom();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
  }
}

TEST(Opening, StarsDriftOverTheBackgroundAndNeverChangeThePicture) {
  TestPc p;
  std::vector<uint8_t> picture(INTRO_PICTURE, INTRO_PICTURE + PICTURE_PIXELS);
  // The fade-in's 63 frames, then the starfield: its first frame is drawn in the fade's
  // last frame and shown at the next retrace, frame 64.
  const int64_t firstStarFrame = 64;
  std::vector<std::vector<uint8_t>> shots;
  p.host.onFrame = [&](int64_t f) {
    if (f == firstStarFrame || f == firstStarFrame + 70) shots.push_back(screenPixels());
    if (f == firstStarFrame + 100) p.m->pressKey({KEY_ESC, 0x1B});
  };
  runIntro();
  ASSERT_EQ(shots.size(), 2u);
  for (size_t s = 0; s < shots.size(); ++s) {
    int moves = s == 0 ? 0 : 70;
    auto stars = starsAfter(moves);
    std::set<int> starPixels;
    for (int16_t i = 0; i < STAR_COUNT; ++i) {
      int at = stars[i].y * 320 + stars[i].x;
      // A star with a higher index finds the other's colour on a shared pixel and stays away.
      if (picture[at] == 0 && !starPixels.count(at)) {
        EXPECT_EQ(shots[s][at], stars[i].colour) << "frame " << moves << " star " << i;
        starPixels.insert(at);
      }
    }
    for (int i = 0; i < PICTURE_PIXELS; ++i) {
      if (starPixels.count(i)) continue;
      ASSERT_EQ(shots[s][i], picture[i]) << "frame " << moves << " pixel " << i;
    }
  }
  // After the key: not a star left, the picture as it was loaded, every colour black.
  EXPECT_EQ(screenPixels(), picture);
  for (uint8_t b : dacBuffer) ASSERT_EQ(b, 0);
  EXPECT_EQ(p.m->keyboard.pending(), 0);
}

TEST(Opening, TheKeyTestComesBeforeTheFirstFrame) {
  // Two keys during the fade's last step: the fade drops the first, the second ends the
  // starfield before it draws a star.
  TestPc p;
  p.host.onFrame = [&](int64_t f) {
    if (f == 63) {
      p.m->pressKey({KEY_ESC, 0});
      p.m->pressKey({KEY_F10, 0});
    }
    if (f == 1000) p.m->pressKey({KEY_ESC, 0});  // so that a fault ends the test, not hangs it
  };
  runIntro();
  EXPECT_EQ(frame(p), 63 + 63);  // fade in, no starfield frame, fade out
  EXPECT_EQ(p.m->keyboard.pending(), 0);
}

TEST(Effects, EveryStepTakesOneFrameAndDropsOneKey) {
  struct Case {
    const char* name;
    void (*effect)();
    int frames;
  };
  const Case cases[] = {
      {"fade out", [] { fadeOut(); }, 63},
      {"fade in", [] { std::vector<uint8_t> white(768, 63); fadeIn(white.data()); }, 63},
      {"closing slide", [] { closingSlideDown(); }, 31},
      {"goodbye slide", [] { goodbyeSlideUp(); }, 60},
  };
  for (const Case& c : cases) {
    TestPc p;
    // Fifteen keys wait; each step takes exactly one of them.
    for (int i = 0; i < 15; ++i) p.m->pressKey({KEY_ESC, 0});
    std::vector<int> pendingAtFrame;
    p.host.onFrame = [&](int64_t) { pendingAtFrame.push_back(p.m->keyboard.pending()); };
    int64_t start = frame(p);
    c.effect();
    EXPECT_EQ(frame(p) - start, c.frames) << c.name;
    ASSERT_GE(pendingAtFrame.size(), 3u) << c.name;
    // The closing slide waits once before its steps.
    size_t first = c.frames == 31 ? 1 : 0;
    EXPECT_EQ(pendingAtFrame[first], 15) << c.name;
    EXPECT_EQ(pendingAtFrame[first + 1], 14) << c.name;
    EXPECT_EQ(pendingAtFrame[first + 2], 13) << c.name;
    EXPECT_EQ(p.m->keyboard.pending(), 0) << c.name;
  }
}

TEST(Effects, TheStartScreenRisesThenWaitsForAKeyOfItsOwn) {
  TestPc p;
  enterTextMode(FONTS[0]);
  p.m->pressKey({KEY_F10, 0});  // during the slide: swallowed
  p.host.typed.push_back({KEY_ESC, 0});
  int64_t start = frame(p);
  EXPECT_EQ(showStartScreen(), KEY_ESC);
  EXPECT_EQ(frame(p) - start, 1 + 60 + 2);
  EXPECT_EQ(getActivePage(), 0);
  std::vector<uint8_t> page(SCREEN_BYTES), help(SCREEN_BYTES);
  copyFromPage(0, 0, 0, 80, 25, page.data());
  EXPECT_EQ(std::memcmp(page.data(), START_SCREEN, SCREEN_BYTES), 0);
  copyFromPage(PAGE_HELP, 0, 0, 80, 25, help.data());
  EXPECT_EQ(std::memcmp(help.data(), HELP_SCREEN, SCREEN_BYTES), 0);
  pc::VgaState s;
  p.m->vga.snapshot(s);
  EXPECT_EQ(s.lineCompare(), SPLIT_OFF);
}

TEST(Quit, TheCreditsStayInTheAdaptersColoursWithTheCursorOnTheirLastRow) {
  TestPc p;
  enterTextMode(FONTS[2]);
  settings = Settings{};
  try {
    quitProgram(QUIT_FROM_TEXT);
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  std::vector<uint8_t> rows(80 * 23 * 2);
  copyFromPage(0, 0, 0, 80, 23, rows.data());
  EXPECT_EQ(std::memcmp(rows.data(), GOODBYE_SCREEN, rows.size()), 0);
  EXPECT_EQ(getActivePage(), 0);
  pc::Regs r;
  r.ax = 0x0300;
  r.bx = 0;
  pc::int86(0x10, r);
  EXPECT_EQ(r.dx, 22 << 8);  // row 22, column 0
  pc::VgaState s;
  p.m->vga.snapshot(s);
  EXPECT_EQ(s.lineCompare(), SPLIT_OFF);
  // The adapter's own colours: brown through palette register 6, the EGA's grey.
  EXPECT_EQ(s.attr[6], 0x14);
  EXPECT_EQ(s.dac[7 * 3], 42);
}
