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
#include "platform/sound.h"
#include "platform/timer.h"
#include "platform/vga.h"

namespace pc {

struct MachineConfig {
  uint16_t soundBlasterBase = 0x220;         // 0: no card
  uint16_t printerPorts[4] = {0x378, 0, 0, 0};  // LPT1..LPT4 as the BIOS lists them, 0 = absent
  std::filesystem::path directory = ".";     // the DOS current directory
};

class Machine {
 public:
  Machine(const MachineConfig& config, HostLink& host);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  HostLink& host() { return host_; }

  BiosDataArea bda;
  Interrupts interrupts;
  Timer timer;
  Vga vga;
  Keyboard keyboard{bda};  // keys arrive through pressKey
  SoundBlaster soundBlaster;
  ParallelPorts printers;
  DosFiles files;
  DosMemory memory;
  FarHeap farHeap;

  uint8_t inp(uint16_t port);
  void outp(uint16_t port, uint8_t value);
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

  // The sound output, the one way sound leaves the machine: every sample byte sent to the
  // Sound Blaster's DAC or a printer port, with the timer's clock when it was sent (inside
  // the timer interrupt, that interrupt's time). Called on the thread that sent it.
  void setSoundSink(SoundSink sink) { soundSink_ = sink; }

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
  // Which device answers each I/O port, settled once from the configuration, so that a
  // port access is one look-up rather than a walk past every device.
  enum class PortOwner : uint8_t {
    NONE, PIC_COMMAND, PIC_MASK, TIMER, VGA, SOUND_BLASTER, DSP_WRITE, PRINTERS,
  };
  void mapPorts();
  // The ports that outp does not answer inline.
  void outpOther(PortOwner owner, uint16_t port, uint8_t value);
  // A sample reached the DAC or a converter: to the sound sink, with its time.
  void sent(uint8_t sample);
  void sentOutsideInterrupt(uint8_t sample);

  HostLink& host_;
  std::array<PortOwner, 0x10000> portOwners_;
  SoundSink soundSink_;
  void (*closeHandler_)() = nullptr;
  Nanos lastTimerInterrupt_ = 0;
  std::atomic<Nanos> inInterruptAt_{-1};
  uint64_t timerInterrupts_ = 0;
  uint64_t activity_ = 0;
  uint64_t activityAtLastCheck_ = ~uint64_t{0};
  int pollStreak_ = 0;
};

// The port bus, here so that the magazine's inp and outp reach a device without a call
// between. The timer interrupt uses three ports for every sample: the card's write status
// (twice), its write port (the direct-DAC command, then the sample) and the interrupt
// controller's command port (end of interrupt). Those are answered first; every other port
// goes through the switch.
inline uint8_t Machine::inp(uint16_t port) {
  PortOwner owner = portOwners_[port];
  if (owner == PortOwner::DSP_WRITE) return soundBlaster.writeStatus();
  switch (owner) {
    case PortOwner::PIC_COMMAND: return interrupts.inService();
    case PortOwner::PIC_MASK: return interrupts.readMask();
    case PortOwner::TIMER: return timer.read(port);
    case PortOwner::VGA: countActivity(); return vga.read(port);
    case PortOwner::SOUND_BLASTER:
    case PortOwner::DSP_WRITE: return soundBlaster.read(port);
    case PortOwner::PRINTERS: return printers.read(port);
    case PortOwner::NONE: break;
  }
  return 0xFF;  // nothing answers: the bus floats high
}

// Every call on the way out is the last thing done, so that this path needs no stack frame.
inline void Machine::outp(uint16_t port, uint8_t value) {
  PortOwner owner = portOwners_[port];
  if (owner == PortOwner::DSP_WRITE) {
    switch (soundBlaster.writeDirectDac(value)) {
      case SoundBlaster::DirectDac::DONE: return;
      case SoundBlaster::DirectDac::SAMPLE: return sent(value);
      case SoundBlaster::DirectDac::OTHER: break;
    }
  } else if (owner == PortOwner::PIC_COMMAND) {
    return interrupts.writeCommand(value);
  }
  outpOther(owner, port, value);
}

inline void Machine::sent(uint8_t sample) {
  if (!soundSink_) return;
  Nanos at = inInterruptAt_.load(std::memory_order_relaxed);
  if (at < 0) return sentOutsideInterrupt(sample);
  soundSink_(at, sample);
}

inline Nanos Machine::timerClock() const {
  Nanos at = inInterruptAt_.load(std::memory_order_relaxed);
  return at >= 0 ? at : host_.timerNow();
}

// The machine the magazine runs on. Inline, since every port access and memory access of
// the magazine goes through it.
extern Machine* attachedMachine;
inline Machine& machine() { return *attachedMachine; }
void attach(Machine* m);

// Power-on self test: BIOS data area, vectors, video mode 3, as the BIOS leaves them.
void powerOn(Machine& m);

}  // namespace pc
