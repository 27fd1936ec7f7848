// The emulated PC: its devices, the port and memory buses that reach them, and the
// timer interrupt's delivery. A host builds one Machine, attaches it, and runs the
// magazine on it; the magazine reaches it through pc.h and dos.h only.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>

#include "platform/bios_data_area.h"
#include "platform/dos_files.h"
#include "platform/dos_memory.h"
#include "platform/host_link.h"
#include "platform/interrupts.h"
#include "platform/keyboard.h"
#include "platform/pc.h"
#include "platform/port_bus.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "platform/vga.h"

namespace pc {

struct MachineConfig {
  uint16_t soundBlasterBase = 0x220;         // 0: no card
  uint16_t printerPorts[4] = {0x378, 0, 0, 0};  // LPT1..LPT4 as the BIOS lists them, 0 = absent
  std::filesystem::path directory = ".";     // the DOS current directory
};

class Machine : public PortBus {
 public:
  Machine(const MachineConfig& config, HostLink& host);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  HostLink& host() { return host_; }

  // interrupts and soundBlaster are the bus's (port_bus.h).
  BiosDataArea bda;
  Timer timer;
  Vga vga;
  Keyboard keyboard{bda};  // keys arrive through pressKey
  ParallelPorts printers;
  DosFiles files;
  DosMemory memory;
  FarHeap farHeap;

  void int86(uint8_t vector, Regs& regs);

  uint8_t peekb(uint32_t linear);
  void pokeb(uint32_t linear, uint8_t value);
  void copyTo(uint32_t linear, const uint8_t* source, size_t bytes);
  void copyFrom(uint8_t* destination, uint32_t linear, size_t bytes);

  // Delivers, in order, every IRQ 0 that timer channel 0 raises up to time t of the
  // timer's clock.
  void runTimerUntil(Nanos t);
  Nanos nextTimerInterrupt() const;
  Nanos timerClock() const;  // the time of the interrupt being handled, or the host's clock
  uint64_t timerInterrupts() const { return timerInterrupts_; }

  // Interrupts are delivered on the thread that runs the magazine, inside its waits, so
  // nothing needs a lock. A host that delivers them from a thread of its own says so once,
  // before that thread and the magazine start: from then on a section with interrupts
  // disabled and a handler exclude each other, and the timer is read under its lock.
  void deliverInterruptsFromAnotherThread();

  // What the program asked to run if the machine is switched off from outside.
  void setCloseHandler(void (*handler)()) { closeHandler_ = handler; }
  void runCloseHandler();

  // The keyboard interrupt: a key pressed on the host's keyboard goes into the BIOS's
  // buffer, and a magazine waiting for one is woken. The one way a host types a key.
  bool pressKey(Keystroke key);

  // int 16h function 1 found no key. Checks that follow each other with nothing else done
  // between them are a busy loop: after BUSY_POLL_LIMIT of them the machine sleeps to the
  // next frame at each further check, so an idle loop costs the host nothing. Code that
  // checks the keyboard a few times a frame between other work runs as on the PC.
  void noteEmptyKeyboardCheck();
  void noteKeyFound() { pollStreak_ = 0; }
  static constexpr int BUSY_POLL_LIMIT = 16;

 private:
  // Counts what the main program does besides checking the keyboard (BIOS calls, memory,
  // the VGA's ports), so that a busy loop can be told from checks between other work.
  // Only the main program's paths count: the timer interrupt uses none of them.
  void countActivity() { ++activity_; }
  void mapPorts();
  // The bus's ports that it does not answer inline reach the rest of the machine.
  friend class PortBus;

  HostLink& host_;
  void (*closeHandler_)() = nullptr;
  Nanos lastTimerInterrupt_ = 0;
  uint64_t timerInterrupts_ = 0;
  uint64_t activity_ = 0;
  uint64_t activityAtLastCheck_ = ~uint64_t{0};
  int pollStreak_ = 0;
};

inline Nanos Machine::timerClock() const {
  Nanos at = inInterruptAt_.load(std::memory_order_relaxed);
  return at >= 0 ? at : host_.timerNow();
}

// The machine the magazine runs on. Inline, since every port access and memory access of
// the magazine goes through it.
extern Machine* attachedMachine;
inline Machine& machine() { return *attachedMachine; }
// Attaches the machine and its bus (attachedBus), or nothing.
void attach(Machine* m);

// Power-on self test: BIOS data area, vectors, video mode 3, as the BIOS leaves them.
void powerOn(Machine& m);

}  // namespace pc
