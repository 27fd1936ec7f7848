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

namespace {

// What the mixer keeps of a voice from sample to sample.
auto stateOf(const Voice& v) { return std::tuple(v.segment, v.loopStart, v.loopEnd, v.step, v.end, v.volume, v.fraction, v.position); }

}  // namespace

TEST(Mixer, MixingAheadGivesWhatMixingOneSampleAtATimeGives) {
  // Voices on one block of varied bytes, each case a mix of ends of passes, loops, a
  // position past 0FFFFh and steps with fractions, mixed ahead in blocks of several sizes
  // (a tick countdown of 0 is 65,536) and stopped in the middle of one.
  struct Case {
    const char* what;
    std::vector<Voice> voices;  // segment 1 stands for the block
  } cases[] = {
      {"four loops of odd lengths and steps",
       {{.segment = 1, .loopStart = 100, .loopEnd = 331, .step = 0x0100, .end = 400, .volume = 64},
        {.segment = 1, .loopStart = 0, .loopEnd = 97, .step = 0x0173, .end = 97, .volume = 40, .position = 50},
        {.segment = 1, .loopStart = 7000, .loopEnd = 7013, .step = 0x00C0, .end = 9000, .volume = 63, .fraction = 0x55},
        {.segment = 1, .loopStart = 2, .loopEnd = 1200, .step = 0x02A1, .end = 1200, .volume = 200}}},
      {"a one-shot ending beside a loop and a silent voice",
       {{.segment = 1, .step = 0x0155, .end = 333, .volume = 64},
        {.segment = 0, .step = 0x0100, .end = 900, .volume = 64},
        {.segment = 1, .loopStart = 10, .loopEnd = 20, .step = 0x0100, .end = 20, .volume = 30}}},
      {"positions past 0FFFFh wrap, and a loop starting past its end",
       {{.segment = 1, .step = 0x0180, .end = 0xFFFF, .volume = 64, .position = 0xFFF0},
        {.segment = 1, .loopStart = 500, .loopEnd = 400, .step = 0x0100, .end = 450, .volume = 50},
        {.segment = 1, .loopStart = 0xFF00, .loopEnd = 0xFFFF, .step = 0xFF80, .end = 0xFFFF, .volume = 64}}},
      {"a step of zero and a voice already past its end",
       {{.segment = 1, .step = 0, .end = 10, .volume = 64, .position = 3},
        {.segment = 1, .step = 0x0100, .end = 10, .volume = 64, .position = 10}}},
      // The volume is the word's low byte: at 0 a whole number of steps lands on the end.
      {"a voice at volume 0 whose steps land on its loop's end",
       {{.segment = 1, .loopStart = 0, .loopEnd = 64, .step = 0x0100, .end = 64, .volume = 0},
        {.segment = 1, .loopStart = 32, .loopEnd = 96, .step = 0x0200, .end = 96, .volume = 64}}},
  };
  constexpr int SAMPLES = 3001;
  for (const Case& c : cases) {
    for (uint16_t countdown : {1, 37, 160, 0}) {
      PlayerPc pcm;
      std::vector<int8_t> bytes(0x10000);
      for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<int8_t>(i * 37 ^ i >> 7);
      uint16_t block = blockWith(bytes);
      auto setUp = [&] {
        player.state.voices = {};
        for (size_t v = 0; v < c.voices.size(); ++v) {
          player.state.voices[v] = c.voices[v];
          if (c.voices[v].segment == 1) player.state.voices[v].segment = block;
        }
      };
      setUp();
      std::vector<uint8_t> single, ahead;
      for (int i = 0; i < SAMPLES; ++i) single.push_back(mixSample());
      auto voices = player.state.voices;
      setUp();
      player.state.tickCountdown = countdown;
      for (int i = 0; i < SAMPLES; ++i) ahead.push_back(nextSample());
      settleMixer();
      EXPECT_EQ(ahead, single) << c.what << ", countdown " << countdown;
      for (int v = 0; v < VOICE_COUNT; ++v)
        EXPECT_EQ(stateOf(player.state.voices[v]), stateOf(voices[v])) << c.what << ", countdown " << countdown << ", voice " << v;
    }
  }
}

TEST(Mixer, ABlockFreedWhilePlayingIsSilentFromTheNextSample) {
  // What was mixed ahead of a block that goes away is not sent: the next sample reads the
  // voice's segment as no block, as it would sample by sample.
  PlayerPc pcm;
  pcm.init();
  ASSERT_EQ(pcm.load(oneNote()), LOAD_OK);
  ASSERT_TRUE(playerStart());
  pcm.interrupts(1000);  // the note sounds from interrupt 960; the next tick is at 1120
  ASSERT_NE(pcm.sent.back(), 128);
  ASSERT_TRUE(dos::freeMemory(player.state.sampleBlocks[0]));
  pcm.interrupts(10);
  ASSERT_EQ(pcm.sent.size(), 1010u);
  EXPECT_EQ(std::vector<uint8_t>(pcm.sent.begin() + 1000, pcm.sent.end()), std::vector<uint8_t>(10, 128));
}
