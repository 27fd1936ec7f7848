#include "platform/interrupts.h"

namespace pc {

namespace {
void ignoreInterrupt() {}
}  // namespace

Interrupts::Interrupts() {
  for (auto& v : vectors_) v.store(&ignoreInterrupt);
}

void Interrupts::disable() {
  if (shared_) cpuLock_.lock();
  ++disableDepth_;
}

void Interrupts::enable() {
  // sti without a cli before it changes nothing.
  if (!shared_) {
    if (disableDepth_ > 0) --disableDepth_;
    return;
  }
  if (!cpuLock_.try_lock()) return;  // another thread holds it: that cli is not ours
  bool ours = disableDepth_ > 0;
  cpuLock_.unlock();
  if (!ours) return;
  --disableDepth_;
  cpuLock_.unlock();
}

}  // namespace pc
