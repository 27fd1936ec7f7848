#include <gtest/gtest.h>

#include "player_fixture.h"

using namespace zephy::testing;

namespace {

// A DOS block holding `bytes`, for voices set up by hand.
uint16_t blockWith(const std::vector<int8_t>& bytes) {
  uint16_t segment = dos::allocateMemory(static_cast<uint16_t>(bytes.size() / 16 + 1));
  std::copy(bytes.begin(), bytes.end(), reinterpret_cast<int8_t*>(pc::blockMemory(segment)));
  return segment;
}

Voice playing(uint16_t segment, uint16_t end, uint8_t volume, uint16_t step = 0x100) {
  return Voice{.segment = segment, .loopStart = 0, .loopEnd = 0, .step = step, .end = end, .volume = volume,
               .fraction = 0, .position = 0};
}

ModuleBuilder oneNote() {
  ModuleBuilder song;
  song.sample(1, {.lengthWords = 2000, .volume = 64, .fill = 64});
  song.cell(0, 0, 0, {.sample = 1, .period = 428});
  return song;
}

}  // namespace

TEST(Mixer, SumsFourVoicesAndInvertsTheTopBit) {
  struct Case {
    const char* what;
    int8_t byte;
    uint8_t volume;
    int voices;
    uint8_t value;
  } cases[] = {
      {"all silent", 0, 0, 0, 128},
      {"four at -128, volume 63", -128, 63, 4, 0},
      {"four at 127, volume 63", 127, 63, 4, 252},
      {"volume 0 adds nothing", 127, 0, 4, 128},
      {"one at -1: floor of the product", -1, 63, 1, 127},
      {"a header volume above 64 is a negative factor", 127, 200, 4, 16},  // 4 x -28
  };
  for (const Case& c : cases) {
    PlayerPc pcm;
    uint16_t block = blockWith(std::vector<int8_t>(64, c.byte));
    for (int v = 0; v < c.voices; ++v) player.state.voices[v] = playing(block, 50, c.volume);
    EXPECT_EQ(mixSample(), c.value) << c.what;
    for (int v = 0; v < c.voices; ++v) EXPECT_EQ(player.state.voices[v].position, 1) << c.what;
  }
}

TEST(Mixer, TheStepAdvancesBeforeTheByteIsRead) {
  struct Case {
    uint16_t step;
    std::vector<uint16_t> positions;
  } cases[] = {
      {0x0100, {1, 2, 3, 4}},
      {0x0000, {0, 0, 0, 0}},
      {0x0080, {0, 1, 1, 2}},
      {0x0280, {2, 5, 7, 10}},
  };
  std::vector<int8_t> ramp(64);
  for (int i = 0; i < 64; ++i) ramp[i] = static_cast<int8_t>(i);
  for (const Case& c : cases) {
    PlayerPc pcm;
    player.state.voices[0] = playing(blockWith(ramp), 60, 64, c.step);
    std::vector<uint16_t> positions;
    for (uint16_t expected : c.positions) {
      uint8_t value = mixSample();
      positions.push_back(player.state.voices[0].position);
      EXPECT_EQ(value, 128 + expected / 4) << c.step;  // byte i at volume 64 adds i / 4
    }
    EXPECT_EQ(positions, c.positions) << c.step;
  }
}

TEST(Mixer, TheFractionCarriesIntoThePositionWhichWrapsAt64KiB) {
  // 0FFFEh and a half, one and a half bytes on: the halves carry, and the position runs
  // past 0FFFFh to 0. The volume beside the position and fraction stays as it was.
  PlayerPc pcm;
  std::vector<int8_t> bytes(0x10000, 0);
  bytes[0] = 100;
  Voice v = playing(blockWith(bytes), 0xFFFF, 64, 0x0180);
  v.position = 0xFFFE;
  v.fraction = 0x80;
  player.state.voices[0] = v;
  EXPECT_EQ(mixSample(), 128 + 25);  // byte 0 at volume 64
  EXPECT_EQ(player.state.voices[0].position, 0);
  EXPECT_EQ(player.state.voices[0].fraction, 0);
  EXPECT_EQ(player.state.voices[0].volume, 64);
}

TEST(Mixer, AOneShotStopsAndStays) {
  PlayerPc pcm;
  player.state.voices[0] = playing(blockWith(std::vector<int8_t>(64, 100)), 10, 64);
  std::vector<uint8_t> values;
  for (int i = 0; i < 14; ++i) values.push_back(mixSample());
  EXPECT_EQ(values, (std::vector<uint8_t>{153, 153, 153, 153, 153, 153, 153, 153, 153, 153, 128, 128, 128, 128}));
  EXPECT_EQ(player.state.voices[0].position, 10);
}

TEST(Mixer, ALoopRunsItsFirstPassToTheEndThenWrapsAtTheLoopEnd) {
  PlayerPc pcm;
  Voice v = playing(blockWith(std::vector<int8_t>(1000, 1)), 1000, 64, 0x0100);
  v.loopStart = 200;
  v.loopEnd = 597;
  player.state.voices[0] = v;
  std::vector<uint16_t> wraps;  // positions just after each jump back
  uint16_t last = 0, highest = 0;
  for (int i = 0; i < 2000; ++i) {
    mixSample();
    uint16_t p = player.state.voices[0].position;
    if (p < last) wraps.push_back(p);
    highest = std::max(highest, p);
    last = p;
  }
  EXPECT_EQ(highest, 1000);
  // 1,000 samples for the first pass, then one every 397.
  EXPECT_EQ(wraps, (std::vector<uint16_t>{201, 201, 201}));
  EXPECT_EQ(player.state.voices[0].end, 597);
}

TEST(Mixer, ASoundBlasterGetsTheDirectDacCommandBeforeEverySample) {
  struct Case {
    const char* what;
    uint16_t card;
    uint16_t lpt1;
    bool stalled;
  } cases[] = {
      {"Sound Blaster", 0x220, 0, false},
      {"a card that stopped answering", 0x220, 0, true},
      {"parallel port", 0, 0x378, false},
  };
  for (const Case& c : cases) {
    pc::MachineConfig config;
    config.soundBlasterBase = c.card;
    config.printerPorts[0] = c.lpt1;
    PlayerPc pcm(config);
    pcm.init();
    ASSERT_EQ(pcm.load(oneNote()), LOAD_OK);
    std::vector<uint8_t> dsp;
    pcm.m().soundBlaster.setWriteProbe([&](uint16_t offset, uint8_t value) {
      EXPECT_EQ(offset, 0x0C);
      dsp.push_back(value);
    });
    pcm.m().soundBlaster.setStalled(c.stalled);
    ASSERT_TRUE(playerStart());
    pcm.interrupts(2000);
    ASSERT_EQ(pcm.sent.size(), 2000u) << c.what;
    EXPECT_EQ(pcm.sent[0], 128) << c.what;
    EXPECT_EQ(pcm.sent[960], 128 + 15) << c.what;  // the row was read in interrupt 960
    EXPECT_EQ(pcm.sent[959], 128) << c.what;
    if (c.card) {
      ASSERT_EQ(dsp.size(), 2 * pcm.sent.size()) << c.what;
      for (size_t i = 0; i < pcm.sent.size(); ++i) {
        ASSERT_EQ(dsp[2 * i], SB_DIRECT_DAC) << c.what << " " << i;
        ASSERT_EQ(dsp[2 * i + 1], pcm.sent[i]) << c.what << " " << i;
      }
    } else {
      EXPECT_TRUE(dsp.empty());
      EXPECT_EQ(pcm.m().printers.data(0), pcm.sent.back());
    }
  }
}

TEST(Mixer, WithoutADeviceNothingIsSentAndTheSongGoesOn) {
  pc::MachineConfig config;
  config.soundBlasterBase = 0;
  config.printerPorts[0] = 0;
  PlayerPc pcm(config);
  pcm.init();
  ASSERT_EQ(player.state.deviceIndex, 0);
  ASSERT_EQ(pcm.load(oneNote()), LOAD_OK);
  watchRows();
  ASSERT_TRUE(playerStart());
  pcm.interrupts(160 * 6 * 8);
  EXPECT_TRUE(pcm.sent.empty());
  EXPECT_EQ(rowsRead().size(), 8u);
  EXPECT_GT(player.state.voices[0].position, 1000);  // the voice was mixed all along
}

TEST(Mixer, TheSequencerRunsOnEvery160thInterruptAt8000Hz) {
  PlayerPc pcm;
  pcm.init();
  ASSERT_EQ(pcm.load(oneNote()), LOAD_OK);
  ASSERT_TRUE(playerStart());
  std::vector<int> tickAt;
  uint8_t lastTick = player.sequencer.tick;
  for (int i = 1; i <= 160 * 8; ++i) {
    pcm.interrupts(1);
    if (player.sequencer.tick != lastTick) tickAt.push_back(i);
    lastTick = player.sequencer.tick;
  }
  EXPECT_EQ(tickAt, (std::vector<int>{160, 320, 480, 640, 800, 960, 1120, 1280}));
}
