#include "host/desktop/timer_pump.h"

namespace desktop {

namespace {
// Interrupts are delivered at least this far apart in host time; each batch runs every
// interrupt that fell due meanwhile, in order. As far apart as an audio device's buffers
// have them (512 frames at 48 kHz, see audio_output.cpp): the magazine meets its timer in
// the same steps with a device or without, and each wake-up costs the host time.
constexpr pc::Nanos BATCH = 512 * 1'000'000'000LL / 48'000;
}  // namespace

TimerPump::TimerPump(pc::Machine& machine, RealTimeHost& host) : machine_(machine), host_(host) {
  machine_.deliverInterruptsFromAnotherThread();
  thread_ = std::thread([this] { run(); });
}

void TimerPump::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TimerPump::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    pc::Nanos now = host_.now();
    lock.unlock();
    machine_.runTimerUntil(now);
    pc::Nanos next = std::max(machine_.nextTimerInterrupt(), now + BATCH);
    lock.lock();
    wake_.wait_until(lock, host_.at(next), [&] { return stopping_; });
  }
}

}  // namespace desktop
