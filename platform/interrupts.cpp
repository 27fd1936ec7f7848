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
  if (!shared_) return deliver(line);
  std::lock_guard lock(cpuLock_);
  return deliver(line);
}

bool Interrupts::deliver(int line) {
  uint8_t bit = static_cast<uint8_t>(1u << line);
  if ((mask_.load(std::memory_order_acquire) & bit) || (inService_.load(std::memory_order_relaxed) & bit))
    return false;
  inService_.fetch_or(bit, std::memory_order_relaxed);
  vectors_[8 + line].load(std::memory_order_acquire)();
  return true;
}

}  // namespace pc
