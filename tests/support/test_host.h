// A host for the platform's own tests: virtual time that passes only in waits, and a
// keyboard wait that either types what the test queued or stops the machine.
#pragma once
#include <deque>
#include <functional>
#include <memory>

#include "platform/machine.h"

namespace pc::testing {

class TestHost : public HostLink {
 public:
  Nanos now() override { return now_; }
  void waitUntil(Nanos t) override {
    ++waits;
    if (t <= now_) return;
    if (machine) machine->runTimerUntil(t);
    now_ = t;
    if (onFrame) {
      int64_t frame = frameAt(now_);
      for (int64_t f = lastFrameSeen_ + 1; f <= frame; ++f) onFrame(f);
      lastFrameSeen_ = frame;
    }
  }
  void waitForKey() override {
    ++keyWaits;
    if (typed.empty() || !machine) throw MachineHalt{};
    machine->pressKey(typed.front());
    typed.pop_front();
  }
  TimeOfDay timeOfDay() override { return {12, 0, 0, 0}; }

  void advance(Nanos dt) { waitUntil(now_ + dt); }

  Machine* machine = nullptr;
  std::deque<Keystroke> typed;
  // Told of each frame whose retrace time has come, while the program waits: to press a
  // key at a given frame, or to look at the screen there.
  std::function<void(int64_t frame)> onFrame;
  int waits = 0, keyWaits = 0;

 private:
  Nanos now_ = 0;
  int64_t lastFrameSeen_ = 0;
};

// A machine on a test host, attached for the free functions of pc.h and dos.h.
struct TestPc {
  explicit TestPc(MachineConfig config = {}) : m(std::make_unique<Machine>(config, host)) {
    host.machine = m.get();
    attach(m.get());
  }
  ~TestPc() { attach(nullptr); }
  TestHost host;
  std::unique_ptr<Machine> m;
};

}  // namespace pc::testing
