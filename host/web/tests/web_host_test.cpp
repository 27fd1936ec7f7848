// The web host in simulated time: an idle magazine sleeps until woken, a wait gives the page
// back until its time, each picture is shown once on the frame after it was drawn, the sound
// stays ahead of what plays and catches up after a stall, and the page's going away switches
// the machine off.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/web/tests/fake_page.h"
#include "host/web/web_host.h"
#include "platform/dos.h"
#include "platform/pc.h"

namespace {

using web::testing::FakePage;

int interrupts = 0;
uint8_t nextSample = 0;
// A player's timer interrupt at its simplest: one byte to the card's DAC per interrupt.
void sampleHandler() {
  ++interrupts;
  pc::outp(0x22C, 0x10);
  pc::outp(0x22C, nextSample++);
  pc::outp(0x20, 0x20);
}

class WebHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    interrupts = 0;
    host = std::make_unique<web::WebHost>(page);
    machine = std::make_unique<pc::Machine>(pc::MachineConfig{}, *host);
    host->attach(*machine);
    pc::attach(machine.get());
    hideCursor();
  }
  void TearDown() override { pc::attach(nullptr); }

  static void hideCursor() {
    pc::Regs r;
    r.ax = 0x0100;
    r.cx = 0x2000;
    pc::int86(0x10, r);
  }
  // The player's rate: 8,007.9 interrupts a second, each sending a sample.
  static void startSampling() {
    dos::setVector(8, &sampleHandler);
    pc::outp(0x43, 0x34);
    pc::outp(0x40, 149);
    pc::outp(0x40, 0);
  }
  void pressKeyAfter(int sleeps) {
    page.whileAsleep = [this, sleeps] {
      if (static_cast<int>(page.sleeps.size()) >= sleeps) machine->pressKey({0x39, ' '});
    };
  }
  double msPerFrame() const { return 1000.0 / 70.086; }

  FakePage page;
  std::unique_ptr<web::WebHost> host;
  std::unique_ptr<pc::Machine> machine;
};

TEST_F(WebHostTest, AnIdleKeyWaitShowsTheScreenOnceAndSleepsUntilAKey) {
  EXPECT_EQ(host->shownScreen(), nullptr);
  EXPECT_EQ(host->screenText(), "");
  pressKeyAfter(1);
  host->waitForKey();
  EXPECT_EQ(page.presents, 1);
  ASSERT_EQ(page.sleeps.size(), 1u);
  EXPECT_LT(page.sleeps[0], 0) << "an idle wait with nothing due must sleep until woken";
  EXPECT_TRUE(page.reported.waitingForKey);
  EXPECT_TRUE(page.reported.pictureCurrent);
  EXPECT_EQ(machine->keyboard.pending(), 1);
}

TEST_F(WebHostTest, ADrawingIsShownOnTheFrameAfterItAndOnlyOnce) {
  pressKeyAfter(1);
  host->waitForKey();  // the first picture
  pc::pokeb(0xB800, 0, 'Z');
  machine->keyboard.take();
  pressKeyAfter(3);
  host->waitForKey();
  ASSERT_EQ(page.presents, 2);
  // Not again in the frame already shown: at the next frame's scan-out.
  double next = msPerFrame() + host::FramePacer::SCAN_OUT_DELAY / 1e6;
  EXPECT_NEAR(page.presentedAt[1], next, 0.01);
  EXPECT_FALSE(page.reported.blinking);
  EXPECT_LT(page.sleeps.back(), 0);
}

TEST_F(WebHostTest, BlinkingTextWakesThePageOnlyAtEachBlink) {
  pc::pokeb(0xB800, 0, 'B');
  pc::pokeb(0xB800, 1, 0x87);  // attribute bit 7: blinks
  pressKeyAfter(6);
  host->waitForKey();
  EXPECT_TRUE(page.reported.blinking);
  ASSERT_GE(page.presentedAt.size(), 5u);
  for (size_t i = 2; i < page.presentedAt.size(); ++i)
    EXPECT_NEAR(page.presentedAt[i] - page.presentedAt[i - 1], 8 * msPerFrame(), 0.1) << i;
  for (double s : page.sleeps) EXPECT_GE(s, 0) << "a blinking screen is never left to sleep for good";
  // The blink's turns are no change of what the screen says: the page's screen-reader text
  // is not read again for them.
  EXPECT_EQ(page.reported.screenChanges, 1u);
  EXPECT_TRUE(host->shownScreen() != nullptr && host->shownScreen()->planes[0][0] == 'B');
  pc::pokeb(0xB800, 0, 'C');
  machine->keyboard.take();
  pressKeyAfter(2);
  host->waitForKey();
  EXPECT_EQ(page.reported.screenChanges, 2u);
  EXPECT_EQ(host->shownScreen()->planes[0][0], 'C');
}

TEST_F(WebHostTest, AWaitSleepsToItsTimeAndTheSilentTimerKeepsUp) {
  host->waitUntil(1'000'000'000);
  EXPECT_GE(page.ms, 1000.0);
  EXPECT_EQ(page.sleeps.size(), 1u) << "the BIOS's slow timer needs no waking";
  // The player's fast timer, unheard, still runs about four times a second rather than
  // piling up interrupts for when the page next wakes.
  startSampling();
  page.sleeps.clear();
  host->waitUntil(3'000'000'000);
  EXPECT_EQ(page.sleeps.size(), 8u);
  for (double s : page.sleeps) EXPECT_LE(s, web::WebHost::SILENT_TIMER_WAKE / 1e6);
  EXPECT_NEAR(interrupts, 2 * 8008, 2);
}

int64_t framesOf(pc::Nanos t) { return t * 48'000 / 1'000'000'000; }

// The blocks made follow one another with no gap and no overlap.
void expectOneStream(const std::vector<FakePage::Block>& blocks) {
  ASSERT_FALSE(blocks.empty());
  int64_t expected = blocks[0].first;
  for (const auto& b : blocks) {
    EXPECT_EQ(b.first, expected) << "a gap or an overlap in the stream";
    expected = b.first + static_cast<int64_t>(b.samples.size());
  }
}

TEST_F(WebHostTest, SoundStaysAheadOfWhatPlaysInOneUnbrokenStream) {
  // The page's first seconds count as at the keys (sound may start only at a key).
  const web::AudioPump::Lead lead = web::AudioPump::ACTIVE;
  startSampling();
  host->waitUntil(500'000'000);  // silent so far
  int silentInterrupts = interrupts;
  page.rate = 48'000;  // the reader's first key: sound may play
  host->waitUntil(3'500'000'000);
  expectOneStream(page.blocks);
  EXPECT_GE(page.blocks[0].first - page.blocks[0].playingWhenMade, framesOf(web::AudioPump::FIRST_SOUND));
  // Whenever the page wakes, what was made reaches past what it plays by at least the low water.
  for (const auto& b : page.blocks) EXPECT_GE(b.first - b.playingWhenMade, framesOf(lead.lowWater) - 48);
  EXPECT_GT(page.reported.framesAhead, 0);
  EXPECT_EQ(page.reported.framesDropped, 0u);
  // Three seconds of sound at the timer's rate, tied to the page's at the first sound, and
  // up to the lead made ahead.
  double seconds = (interrupts - silentInterrupts) / 8007.9;
  EXPECT_GE(seconds, 3.0 + (lead.lowWater - web::AudioPump::FIRST_SOUND) / 1e9 - 0.001);
  EXPECT_LE(seconds, 3.0 + (lead.ahead - web::AudioPump::FIRST_SOUND) / 1e9 + 0.001);
  // Woken about every (lead - low water), not every millisecond.
  EXPECT_LT(page.sleeps.size(), 3000.0 / 50 + 20);
}

TEST_F(WebHostTest, LeftAloneThePageMakesTheSoundFarAheadAndWakesSeldomAndAKeyBringsItNear) {
  startSampling();
  page.rate = 48'000;
  host->waitUntil(web::WebHost::AT_THE_KEYS + 1'000'000'000);
  page.blocks.clear();
  page.sleeps.clear();
  host->waitUntil(web::WebHost::AT_THE_KEYS + 7'000'000'000);
  expectOneStream(page.blocks);
  const web::AudioPump::Lead idle = web::AudioPump::IDLE, active = web::AudioPump::ACTIVE;
  int64_t farthest = 0;
  for (const auto& b : page.blocks) {
    farthest = std::max(farthest, b.first + static_cast<int64_t>(b.samples.size()) - b.playingWhenMade);
  }
  EXPECT_EQ(farthest, framesOf(idle.ahead));
  EXPECT_LE(static_cast<double>(page.sleeps.size()), 6.0 / ((idle.ahead - idle.lowWater) / 1e9) + 2);
  // A key: once what was made ahead has played, the sound runs only the short lead ahead,
  // so that a song the key chooses is heard soon.
  machine->pressKey({0x39, ' '});
  page.blocks.clear();
  host->waitUntil(web::WebHost::AT_THE_KEYS + 9'000'000'000);
  ASSERT_FALSE(page.blocks.empty());
  for (const auto& b : page.blocks) {
    EXPECT_LE(b.first + static_cast<int64_t>(b.samples.size()) - b.playingWhenMade, framesOf(active.ahead));
  }
  EXPECT_EQ(page.reported.framesDropped, 0u);
}

TEST_F(WebHostTest, AnAudioClockThatMovesABufferAtATimeWakesThePageOnlyForEachTopUp) {
  // A buffer of 4,096 frames, 85 ms: the clock may read that far behind when a top-up is due.
  const web::AudioPump::Lead lead = web::AudioPump::IDLE;
  startSampling();
  page.rate = 48'000;
  page.clockStep = 4'096;
  host->waitUntil(web::WebHost::AT_THE_KEYS + 1'000'000'000);
  page.blocks.clear();
  page.sleeps.clear();
  host->waitUntil(web::WebHost::AT_THE_KEYS + 7'000'000'000);
  expectOneStream(page.blocks);
  for (const auto& b : page.blocks) EXPECT_GE(b.first - b.playingWhenMade, framesOf(lead.lowWater) - page.clockStep - 48);
  EXPECT_EQ(page.reported.framesDropped, 0u);
  // One wake for each top-up, never another at once because the clock had not yet moved
  // (the first sleep and the last are cut short by where the waits began and end).
  const double topUps = 6.0 / ((lead.ahead - lead.lowWater) / 1e9);
  EXPECT_LE(static_cast<double>(page.sleeps.size()), topUps + 2);
  for (size_t i = 1; i + 1 < page.sleeps.size(); ++i) EXPECT_GT(page.sleeps[i], 100) << "wake " << i;
}

TEST_F(WebHostTest, AfterAStallTheTimerRunsThroughTheTimeMissedAndTheSoundPicksUpOnTime) {
  startSampling();
  page.rate = 48'000;
  bool stalled = false;
  page.whileAsleep = [&] {
    if (!stalled && page.ms > 1000) {
      stalled = true;
      page.ms += 3000;  // a hidden page, its timers held back
    }
  };
  host->waitUntil(6'000'000'000);
  // The three seconds missed, less what was made ahead of them (at most the longer lead).
  const pc::Nanos longest = web::AudioPump::IDLE.ahead, first = web::AudioPump::FIRST_SOUND;
  EXPECT_LE(page.reported.framesDropped, 3u * 48'000);
  EXPECT_GE(static_cast<double>(page.reported.framesDropped), (3.0 - longest / 1e9) * 48'000);
  // The timer ran through all six seconds, tied to the page's time at the first sound.
  EXPECT_GE(interrupts / 8007.9, 6.0 - first / 1e9 - 0.001);
  EXPECT_LE(interrupts / 8007.9, 6.0 + (longest - first) / 1e9 + 0.001);
  // Nothing made after the stall is late.
  for (const auto& b : page.blocks) EXPECT_GE(b.first, b.playingWhenMade);
}

TEST_F(WebHostTest, TheAudioOutputRestsWhileNoMusicPlaysAndTheTimerNeverGoesBack) {
  startSampling();
  page.rate = 48'000;
  pc::Nanos lastTimer = 0;
  bool timerWentBack = false;
  page.whileAsleep = [&] {
    timerWentBack |= host->timerNow() < lastTimer;
    lastTimer = host->timerNow();
  };
  host->waitUntil(1'000'000'000);
  ASSERT_FALSE(page.blocks.empty());
  // The music stops: the BIOS's own rate again.
  pc::outp(0x43, 0x34);
  pc::outp(0x40, 0);
  pc::outp(0x40, 0);
  host->waitUntil(5'000'000'000);
  ASSERT_EQ(page.pauses.size(), 1u);
  EXPECT_TRUE(page.pauses[0].first);
  EXPECT_NEAR(page.pauses[0].second, 1000 + web::WebHost::QUIET_BEFORE_PAUSE / 1e6, 20);
  EXPECT_GT(page.sleeps.back(), 1900) << "paused, the page sleeps through to the end of the wait";
  // It plays again with the music: the new sound is on time, and one stream from there.
  size_t before = page.blocks.size();
  startSampling();
  host->waitUntil(7'000'000'000);
  ASSERT_EQ(page.pauses.size(), 2u);
  EXPECT_FALSE(page.pauses[1].first);
  ASSERT_GT(page.blocks.size(), before);
  int64_t expected = page.blocks[before].first;
  for (size_t i = before; i < page.blocks.size(); ++i) {
    EXPECT_GE(page.blocks[i].first, page.blocks[i].playingWhenMade);
    EXPECT_EQ(page.blocks[i].first, expected);
    expected += static_cast<int64_t>(page.blocks[i].samples.size());
  }
  EXPECT_FALSE(timerWentBack);
  EXPECT_EQ(page.reported.framesDropped, 0u);
}

TEST_F(WebHostTest, ThePageGoingAwaySwitchesTheMachineOffWithItsCloseHandler) {
  page.whileAsleep = [&] { host->requestHalt(); };
  try {
    host->waitForKey();
    FAIL() << "the wait went on";
  } catch (const pc::MachineHalt& halt) {
    EXPECT_TRUE(halt.runCloseHandler);
  }
  EXPECT_THROW(host->waitUntil(host->now() + 1), pc::MachineHalt);
}

TEST_F(WebHostTest, PollingAnEmptyKeyboardForSixtyFourFramesCountsAsWaitingForAKey) {
  int64_t frame = 0;
  auto pollOneFrame = [&] {
    host->keyboardChecked(true);
    host->waitUntil(pc::frameStart(++frame));
  };
  for (int i = 0; i < host::IdlePolls::FRAMES - 2; ++i) pollOneFrame();
  EXPECT_FALSE(page.reported.waitingForKey) << "a fade or a slide polls too, for fewer frames";
  // A frame with no check between two runs (a fade, then a slide) starts the count again.
  host->waitUntil(pc::frameStart(++frame));
  for (int i = 0; i < host::IdlePolls::FRAMES - 2; ++i) pollOneFrame();
  EXPECT_FALSE(page.reported.waitingForKey);
  for (int i = 0; i < 3; ++i) pollOneFrame();
  EXPECT_TRUE(page.reported.waitingForKey);
  host->keyboardChecked(false);
  pollOneFrame();
  EXPECT_FALSE(page.reported.waitingForKey);
}

// A key typed ahead: End moves the bar to the last entry and Enter, already waiting, opens
// its picture with no wait between them. The picture is still named by that entry.
TEST_F(WebHostTest, APictureOpenedByAKeyTypedAheadIsNamedByTheEntryItWasOpenedFrom) {
  auto showList = [](int at) {
    const char* entries[] = {"Alpha", "Beta two", "Gamma"};
    for (int i = 0; i < 3; ++i) {
      for (int c = 0; c < 20; ++c) {
        size_t n = c == 0 ? 0 : static_cast<size_t>(c - 1);
        char ch = c > 0 && n < std::char_traits<char>::length(entries[i]) ? entries[i][n] : ' ';
        uint16_t cell = static_cast<uint16_t>((i == at ? 0x70 : 0x03) << 8 | static_cast<uint8_t>(ch));
        pc::pokew(0xB800, static_cast<uint16_t>(((4 + i) * 80 + 10 + c) * 2), cell);
      }
    }
  };
  auto takeKey = [] {
    pc::Regs r;
    r.ax = 0x0000;
    pc::int86(0x16, r);
  };
  showList(0);
  pressKeyAfter(1);
  takeKey();  // the list, seen as the magazine waits on it
  showList(2);
  machine->pressKey({0x1C, '\r'});
  takeKey();  // Enter, typed ahead: no wait
  pc::Regs r;
  r.ax = 0x0013;
  pc::int86(0x10, r);
  pressKeyAfter(1);
  host->waitForKey();
  EXPECT_EQ(host->readScreen().title, "Gamma");
}

}  // namespace
