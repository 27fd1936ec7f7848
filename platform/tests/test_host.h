// A host for the platform's own tests: virtual time that passes only in waits, and a
// keyboard wait that either types what the test queued or stops the machine.
#pragma once
#include <deque>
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
  int waits = 0, keyWaits = 0;

 private:
  Nanos now_ = 0;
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
