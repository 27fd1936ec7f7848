// Delivers the timer's interrupts in real time when there is no audio device to pace
// them, in small batches so the host sleeps between them. Nothing listens to the sound.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/desktop/real_time_host.h"
#include "platform/machine.h"

namespace desktop {

class TimerPump {
 public:
  TimerPump(pc::Machine& machine, RealTimeHost& host);
  ~TimerPump() { stop(); }
  void stop();

 private:
  void run();
  pc::Machine& machine_;
  RealTimeHost& host_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace desktop
