/*
 * Exercises the paragraph allocator, which hands out segment numbers with 0 for failure, and the
 * far heap, which hands out pointers under a byte limit. Calls through dos:: need the attached
 * TestPc, while both allocators also work without a machine.
 */
#include <gtest/gtest.h>

#include "platform/dos.h"
#include "tests/support/test_host.h"

using pc::testing::TestPc;

TEST(DosMemory, BlocksComeZeroedWithRoomBehindThem) {
  TestPc pcm;
  uint16_t a = dos::allocateMemory(4);  // 64 bytes
  ASSERT_NE(a, 0);
  uint8_t* p = pc::blockMemory(a);
  ASSERT_NE(p, nullptr);
  // The check runs far past the 64 bytes asked for, over all a 16-bit offset can reach plus the
  // spare.
  for (uint32_t i = 0; i < 0x10000 + pc::BLOCK_SPARE; ++i) ASSERT_EQ(p[i], 0) << i;
  pc::pokeb(a, 3, 0x5A);
  EXPECT_EQ(p[3], 0x5A);
  EXPECT_EQ(pc::peekb(a, 3), 0x5A);
}

TEST(DosMemory, FirstFitAndRefusedFrees) {
  pc::DosMemory mem(0x1000, 0x1100);  // 256 paragraphs
  uint16_t a = mem.allocate(0x80), b = mem.allocate(0x40);
  EXPECT_EQ(a, 0x1000);
  EXPECT_EQ(b, 0x1080);
  EXPECT_EQ(mem.allocate(0x41), 0);  // only 0x40 left
  EXPECT_TRUE(mem.free(a));
  EXPECT_FALSE(mem.free(a));
  EXPECT_FALSE(mem.free(0x1234));
  EXPECT_EQ(mem.allocate(0x20), 0x1000);  // the freed hole is used again
  EXPECT_EQ(mem.allocate(0), 0);
}

TEST(DosMemory, BlockMemoryIsFreshAfterReuse) {
  pc::DosMemory mem;
  uint16_t a = mem.allocate(1);
  mem.block(a)[0] = 0xEE;
  mem.free(a);
  uint16_t b = mem.allocate(1);
  EXPECT_EQ(mem.block(b)[0], 0);
}

TEST(FarHeap, LimitMakesItRunOut) {
  pc::FarHeap heap;
  heap.setLimit(10000);
  void* a = heap.allocate(6000);
  ASSERT_NE(a, nullptr);
  // 6000 + 4001 is one byte over the limit. The refused request must not be counted, or the next
  // 4000 would fail too.
  EXPECT_EQ(heap.allocate(4001), nullptr);
  void* b = heap.allocate(4000);
  EXPECT_NE(b, nullptr);
  heap.release(a);
  heap.release(a);  // a second release of the same block is refused, not a crash
  EXPECT_EQ(heap.inUse(), 4000);
  heap.release(b);
  EXPECT_EQ(heap.blockCount(), 0);
}
