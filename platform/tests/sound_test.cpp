/*
 * Plays the part of a sound driver: it writes to the Sound Blaster and printer ports and checks
 * what can be read back and which sample bytes reach the sound sink. The sink and the write probe
 * are callbacks that append to local vectors, so order and number of the bytes are checked as well
 * as their values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/pc.h"
#include "tests/support/test_host.h"

using pc::testing::TestPc;

TEST(SoundBlaster, ResetReadyAndTheDirectDac) {
  TestPc pcm;  // card at 220h
  std::vector<uint8_t> sent;
  auto record = [&](pc::Nanos, uint8_t b) { sent.push_back(b); };
  pcm.m->setSoundSink(pc::SoundSink::calling(record));
  // Writing 1 and then 0 to base + 6 resets the card, which answers with AAh at base + 0Ah.
  pc::outp(0x226, 1);
  pc::outp(0x226, 0);
  EXPECT_EQ(pc::inp(0x22C) & 0x80, 0);  // ready for a command
  EXPECT_EQ(pc::inp(0x22A), 0xAA);
  pc::outp(0x22C, 0xD1);
  EXPECT_TRUE(pcm.m->soundBlaster.speakerOn());
  pc::outp(0x22C, 0x10);
  pc::outp(0x22C, 0x42);
  pc::outp(0x22C, 0x10);
  pc::outp(0x22C, 0x99);
  EXPECT_EQ(pcm.m->soundBlaster.dac(), 0x99);
  // Command 10h takes the next byte as a sample; the command bytes themselves must not reach the
  // sink.
  EXPECT_EQ(sent, (std::vector<uint8_t>{0x42, 0x99}));
}

TEST(SoundBlaster, NoCardReadsAllOnes) {
  pc::MachineConfig config;
  config.soundBlasterBase = 0;
  TestPc pcm(config);
  // FFh has the busy bit 7 set, so a driver probing these bases finds no card ready.
  for (uint16_t base = 0x210; base <= 0x260; base += 0x10) EXPECT_EQ(pc::inp(base + 0x0C), 0xFF);
}

TEST(ParallelPorts, TheBiosListsThemAndTheDataRegisterFeedsTheConverter) {
  pc::MachineConfig config;
  config.printerPorts[0] = 0;
  config.printerPorts[1] = 0x278;
  TestPc pcm(config);
  // An absent port keeps its slot as 0, so 278h stays second in the list and has index 1 below.
  EXPECT_EQ(pc::peekw(0x40, 0x08), 0);
  EXPECT_EQ(pc::peekw(0x40, 0x0A), 0x278);
  std::vector<uint8_t> sent;
  auto record = [&](pc::Nanos, uint8_t b) { sent.push_back(b); };
  pcm.m->setSoundSink(pc::SoundSink::calling(record));
  pc::outp(0x278, 0x80);
  pc::outp(0x378, 0x11);  // nothing there
  EXPECT_EQ(pcm.m->printers.data(1), 0x80);
  EXPECT_EQ(pc::inp(0x278), 0x80);
  EXPECT_EQ(sent, std::vector<uint8_t>{0x80});
}

TEST(SoundBlaster, AStalledCardReadsBusyAndTheProbeSeesEveryWrite) {
  TestPc pcm;
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  pcm.m->soundBlaster.setWriteProbe([&](uint16_t offset, uint8_t value) { writes.push_back({offset, value}); });
  pcm.m->soundBlaster.setStalled(true);
  EXPECT_EQ(pc::inp(0x22C) & 0x80, 0x80);
  // Stalling affects the status that is read; the writes still take effect and reach the probe, as
  // offsets from the base.
  pc::outp(0x22C, 0x10);
  pc::outp(0x22C, 0x55);
  EXPECT_EQ(pcm.m->soundBlaster.dac(), 0x55);
  pcm.m->soundBlaster.setStalled(false);
  EXPECT_EQ(pc::inp(0x22C) & 0x80, 0);
  pc::outp(0x226, 1);
  EXPECT_EQ(writes, (std::vector<std::pair<uint16_t, uint8_t>>{{0x0C, 0x10}, {0x0C, 0x55}, {0x06, 1}}));
}
