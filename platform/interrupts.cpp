#include "platform/interrupts.h"

namespace pc {

namespace {
void ignoreInterrupt() {}
}  // namespace

Interrupts::Interrupts() {
  for (auto& v : vectors_) v.store(&ignoreInterrupt);
}

void Interrupts::disable() {
  cpuLock_.lock();
  ++disableDepth_;
}

void Interrupts::enable() {
  // sti without a cli before it changes nothing.
  if (!cpuLock_.try_lock()) return;  // another thread holds it: that cli is not ours
  bool ours = disableDepth_ > 0;
  cpuLock_.unlock();
  if (!ours) return;
  --disableDepth_;
  cpuLock_.unlock();
}

void Interrupts::writeCommand(uint8_t command) {
  // Non-specific end of interrupt: the highest-priority line in service is done.
  if (command == 0x20) {
    uint8_t isr = inService_.load();
    for (int line = 0; line < 8; ++line) {
      if (isr & (1u << line)) {
        inService_.fetch_and(static_cast<uint8_t>(~(1u << line)));
        break;
      }
    }
  } else if ((command & 0xF8) == 0x60) {  // specific end of interrupt
    inService_.fetch_and(static_cast<uint8_t>(~(1u << (command & 7))));
  }
}

bool Interrupts::raise(int line) {
  uint8_t bit = static_cast<uint8_t>(1u << line);
  std::lock_guard lock(cpuLock_);
  if ((mask_.load() & bit) || (inService_.load() & bit)) return false;
  inService_.fetch_or(bit);
  vectors_[8 + line].load()();
  return true;
}

}  // namespace pc
