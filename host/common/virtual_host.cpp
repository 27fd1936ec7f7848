#include "host/common/virtual_host.h"

namespace host {

void VirtualHost::waitUntil(pc::Nanos t) {
  while (now_ < t) {
    // Step frame by frame so that a frame observer can stop the machine at a frame edge.
    pc::Nanos edge = pc::frameStart(pc::frameAt(now_) + 1);
    pc::Nanos until = edge < t ? edge : t;
    if (machine_) machine_->runTimerUntil(until);
    now_ = until;
    if (until == edge && onFrame) onFrame(pc::frameAt(edge));
  }
}

void VirtualHost::waitForKey() {
  if (!onKeyWait) throw pc::MachineHalt{};
  onKeyWait();
}

void VirtualHost::keyboardChecked(bool empty) {
  if (onKeyboardCheck) onKeyboardCheck(empty);
}

}  // namespace host
