#include <gtest/gtest.h>

#include "platform/pc.h"
#include "tests/support/test_host.h"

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
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(pcm.m->pressKey({static_cast<uint8_t>(i + 2), 0}));
  EXPECT_FALSE(pcm.m->pressKey({0x1C, 0x0D}));  // the sixteenth is lost
  for (int i = 0; i < 15; ++i) EXPECT_EQ(call(0x00).ah(), i + 2);
  EXPECT_TRUE(call(0x01).zeroFlag);
}

TEST(Keyboard, CheckingNeverConsumes) {
  TestPc pcm;
  pcm.m->pressKey({0x3B, 0x00});  // F1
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

// Checks between other work keep the hardware's timing: no frame passes that the PC would
// not let pass. Only a loop that does nothing but check is put to sleep.
TEST(Keyboard, ChecksBetweenWorkTakeNoTime) {
  TestPc pcm;
  int64_t frame = pc::frameAt(pcm.host.now());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(call(0x01).zeroFlag);  // three in a row
  EXPECT_EQ(pc::frameAt(pcm.host.now()), frame);

  // A fade's last step (retrace, palette, key test) and then the next screen's own key
  // test and first frame: the same frame on the PC.
  for (int step = 0; step < 40; ++step) {
    pc::outp(0x3C8, 0);
    pc::outp(0x3C9, 0);
    call(0x01);
    call(0x01);
  }
  EXPECT_EQ(pc::frameAt(pcm.host.now()), frame);
}

TEST(Keyboard, ABusyLoopOnTheKeyboardSleepsFrameByFrame) {
  TestPc pcm;
  int64_t frame = pc::frameAt(pcm.host.now());
  for (int i = 0; i < pc::Machine::BUSY_POLL_LIMIT; ++i) call(0x01);
  EXPECT_EQ(pc::frameAt(pcm.host.now()), frame);
  for (int i = 0; i < 5; ++i) call(0x01);
  EXPECT_EQ(pc::frameAt(pcm.host.now()), frame + 5);

  // A key ends the loop; work after it starts a new count.
  pcm.m->pressKey({0x1C, 0x0D});
  EXPECT_FALSE(call(0x01).zeroFlag);
  call(0x00);
  int64_t after = pc::frameAt(pcm.host.now());
  for (int i = 0; i < pc::Machine::BUSY_POLL_LIMIT; ++i) call(0x01);
  EXPECT_EQ(pc::frameAt(pcm.host.now()), after);
}
