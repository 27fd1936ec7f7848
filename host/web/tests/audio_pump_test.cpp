// The web page's sound: the samples the DAC held become the output frames at the page's
// rate through the window's converter, made up to the lead and no further.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "host/web/audio_pump.h"
#include "platform/dos.h"
#include "platform/pc.h"
#include "tests/support/test_host.h"

namespace {

uint8_t level = 0x80;
void holdLevel() {
  pc::outp(0x22C, 0x10);
  pc::outp(0x22C, level);
  pc::outp(0x20, 0x20);
}

uint8_t ramp = 0;
void sendRamp() {
  pc::outp(0x22C, 0x10);
  pc::outp(0x22C, ramp += 7);
  pc::outp(0x20, 0x20);
}

struct Pump : ::testing::Test {
  void SetUp() override {
    pump = std::make_unique<web::AudioPump>(*pcm.m);
    pcm.m->setSoundSink(pump->sink());
    dos::setVector(8, &holdLevel);
    pc::outp(0x43, 0x34);
    pc::outp(0x40, 149);
    pc::outp(0x40, 0);
  }
  pc::testing::TestPc pcm;
  std::unique_ptr<web::AudioPump> pump;
  std::vector<float> out;
  int64_t firstFrame = -1;
  web::AudioPump::Play collect = [this](int64_t first, std::span<const float> s) {
    if (firstFrame < 0) firstFrame = first;
    out.insert(out.end(), s.begin(), s.end());
  };
};

constexpr web::AudioPump::Lead IDLE = web::AudioPump::IDLE;
int64_t framesOf(pc::Nanos t, int64_t rate) { return t * rate / 1'000'000'000; }

TEST_F(Pump, BeforeSoundMayStartTheSamplesAreCountedAndGoNowhere) {
  pcm.host.advance(1'000'000'000);
  EXPECT_NEAR(static_cast<double>(pump->samplesSent()), 8008, 1);
  EXPECT_FALSE(pump->started());
  EXPECT_EQ(pump->pump(0, IDLE, collect), 0);
  EXPECT_TRUE(out.empty());
}

TEST_F(Pump, MakesSoundUpToTheLeadAndSaysWhenMoreIsDue) {
  level = 0xC0;
  pump->start(48'000, 1000, pcm.host.now());
  pc::Nanos wait = pump->pump(1000, IDLE, collect);
  const int64_t lead = framesOf(IDLE.ahead, 48'000), low = framesOf(IDLE.lowWater, 48'000);
  const int64_t first = framesOf(web::AudioPump::FIRST_SOUND, 48'000);
  EXPECT_EQ(firstFrame, 1000 + first) << "the first sound is due a little ahead of what plays";
  EXPECT_EQ(static_cast<int64_t>(out.size()), lead) << "and the lead runs past it";
  EXPECT_EQ(pump->framesAhead(1000), first + lead);
  EXPECT_NEAR(static_cast<double>(wait), web::AudioPump::FIRST_SOUND + IDLE.ahead - IDLE.lowWater, 1e5);
  // Nothing more while the page still has more than the low water (and a clock's step) ahead.
  out.clear();
  const int64_t step = framesOf(web::AudioPump::CLOCK_STEP, 48'000);
  pump->pump(1000 + first + lead - low - step - 1, IDLE, collect);
  EXPECT_TRUE(out.empty());
  // The timer's clock is the end of what was made; its interrupts ran up to there.
  EXPECT_EQ(pump->clock(), pcm.host.now() + lead * 1'000'000'000 / 48'000);
  // A held DAC level sounds as that level once the card's filter has settled.
  pump->pump(1000 + first + lead, IDLE, collect);
  ASSERT_FALSE(out.empty());
  EXPECT_NEAR(out.back(), (0xC0 - 128) / 128.0, 0.01);
}

TEST_F(Pump, FallenBehindItDropsWhatIsTooLateAndGoesOnFromWhatPlays) {
  pump->start(44'100, 0, pcm.host.now());
  pump->pump(0, IDLE, collect);
  size_t before = out.size();
  out.clear();
  firstFrame = -1;
  pump->pump(44'100 * 2, IDLE, collect);  // two seconds went by unpumped
  EXPECT_EQ(firstFrame, 44'100 * 2);
  EXPECT_NEAR(static_cast<double>(pump->framesDropped()), 44'100 * 2 - static_cast<double>(before) -
              framesOf(web::AudioPump::FIRST_SOUND, 44'100), 2);
  // The machine's time went by as well: two seconds, and what was made ahead of them.
  EXPECT_NEAR(pump->samplesSent() / 8007.9, 2.0 + (IDLE.ahead - web::AudioPump::FIRST_SOUND) / 1e9, 0.001);
}

// However the page's wakes cut the sound into blocks, the samples are the same: a page that
// wakes three times a second plays what one that wakes a hundred times plays.
TEST(PumpBlocks, TheSamplesAreTheSameWhateverTheBlocks) {
  auto soundOf = [](int64_t framesPerWake) {
    pc::testing::TestPc pcm;
    web::AudioPump pump(*pcm.m);
    pcm.m->setSoundSink(pump.sink());
    ramp = 0;
    dos::setVector(8, &sendRamp);
    pc::outp(0x43, 0x34);
    pc::outp(0x40, 149);
    pc::outp(0x40, 0);
    std::vector<float> out;
    pump.start(44'100, 0, pcm.host.now());
    for (int64_t playing = 0; playing < 3 * 44'100; playing += framesPerWake) {
      pump.pump(playing, IDLE, [&](int64_t first, std::span<const float> s) {
        EXPECT_EQ(first, framesOf(web::AudioPump::FIRST_SOUND, 44'100) + static_cast<int64_t>(out.size()));
        out.insert(out.end(), s.begin(), s.end());
      });
    }
    EXPECT_EQ(pump.framesDropped(), 0u);
    return out;
  };
  std::vector<float> often = soundOf(441), rarely = soundOf(13'230);
  size_t n = std::min(often.size(), rarely.size());
  ASSERT_GT(n, 2u * 44'100);
  EXPECT_TRUE(std::equal(often.begin(), often.begin() + static_cast<std::ptrdiff_t>(n), rarely.begin()));
}

}  // namespace
