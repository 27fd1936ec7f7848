// A host in virtual time: time passes only while the magazine waits, interrupts are
// delivered on the way, and runs repeat exactly. The headless host and zephy-mod use it.
#pragma once
#include <functional>

#include "platform/machine.h"

namespace host {

class VirtualHost : public pc::HostLink {
 public:
  pc::Nanos now() override { return now_; }
  void waitUntil(pc::Nanos t) override;
  void waitForKey() override;
  void keyboardChecked(bool empty) override;
  pc::TimeOfDay timeOfDay() override { return {12, 0, 0, 0}; }

  void setMachine(pc::Machine* m) { machine_ = m; }

  // Asked what to do whenever the magazine blocks on an empty keyboard: press a key,
  // let time pass (waitUntil), or throw pc::MachineHalt. Without one the machine halts.
  std::function<void()> onKeyWait;
  // Told of every keyboard check, with what it found.
  std::function<void(bool empty)> onKeyboardCheck;
  // Told of each frame whose retrace begins while time passes.
  std::function<void(int64_t frame)> onFrame;

 private:
  pc::Machine* machine_ = nullptr;
  pc::Nanos now_ = 0;
};

}  // namespace host
