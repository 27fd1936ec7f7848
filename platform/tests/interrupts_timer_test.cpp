/*
 * Drives the timer chip, the interrupt controller and the interrupt vectors through their ports
 * and DOS calls. Most timer tests install a handler on vector 8, program channel 0 and advance the
 * host's virtual clock, which makes the machine deliver the interrupts due in that span. Results
 * are therefore exact counts and times, except where a real second thread raises the interrupt.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/bios_data_area.h"
#include "platform/dos.h"
#include "tests/support/test_host.h"

using pc::testing::TestPc;

namespace {

// Shared by both handlers below, which take no arguments; a test that reads it must set it to 0
// first.
std::atomic<int> handled{0};
void countingHandler() {
  ++handled;
  pc::outp(0x20, 0x20);
}
// Without the 20h written to port 20h the interrupt stays in service and holds back the next one.
void handlerWithoutEoi() { ++handled; }

// 34h selects channel 0 in mode 2, with the count sent low byte first, so the two data writes must
// keep this order. A divisor of 0 counts 65,536.
void program(uint16_t divisor) {
  pc::outp(0x43, 0x34);
  pc::outp(0x40, divisor & 0xFF);
  pc::outp(0x40, divisor >> 8);
}

uint32_t biosTicks() {
  return pc::peekw(0x40, pc::bda::TIMER_TICKS) | uint32_t{pc::peekw(0x40, pc::bda::TIMER_TICKS + 2)} << 16;
}

}  // namespace

TEST(Timer, TheBiosTicksEighteenTimesASecondFromPowerOn) {
  TestPc pcm;
  pcm.host.advance(10'000'000'000);
  EXPECT_EQ(biosTicks(), 182u);  // 10 s x 1,193,180 / 65,536
}

TEST(Timer, ChannelZeroRaisesIrqZeroAtItsProgrammedRate) {
  struct Case {
    uint16_t divisor;
    // Whole periods that fit in one second: 1,193,180 / 149 is 8007.9, so 8007 interrupts arrive.
    int perSecond;
  } cases[] = {{149, 8007}, {75, 15909}, {0, 18}};
  for (const auto& c : cases) {
    TestPc pcm;
    handled = 0;
    dos::setVector(8, &countingHandler);
    program(c.divisor);
    pcm.host.advance(1'000'000'000);
    EXPECT_EQ(handled.load(), c.perSecond) << c.divisor;
  }
}

TEST(Timer, TheMaskAndAMissingEndOfInterruptHoldIrqZeroBack) {
  TestPc pcm;
  handled = 0;
  dos::setVector(8, &countingHandler);
  program(149);
  pc::outp(0x21, 0xFF);
  pcm.host.advance(100'000'000);
  EXPECT_EQ(handled.load(), 0);
  pc::outp(0x21, 0x00);
  pcm.host.advance(100'000'000);
  // About 800 interrupts are due in 100 ms; the looser bound leaves the exact rate to the test
  // above.
  EXPECT_GT(handled.load(), 700);

  handled = 0;
  dos::setVector(8, &handlerWithoutEoi);
  pcm.host.advance(100'000'000);
  EXPECT_EQ(handled.load(), 1);  // in service until acknowledged
}

TEST(Timer, InterruptTimesStepWithoutDriftAndAnswerAnyQuestion) {
  // Interrupt k after a load at `epoch` comes at epoch + k x count input clocks, rounded
  // down to the nanosecond: asked one after the other, asked twice, or asked out of turn.
  struct Case {
    uint16_t divisor;
    pc::Nanos epoch;
  } cases[] = {{149, 0}, {149, 123'456'789}, {75, 5}, {0, 1'000}, {1, 7}};
  for (const Case& c : cases) {
    pc::Timer timer;
    timer.write(0x43, 0x34, c.epoch);
    timer.write(0x40, c.divisor & 0xFF, c.epoch);
    timer.write(0x40, c.divisor >> 8, c.epoch);
    int64_t count = c.divisor == 0 ? 0x10000 : c.divisor;
    // The product is converted in one go, because adding up periods already rounded to nanoseconds
    // would drift.
    auto expected = [&](int64_t k) { return c.epoch + pc::pitTicksToNanos(k * count); };
    pc::Nanos last = 0;
    for (int64_t k = 1; k <= 200'000; ++k) {
      pc::Nanos next = timer.nextInterrupt(last);
      ASSERT_EQ(next, expected(k)) << c.divisor << " interrupt " << k;
      ASSERT_EQ(timer.nextInterrupt(last), next) << c.divisor << " asked again, " << k;
      last = next;
    }
    EXPECT_EQ(timer.nextInterrupt(expected(1'000'000) - 1), expected(1'000'000)) << c.divisor;
    // The answer lies strictly after the time asked about: asking at interrupt 10 gives 11, while
    // one nanosecond before an interrupt gives that interrupt.
    EXPECT_EQ(timer.nextInterrupt(expected(10)), expected(11)) << c.divisor;
    EXPECT_EQ(timer.nextInterrupt(c.epoch - 1), expected(1)) << c.divisor;
  }
}

TEST(Timer, ANewCountLoadedByTheHandlerCountsFromThatInterrupt) {
  // The fifth interrupt's handler sets a divisor of 75: from its time on, interrupt k
  // comes at that time + k x 75 input clocks. The same whether or not another thread may
  // deliver interrupts (with a lock for each, or stepped without one).
  static std::vector<pc::Nanos> times;
  for (bool shared : {false, true}) {
    TestPc pcm;
    times.clear();
    dos::setVector(8, [] {
      times.push_back(pc::machine().timerClock());
      // The time is recorded first, so a size of 5 means the fifth interrupt is being handled now.
      if (times.size() == 5) program(75);
      pc::outp(0x20, 0x20);
    });
    if (shared) pcm.m->deliverInterruptsFromAnotherThread();
    program(149);
    pcm.host.advance(4'000'000);
    // At 149 throughout, 4 ms would bring just 32 interrupts; with the new count from the fifth
    // on, 58 fit.
    ASSERT_GE(times.size(), 50u) << shared;
    for (size_t k = 1; k <= times.size(); ++k) {
      pc::Nanos expected = k <= 5 ? pc::pitTicksToNanos(int64_t(k) * 149)
                                  : times[4] + pc::pitTicksToNanos(int64_t(k - 5) * 75);
      ASSERT_EQ(times[k - 1], expected) << "interrupt " << k << (shared ? ", shared" : "");
    }
    EXPECT_EQ(pcm.m->timerInterrupts(), times.size()) << shared;
  }
}

TEST(Timer, ChannelTwoAndPort61AreKeptAsWritten) {
  TestPc pcm;
  pc::outp(0x43, 0xB6);
  pc::outp(0x42, 0x33);
  pc::outp(0x42, 0x05);
  pc::outp(0x61, pc::inp(0x61) | 3);
  auto ch2 = pcm.m->timer.channel(2);
  EXPECT_EQ(ch2.count, 0x0533u);
  EXPECT_EQ(ch2.mode, 3);
  EXPECT_EQ(pc::inp(0x61) & 3, 3);
}

TEST(Interrupts, DisabledSectionsExcludeTheHandler) {
  TestPc pcm;
  std::atomic<bool> ran{false};
  static std::atomic<bool>* flag;
  // The handler captures nothing, so it reaches the local flag through a static pointer, which is
  // good only while this test runs.
  flag = &ran;
  dos::setVector(8, [] {
    *flag = true;
    pc::outp(0x20, 0x20);
  });
  pcm.m->deliverInterruptsFromAnotherThread();
  pc::disable();
  std::thread irq([&] { pcm.m->interrupts.raise(0); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(ran.load());
  // Interrupts must be enabled before the join: if the raising thread is waiting for the disabled
  // section to end, joining first would never return.
  pc::enable();
  irq.join();
  EXPECT_TRUE(ran.load());
}

TEST(Interrupts, VectorsAreKeptAsSet) {
  TestPc pcm;
  auto bios = dos::getVector(8);
  dos::setVector(8, &countingHandler);
  EXPECT_EQ(dos::getVector(8), &countingHandler);
  dos::setVector(8, bios);
  EXPECT_EQ(dos::getVector(8), bios);
}
