// The programmable interval timer (8253/8254) and the speaker control port 61h.
// Channel 0 raises IRQ 0 every `count` input clocks; channel 2 and port 61h are kept as
// written (the speaker itself is not sounded).
#pragma once
#include <cstdint>
#include <mutex>

#include "platform/clock.h"

namespace pc {

class Timer {
 public:
  struct Channel {
    uint32_t count = 0x10000;  // 0 written means 65,536
    uint8_t mode = 3;
    uint8_t access = 3;        // 1 low byte, 2 high byte, 3 low then high
    bool highNext = false;
    uint16_t partial = 0;
  };

  uint8_t read(uint16_t port);
  // `now` is the timer's clock at the write: a new count on channel 0 starts from there.
  void write(uint16_t port, uint8_t value, Nanos now);

  Channel channel(int n) const;
  uint8_t speakerControl() const;

  // Time of the next IRQ 0 after `after` (exclusive), on the current count. Asked for
  // one interrupt after the other, it steps from the last answer without a division.
  Nanos nextInterrupt(Nanos after) const;
  // Calls deliver(time) for each IRQ 0 after `after` up to `until` (inclusive), in order:
  // nextInterrupt asked one interrupt after the other, for a caller that knows that no
  // other thread reads the timer. The step is kept in registers between interrupts; a new
  // count that deliver loads on channel 0 counts from the next interrupt on, as it would
  // with nextInterrupt.
  template <class Deliver>
  void runUnshared(Nanos after, Nanos until, Deliver&& deliver);
  Nanos period() const;  // of channel 0, rounded to nanoseconds

  // Another thread reads the timer from now on (see Machine): take the lock. Set before
  // that thread starts.
  void setShared(bool shared) { shared_ = shared; }

 private:
  // Locks the timer only while it is shared.
  class Guard {
   public:
    explicit Guard(const Timer& t) : mutex_(t.shared_ ? &t.mutex_ : nullptr) {
      if (mutex_) mutex_->lock();
    }
    ~Guard() {
      if (mutex_) mutex_->unlock();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    std::mutex* mutex_;
  };

  void loaded(int n, Nanos now);
  Nanos step(Nanos after) const;  // nextInterrupt with the lock held, or none needed
  void advance() const;           // the cursor one interrupt on
  Nanos nextInterruptLocked(Nanos after) const;
  Nanos seek(Nanos after) const;

  mutable std::mutex mutex_;
  bool shared_ = false;
  Channel channels_[3];
  uint8_t port61_ = 0;
  Nanos epoch_ = 0;  // when channel 0's current count was loaded
  bool reloaded_ = false;  // channel 0 loaded since runUnshared last looked

  // Interrupt k since the load comes at epoch + floor(k x count x 1e9 / PIT_HZ) ns. The
  // last answer `at_`, which holds for any time from `from_` up to it, with the remainder
  // of its division; and what one more interrupt adds to both.
  mutable bool cursorValid_ = false;
  mutable Nanos from_ = 0, at_ = 0;
  mutable int64_t remainder_ = 0;
  static constexpr int64_t POWER_ON_STEP = int64_t{0x10000} * 1'000'000'000;
  int64_t stepNanos_ = POWER_ON_STEP / PIT_HZ, stepRemainder_ = POWER_ON_STEP % PIT_HZ;
};

// Inline: the machine asks for every interrupt. Unshared, the common case (the interrupt
// after the one last answered) is a few additions and takes no lock.
inline Nanos Timer::nextInterrupt(Nanos after) const {
  if (shared_) return nextInterruptLocked(after);
  return step(after);
}

inline void Timer::advance() const {
  from_ = at_;
  at_ += stepNanos_;
  remainder_ += stepRemainder_;
  if (remainder_ >= PIT_HZ) {
    remainder_ -= PIT_HZ;
    ++at_;
  }
}

inline Nanos Timer::step(Nanos after) const {
  // The common case: the interrupt after the last one answered. One step is more than a
  // nanosecond (838 ns at the fastest count), so the new answer lies after `after`.
  if (after == at_ && cursorValid_) {
    advance();
    return at_;
  }
  if (cursorValid_ && after >= from_) {
    if (after < at_) return at_;
    advance();
    if (after < at_) return at_;
  }
  return seek(after);
}

template <class Deliver>
void Timer::runUnshared(Nanos after, Nanos until, Deliver&& deliver) {
  Nanos at = step(after);
  while (at <= until) {
    // The cursor in memory stays as it is meanwhile: still true, only behind. The step
    // is kept here too: it changes only with a load, which ends this run.
    int64_t remainder = remainder_;
    const int64_t stepNanos = stepNanos_, stepRemainder = stepRemainder_;
    reloaded_ = false;
    for (;;) {
      deliver(at);
      if (reloaded_) break;  // channel 0 was loaded: from its new count on
      Nanos last = at;
      at += stepNanos;
      remainder += stepRemainder;
      if (remainder >= PIT_HZ) {
        remainder -= PIT_HZ;
        ++at;
      }
      if (at > until) {
        from_ = last;
        at_ = at;
        remainder_ = remainder;
        return;
      }
    }
    at = step(at);
  }
}

}  // namespace pc
