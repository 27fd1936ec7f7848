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
  uint8_t readMask() const { return __atomic_load_n(&mask_, __ATOMIC_ACQUIRE); }
  void writeMask(uint8_t m) { __atomic_store_n(&mask_, m, __ATOMIC_RELEASE); }
  void writeCommand(uint8_t command);
  uint8_t inService() const { return __atomic_load_n(&inService_, __ATOMIC_RELAXED); }

  // Raises IRQ `line`: if the controller lets it through, runs the handler of its vector
  // (8 + line), under the interrupt lock when it is shared, and returns true.
  bool raise(int line);
  bool shared() const { return shared_; }
  // raise, for a caller that knows that no other thread delivers interrupts: no lock, and
  // plain loads and stores of the controller's bits.
  bool raiseUnshared(int line);

 private:
  bool deliver(int line);
  void changeInService(uint8_t set, uint8_t clear);

  std::array<std::atomic<InterruptHandler>, 256> vectors_;
  std::recursive_mutex cpuLock_;
  bool shared_ = false;
  int disableDepth_ = 0;
  // The controller's registers are plain bytes, reached atomically (__atomic) wherever
  // another thread may deliver interrupts, and with plain loads and stores by the one
  // thread that delivers them otherwise, which the compiler can keep to a minimum.
  uint8_t mask_ = 0xB8;  // as the BIOS leaves it: timer, keyboard, cascade open
  uint8_t inService_ = 0;
};

// The controller's side of every timer interrupt, here so that delivering one costs no
// call but the handler's.

// Only while another thread delivers interrupts can two threads change the in-service
// bits at once; otherwise a plain load and store do, without a locked instruction.
inline void Interrupts::changeInService(uint8_t set, uint8_t clear) {
  if (shared_) {
    if (set) __atomic_fetch_or(&inService_, set, __ATOMIC_SEQ_CST);
    if (clear) __atomic_fetch_and(&inService_, static_cast<uint8_t>(~clear), __ATOMIC_SEQ_CST);
  } else {
    inService_ = static_cast<uint8_t>((inService_ | set) & ~clear);
  }
}

inline void Interrupts::writeCommand(uint8_t command) {
  // Non-specific end of interrupt: the highest-priority line in service (the lowest bit
  // set) is done. The timer interrupt sends one for every sample.
  if (command == 0x20) {
    if (!shared_) [[likely]] {
      inService_ = static_cast<uint8_t>(inService_ & (inService_ - 1));
    } else if (uint8_t isr = __atomic_load_n(&inService_, __ATOMIC_RELAXED); isr != 0) {
      __atomic_fetch_and(&inService_, static_cast<uint8_t>(~(isr & -isr)), __ATOMIC_SEQ_CST);
    }
  } else if ((command & 0xF8) == 0x60) {  // specific end of interrupt
    changeInService(0, static_cast<uint8_t>(1u << (command & 7)));
  }
}

inline bool Interrupts::raise(int line) {
  if (!shared_) return deliver(line);
  std::lock_guard lock(cpuLock_);
  return deliver(line);
}

inline bool Interrupts::raiseUnshared(int line) {
  uint8_t bit = static_cast<uint8_t>(1u << line);
  if ((mask_ | inService_) & bit) return false;
  inService_ = static_cast<uint8_t>(inService_ | bit);
  vectors_[8 + line].load(std::memory_order_relaxed)();
  return true;
}

inline bool Interrupts::deliver(int line) {
  uint8_t bit = static_cast<uint8_t>(1u << line);
  bool masked = readMask() & bit;
  if (masked || (inService() & bit)) return false;
  changeInService(bit, 0);
  vectors_[8 + line].load(std::memory_order_acquire)();
  return true;
}

}  // namespace pc
