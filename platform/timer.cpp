/*
 * Turns port writes into channel counts and works out when channel 0 next interrupts. A complete
 * count on channel 0 restarts its timeline through loaded(), which drops the cursor. The next
 * query then reaches seek(), which divides and refills the cursor that step() moves on by
 * addition.
 */
#include "platform/timer.h"

#include <algorithm>

namespace pc {

uint8_t Timer::read(uint16_t port) {
  Guard lock(*this);
  if (port == 0x61) return port61_;
  return 0;  // count latches are not used by anything that runs here
}

void Timer::write(uint16_t port, uint8_t value, Nanos now) {
  Guard lock(*this);
  if (port == 0x61) {
    port61_ = value;
    return;
  }
  if (port == 0x43) {
    int n = value >> 6;
    if (n == 3) return;  // read-back command
    uint8_t access = (value >> 4) & 3;
    if (access == 0) return;  // counter latch
    Channel& c = channels_[n];
    c.access = access;
    c.mode = (value >> 1) & 7;
    // Starts the byte pair afresh: a low byte still waiting is dropped.
    c.highNext = access == 2;
    return;
  }
  if (port < 0x40 || port > 0x42) return;
  int n = port - 0x40;
  Channel& c = channels_[n];
  switch (c.access) {
    case 1:
      c.count = value == 0 ? 0x10000 : value;
      loaded(n, now);
      break;
    case 2:
      c.count = value == 0 ? 0x10000 : uint32_t{value} << 8;
      loaded(n, now);
      break;
    default:
      if (!c.highNext) {
        // The old count runs on until the high byte comes: 9Ch, then 2Eh, load 2E9Ch (11,932).
        c.partial = value;
        c.highNext = true;
      } else {
        uint32_t count = c.partial | (uint32_t{value} << 8);
        c.count = count == 0 ? 0x10000 : count;
        c.highNext = false;
        loaded(n, now);
      }
  }
}

void Timer::loaded(int n, Nanos now) {
  if (n != 0) return;
  epoch_ = now;
  int64_t step = int64_t{channels_[0].count} * 1'000'000'000;
  stepNanos_ = step / PIT_HZ;
  stepRemainder_ = step % PIT_HZ;
  cursorValid_ = false;
  // Makes runUnshared give up its local copy of the old step.
  reloaded_ = true;
}

Timer::Channel Timer::channel(int n) const {
  Guard lock(*this);
  return channels_[n];
}

uint8_t Timer::speakerControl() const {
  Guard lock(*this);
  return port61_;
}

Nanos Timer::nextInterruptLocked(Nanos after) const {
  std::lock_guard lock(mutex_);
  return step(after);
}

Nanos Timer::seek(Nanos after) const {
  int64_t count = channels_[0].count;
  // k-th interrupt since the load comes at epoch + k * count input clocks.
  int64_t k = 1;
  if (after >= epoch_) {
    // In 64 bits this product would overflow after about two hours.
    __int128 elapsed = static_cast<__int128>(after - epoch_) * PIT_HZ;
    k = static_cast<int64_t>(elapsed / (static_cast<__int128>(count) * 1'000'000'000)) + 1;
  }
  // Interrupt times are rounded down, so an `after` that is interrupt k itself can yield k again;
  // the loop then moves to k + 1.
  Nanos t = epoch_ + pitTicksToNanos(k * count);
  while (t <= after) t = epoch_ + pitTicksToNanos(++k * count);
  __int128 step = static_cast<__int128>(count) * 1'000'000'000;
  __int128 clocks = k * step;
  at_ = t;
  remainder_ = static_cast<int64_t>(clocks % PIT_HZ);
  Nanos previous = epoch_ + static_cast<Nanos>((clocks - step) / PIT_HZ);
  // Times before the epoch also get interrupt 1, so the range extends down to `after`.
  from_ = std::min(after, previous);
  cursorValid_ = true;
  return t;
}

Nanos Timer::period() const {
  Guard lock(*this);
  return pitTicksToNanos(channels_[0].count);
}

}  // namespace pc
