// The CPU's interrupt flag and vector table, and the interrupt controller (8259A) with
// its mask register (port 21h) and end-of-interrupt command (port 20h).
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace pc {

using InterruptHandler = void (*)();

class Interrupts {
 public:
  Interrupts();

  InterruptHandler vector(uint8_t n) const { return vectors_[n].load(); }
  void setVector(uint8_t n, InterruptHandler h) { vectors_[n].store(h); }

  // cli / sti from the main program. While another thread delivers interrupts (see
  // setShared) the timer interrupt takes the same lock, so it never runs inside a section
  // with interrupts disabled. When the magazine's own thread delivers them, inside its
  // waits, a handler cannot come in the middle of its code anyway, and no lock is taken.
  void disable();
  void enable();

  // Another thread delivers interrupts from now on. Set before that thread starts and
  // outside any disabled section.
  void setShared(bool shared) { shared_ = shared; }

  // Interrupt controller ports.
  uint8_t readMask() const { return mask_.load(std::memory_order_acquire); }
  void writeMask(uint8_t m) { mask_.store(m, std::memory_order_release); }
  void writeCommand(uint8_t command);
  uint8_t inService() const { return inService_.load(std::memory_order_relaxed); }

  // Raises IRQ `line`: if the controller lets it through, runs the handler of its vector
  // (8 + line), under the interrupt lock when it is shared, and returns true.
  bool raise(int line);

 private:
  bool deliver(int line);

  std::array<std::atomic<InterruptHandler>, 256> vectors_;
  std::recursive_mutex cpuLock_;
  bool shared_ = false;
  int disableDepth_ = 0;
  std::atomic<uint8_t> mask_{0xB8};  // as the BIOS leaves it: timer, keyboard, cascade open
  std::atomic<uint8_t> inService_{0};
};

}  // namespace pc
