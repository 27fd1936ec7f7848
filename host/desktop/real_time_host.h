// The desktop's host link: real time from a steady clock, waits that sleep and wake at
// once for a key or for the window's closing.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "platform/host_link.h"

namespace desktop {

class RealTimeHost : public pc::HostLink {
 public:
  RealTimeHost();

  pc::Nanos now() override;
  void waitUntil(pc::Nanos t) override;
  void waitForKey() override;
  pc::TimeOfDay timeOfDay() override;
  pc::Nanos timerNow() override;

  // Where the timer's clock comes from when it is not the steady clock (the audio device).
  void setTimerClock(std::function<pc::Nanos()> clock) { timerClock_ = std::move(clock); }

  // From the window's thread (keyArrived through Machine::pressKey).
  void keyArrived() override;
  void requestHalt(bool runCloseHandler);
  bool halted() const { return halt_.load(); }

  std::chrono::steady_clock::time_point at(pc::Nanos t) const {
    return epoch_ + std::chrono::nanoseconds(t);
  }

 private:
  void throwIfHalted();

  std::chrono::steady_clock::time_point epoch_;
  std::mutex mutex_;
  std::condition_variable wake_;
  uint64_t keysArrived_ = 0;
  std::atomic<bool> halt_{false};
  std::function<pc::Nanos()> timerClock_;
  bool runCloseHandler_ = false;
};

}  // namespace desktop
