/*
 * Gives the emulated machine real time, counted in nanoseconds from construction. Both waits sleep
 * on one condition variable; keyArrived and requestHalt change what they test under its mutex,
 * then notify. A halt leaves a wait as a thrown MachineHalt, so it unwinds the waiting thread.
 */
#include "host/desktop/real_time_host.h"

#include <ctime>

namespace desktop {

RealTimeHost::RealTimeHost() : epoch_(std::chrono::steady_clock::now()) {}

pc::Nanos RealTimeHost::now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - epoch_).count();
}

pc::Nanos RealTimeHost::timerNow() { return timerClock_ ? timerClock_() : now(); }

void RealTimeHost::throwIfHalted() {
  if (halt_.load()) throw pc::MachineHalt{runCloseHandler_};
}

void RealTimeHost::waitUntil(pc::Nanos t) {
  std::unique_lock lock(mutex_);
  throwIfHalted();
  wake_.wait_until(lock, at(t), [&] { return halt_.load(); });
  throwIfHalted();
}

void RealTimeHost::waitForKey() {
  std::unique_lock lock(mutex_);
  throwIfHalted();
  uint64_t seen = keysArrived_;
  // A spurious wake finds the count still equal to seen and sleeps on.
  wake_.wait(lock, [&] { return halt_.load() || keysArrived_ != seen; });
  throwIfHalted();
}

pc::TimeOfDay RealTimeHost::timeOfDay() {
  auto wall = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(wall);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(wall.time_since_epoch()).count() % 1000;
  // Hundredths, rounded down: 987 ms gives 98.
  return {static_cast<uint8_t>(local.tm_hour), static_cast<uint8_t>(local.tm_min),
          static_cast<uint8_t>(local.tm_sec), static_cast<uint8_t>(ms / 10)};
}

void RealTimeHost::keyArrived() {
  {
    std::lock_guard lock(mutex_);
    ++keysArrived_;
  }
  wake_.notify_all();
}

void RealTimeHost::requestHalt(bool runCloseHandler) {
  {
    // Without the lock, the change could fall between a waiter's test and its sleep, and the
    // notify be lost.
    std::lock_guard lock(mutex_);
    runCloseHandler_ = runCloseHandler;
    halt_ = true;
  }
  wake_.notify_all();
}

}  // namespace desktop
