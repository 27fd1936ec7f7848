#include <gtest/gtest.h>

#include "platform/pc.h"
#include "test_host.h"

using pc::testing::TestPc;

namespace {
pc::Regs call(uint8_t ah) {
  pc::Regs r;
  r.ax = static_cast<uint16_t>(ah << 8);
  pc::int86(0x16, r);
  return r;
}
}  // namespace

TEST(Keyboard, TheBufferHoldsFifteenKeysInOrder) {
  TestPc pcm;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(pcm.m->keyboard.press({static_cast<uint8_t>(i + 2), 0}));
  EXPECT_FALSE(pcm.m->keyboard.press({0x1C, 0x0D}));  // the sixteenth is lost
  for (int i = 0; i < 15; ++i) EXPECT_EQ(call(0x00).ah(), i + 2);
  EXPECT_TRUE(call(0x01).zeroFlag);
}

TEST(Keyboard, CheckingNeverConsumes) {
  TestPc pcm;
  pcm.m->keyboard.press({0x3B, 0x00});  // F1
  for (int i = 0; i < 3; ++i) {
    auto r = call(0x01);
    EXPECT_FALSE(r.zeroFlag);
    EXPECT_EQ(r.ax, 0x3B00);
  }
  EXPECT_EQ(call(0x00).ax, 0x3B00);
  EXPECT_TRUE(call(0x01).zeroFlag);
}

TEST(Keyboard, ReadingAnEmptyBufferWaitsForTheHost) {
  TestPc pcm;
  pcm.host.typed.push_back({0x01, 0x1B});
  EXPECT_EQ(call(0x00).ax, 0x011B);
  EXPECT_EQ(pcm.host.keyWaits, 1);
  EXPECT_THROW(call(0x00), pc::MachineHalt);
}

TEST(Keyboard, CheckingAgainWithinAFrameWaitsForTheNextFrame) {
  TestPc pcm;
  call(0x01);
  int64_t frame = pc::frameAt(pcm.host.now());
  call(0x01);  // a program spinning on the keyboard alone
  EXPECT_EQ(pc::frameAt(pcm.host.now()), frame + 1);
}
