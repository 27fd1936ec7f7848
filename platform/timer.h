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

  // Time of the next IRQ 0 after `after` (exclusive), on the current count.
  Nanos nextInterrupt(Nanos after) const;
  Nanos period() const;  // of channel 0, rounded to nanoseconds

 private:
  void loaded(int n, Nanos now);

  mutable std::mutex mutex_;
  Channel channels_[3];
  uint8_t port61_ = 0;
  Nanos epoch_ = 0;  // when channel 0's current count was loaded
};

}  // namespace pc
