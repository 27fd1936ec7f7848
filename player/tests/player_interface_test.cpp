/*
 * Checks the player's public calls, from detection and rate to load, start and stop, by their
 * effect on the emulated machine: timer, interrupt vector, memory blocks and bytes sent. Each
 * PlayerPc resets the player's global state and builds a new machine, so two must not be alive at
 * once. A song plays only after init, load and start in that order; stop then frees its memory and
 * gives the timer back.
 */
#include <gtest/gtest.h>

#include "platform/bios_data_area.h"
#include "player_fixture.h"

using namespace zephy::testing;

namespace {

// A song of one pattern whose rows each start a short note on channel 0.
ModuleBuilder noteEveryRow() {
  ModuleBuilder song;
  song.sample(1, {.lengthWords = 8, .fill = 64});
  for (int row = 0; row < 64; ++row) song.cell(0, row, 0, {.sample = 1, .period = 428});
  return song;
}

// Joins the BIOS's 32-bit tick count, low word first. Only the BIOS's own timer handler moves it,
// so a standing count shows that this handler is bypassed.
uint32_t biosTicks() {
  return pc::peekw(0x40, pc::bda::TIMER_TICKS) | uint32_t{pc::peekw(0x40, pc::bda::TIMER_TICKS + 2)} << 16;
}

}  // namespace

// Device 1 is the card and 2 to 5 are LPT1 to LPT4; an automatic choice prefers the card. Its
// write port is the base plus 0xC, so 0x220 gives 0x22C. Ports are recorded and the card's speaker
// is switched on even when another device is asked for.
TEST(PlayerInit, DetectsTheCardAndThePrinterPorts) {
  struct Case {
    const char* what;
    uint16_t card;
    std::array<uint16_t, 4> printers;
    uint16_t argument;
    uint8_t device;
    uint16_t cardPort;
  } cases[] = {
      {"card and LPT1", 0x220, {0x378, 0, 0, 0}, AUTO_DEVICE, 1, 0x22C},
      {"the last base the probe tries", 0x260, {0, 0, 0, 0}, AUTO_DEVICE, 1, 0x26C},
      {"no card, LPT2 only", 0, {0, 0x278, 0, 0}, AUTO_DEVICE, 3, 0},
      {"nothing at all", 0, {0, 0, 0, 0}, AUTO_DEVICE, 0, 0},
      {"device 4 asked for", 0x220, {0x378, 0, 0x3BC, 0}, 4, 4, 0x22C},
      {"a device number beyond the table keeps the detected one", 0, {0x378, 0, 0, 0}, 9, 2, 0},
  };
  for (const Case& c : cases) {
    pc::MachineConfig config;
    config.soundBlasterBase = c.card;
    std::copy(c.printers.begin(), c.printers.end(), config.printerPorts);
    PlayerPc pcm(config);
    playerInit(c.argument);
    EXPECT_TRUE(player.state.initialised) << c.what;
    EXPECT_EQ(player.state.deviceIndex, c.device) << c.what;
    EXPECT_EQ(player.devices[1].port, c.cardPort) << c.what;
    EXPECT_EQ(pcm.m().soundBlaster.speakerOn(), c.card != 0) << c.what;
    for (int n = 0; n < 4; ++n) EXPECT_EQ(player.devices[2 + n].port, c.printers[n]) << c.what << " LPT" << n + 1;
  }
}

// At 8,000 Hz a tick is 8,000 / 50 = 160 samples, the divisor 1,193,182 / 8,000 = 149 and the step
// constant 149 x 768 = 114,432. At 18 Hz the divisor would be 66,287, more than the timer's 16
// bits hold.
TEST(PlayerSetRate, DerivesTheTimingFromTheRate) {
  struct Case {
    uint16_t rate;
    uint16_t samplesPerTick, divisor;
    uint32_t stepConstant;
  } cases[] = {
      {8000, 160, 149, 114'432},
      {15'909, 318, 75, 57'600},
      {10, 318, 75, 57'600},  // below 19 Hz: ignored, the earlier rate stays
  };
  for (const Case& c : cases) {
    PlayerPc pcm;
    playerInit(AUTO_DEVICE);
    // Set first, so the 10 Hz case shows this rate surviving rather than a default.
    playerSetRate(15'909);
    playerSetRate(c.rate);
    EXPECT_EQ(player.state.samplesPerTick, c.samplesPerTick) << c.rate;
    EXPECT_EQ(player.state.tickCountdown, c.samplesPerTick) << c.rate;
    EXPECT_EQ(player.state.timerDivisor, c.divisor) << c.rate;
    EXPECT_EQ(player.state.periodStepConstant, c.stepConstant) << c.rate;
  }
}

TEST(PlayerStop, BeforeAnyLoadAndTwiceInARowFreesNothingAndSucceeds) {
  PlayerPc pcm;
  int blocks = pcm.m().memory.blockCount();
  EXPECT_TRUE(playerStop());  // before playerInit
  pcm.init();
  EXPECT_TRUE(playerStop());
  EXPECT_TRUE(playerStop());
  EXPECT_EQ(pcm.m().memory.blockCount(), blocks);

  ASSERT_EQ(pcm.load(noteEveryRow()), LOAD_OK);
  EXPECT_EQ(pcm.m().memory.blockCount(), blocks + 2);  // one pattern, one sample
  EXPECT_TRUE(playerStop());
  EXPECT_TRUE(playerStop());
  EXPECT_EQ(pcm.m().memory.blockCount(), blocks);
}

// Samples are freed in order, then patterns, and an entry is cleared once its block is freed. The
// refusal at sample 2 therefore leaves every later entry with its value.
TEST(PlayerStop, AFreeTheSystemRefusesStopsTheFreeingThere) {
  PlayerPc pcm;
  pcm.init();
  ModuleBuilder song = noteEveryRow();
  song.sample(2, {.lengthWords = 8});
  song.sample(3, {.lengthWords = 8});
  ASSERT_EQ(pcm.load(song), LOAD_OK);
  uint16_t second = player.state.sampleBlocks[1], third = player.state.sampleBlocks[2];
  ASSERT_TRUE(dos::freeMemory(second));  // freed behind the player's back
  EXPECT_FALSE(playerStop());
  EXPECT_EQ(player.state.sampleBlocks[0], 0);
  EXPECT_EQ(player.state.sampleBlocks[1], second);
  EXPECT_EQ(player.state.sampleBlocks[2], third);
  EXPECT_NE(player.state.patternBlocks[0], 0);
}

TEST(PlayerStart, RefusesWithoutInitOrSongAndAfterAFailedLoad) {
  PlayerPc pcm;
  auto bios = dos::getVector(8);
  EXPECT_FALSE(playerStart());  // not initialised
  pcm.init();
  EXPECT_FALSE(playerStart());  // nothing loaded
  ASSERT_EQ(pcm.load(noteEveryRow()), LOAD_OK);
  ASSERT_TRUE(playerStart());
  EXPECT_TRUE(playerStop());
  size_t sent = pcm.sent.size();
  // After this failed load a start is refused before it touches the timer: the vector stays and no
  // byte is sent.
  EXPECT_EQ(playerLoadModule("MISSING.MOD"), LOAD_OPEN_FAILED);
  EXPECT_FALSE(playerStart());
  EXPECT_EQ(dos::getVector(8), bios);
  pcm.advanceSeconds(0.5);
  EXPECT_EQ(pcm.sent.size(), sent);
}

TEST(PlayerStart, TakesTheTimerAndStopGivesEverythingBack) {
  PlayerPc pcm;
  pcm.init();
  ASSERT_EQ(pcm.load(noteEveryRow()), LOAD_OK);
  auto biosHandler = dos::getVector(8);
  uint8_t mask = pc::inp(0x21);

  ASSERT_TRUE(playerStart());
  EXPECT_EQ(dos::getVector(8), &timerInterrupt);
  EXPECT_EQ(pc::inp(0x21), mask);
  EXPECT_EQ(pcm.m().timer.channel(0).count, 149u);
  EXPECT_EQ(pcm.m().timer.channel(0).mode, 2);
  EXPECT_EQ(pcm.m().timer.channel(2).mode, 0);
  EXPECT_EQ(pcm.m().timer.speakerControl() & 3, 3);
  uint32_t ticks = biosTicks();
  uint64_t interrupts = pcm.m().timerInterrupts();
  pcm.advanceSeconds(1.0);
  EXPECT_EQ(biosTicks(), ticks);  // the BIOS's own handler is not called while we play
  interrupts = pcm.m().timerInterrupts() - interrupts;
  // 1,193,182 / 149 is 8,007.9 a second, above the 8,000 asked for because the divisor is whole.
  EXPECT_NEAR(double(interrupts), 8007.9, 1.0);
  EXPECT_EQ(pcm.sent.size(), interrupts);  // one sample per interrupt

  ASSERT_TRUE(playerStop());
  EXPECT_EQ(dos::getVector(8), biosHandler);
  EXPECT_EQ(pc::inp(0x21), mask);
  // A count of 65,536 restores the BIOS rate of 18.2 a second, hence 18 ticks in the next second.
  // The second spent playing is not made up.
  EXPECT_EQ(pcm.m().timer.channel(0).count, 0x10000u);
  EXPECT_EQ(pcm.m().timer.channel(2).count, 1331u);
  EXPECT_EQ(pcm.m().timer.channel(2).mode, 3);
  EXPECT_EQ(pcm.m().timer.speakerControl() & 3, 0);
  EXPECT_TRUE(player.state.halted);
  pcm.advanceSeconds(1.0);
  EXPECT_EQ(biosTicks(), ticks + 18);
  EXPECT_EQ(pcm.sent.size(), interrupts);  // nothing is sent once stopped
}

TEST(PlayerStart, WhilePlayingContinuesTheSameRow) {
  PlayerPc pcm;
  pcm.init();
  ASSERT_EQ(pcm.load(noteEveryRow()), LOAD_OK);
  watchRows();
  ASSERT_TRUE(playerStart());
  // Row 0 comes on tick 6 and row 3 on tick 24. The extra 80 interrupts stop mid-tick, so a start
  // that reset the countdown would show.
  pcm.interrupts(160 * (6 + 3 * 6) + 80);  // rows 0..3 read, half a tick into row 3
  ASSERT_EQ(rowsRead().size(), 4u);
  SequencerState before = player.sequencer;
  uint16_t countdown = player.state.tickCountdown;

  ASSERT_TRUE(playerStart());
  EXPECT_EQ(dos::getVector(8), &timerInterrupt);
  EXPECT_EQ(player.sequencer.rowOffset, before.rowOffset);
  EXPECT_EQ(player.sequencer.tick, before.tick);
  EXPECT_EQ(player.state.tickCountdown, countdown);
  pcm.interrupts(160 * 12);
  ASSERT_EQ(rowsRead().size(), 6u);
  EXPECT_EQ(rowsRead()[4].row, 4);
  EXPECT_EQ(rowsRead()[5].row, 5);
}
