#include "platform/machine.h"

#include <cstring>

#include "platform/bios.h"

namespace pc {

namespace {

constexpr bool isBda(uint32_t linear) { return linear >= 0x400 && linear < 0x500; }
constexpr bool isVga(uint32_t linear) { return linear >= 0xA0000 && linear < 0xC0000; }
}  // namespace

Machine* attachedMachine = nullptr;
PortBus* attachedBus = nullptr;
void attach(Machine* m) {
  attachedMachine = m;
  attachedBus = m;
}

Machine::Machine(const MachineConfig& config, HostLink& host)
    : PortBus(config.soundBlasterBase),
      printers(config.printerPorts),
      files(config.directory),
      host_(host) {
  mapPorts();
  vga.attachHost(&host);
  powerOn(*this);
}

void Machine::mapPorts() {
  auto own = [this](uint32_t first, uint32_t count, PortOwner owner) {
    for (uint32_t port = first; port < first + count && port <= 0xFFFF; ++port) portOwners_[port] = owner;
  };
  portOwners_.fill(PortOwner::NONE);
  // Where two devices claim a port the one set later wins: the interrupt controller,
  // then the timer, the VGA, the card and the printer ports, in this order.
  for (int n = 0; n < 4; ++n)
    if (printers.base(n) != 0) own(printers.base(n), 3, PortOwner::PRINTERS);
  if (soundBlaster.base() != 0) {
    own(soundBlaster.base(), 0x10, PortOwner::SOUND_BLASTER);
    own(soundBlaster.base() + 0x0C, 1, PortOwner::DSP_WRITE);
  }
  own(0x3C0, 0x20, PortOwner::VGA);
  own(0x40, 4, PortOwner::TIMER);
  own(0x61, 1, PortOwner::TIMER);
  own(0x21, 1, PortOwner::PIC_MASK);
  own(PIC_COMMAND_PORT, 1, PortOwner::PIC_COMMAND);  // last: outp answers it without the table
}

// The bus is always a machine's: the rest of the machine answers what the bus does not.
uint8_t PortBus::inpOther(PortOwner owner, uint16_t port) {
  Machine& m = static_cast<Machine&>(*this);
  switch (owner) {
    case PortOwner::PIC_COMMAND: return interrupts.inService();
    case PortOwner::PIC_MASK: return interrupts.readMask();
    case PortOwner::TIMER: return m.timer.read(port);
    case PortOwner::VGA: m.countActivity(); return m.vga.read(port);
    case PortOwner::SOUND_BLASTER:
    case PortOwner::DSP_WRITE: return soundBlaster.read(port);
    case PortOwner::PRINTERS: return m.printers.read(port);
    case PortOwner::NONE: break;
  }
  return 0xFF;  // nothing answers: the bus floats high
}

void PortBus::outpOther(PortOwner owner, uint16_t port, uint8_t value) {
  Machine& m = static_cast<Machine&>(*this);
  switch (owner) {
    case PortOwner::PIC_COMMAND: interrupts.writeCommand(value); break;
    case PortOwner::PIC_MASK: interrupts.writeMask(value); break;
    case PortOwner::TIMER: m.timer.write(port, value, m.timerClock()); break;
    case PortOwner::VGA: m.countActivity(); m.vga.write(port, value); break;
    case PortOwner::SOUND_BLASTER:
    case PortOwner::DSP_WRITE:
      if (soundBlaster.write(port, value)) sent(value);
      break;
    case PortOwner::PRINTERS:
      if (m.printers.write(port, value)) sent(value);
      break;
    case PortOwner::NONE: break;
  }
}

void PortBus::sentOutsideInterrupt(uint8_t sample) {
  soundSink_(static_cast<Machine&>(*this).host_.timerNow(), sample);
}

void Machine::int86(uint8_t vector, Regs& regs) {
  if (vector == 0x10) {
    countActivity();
    biosVideoService(*this, regs);
  } else if (vector == 0x16) {
    // A keyboard check counts for itself (noteEmptyKeyboardCheck); a read is work.
    if (regs.ah() != 0x01 && regs.ah() != 0x11) countActivity();
    biosKeyboardService(*this, regs);
  }
}

uint8_t Machine::peekb(uint32_t linear) {
  countActivity();
  linear &= 0xFFFFF;
  if (isBda(linear)) return bda.peekb(static_cast<uint16_t>(linear - 0x400));
  if (isVga(linear)) return vga.readMemory(linear);
  if (uint8_t* p = memory.byteAt(linear)) return *p;
  return 0xFF;
}

void Machine::pokeb(uint32_t linear, uint8_t value) {
  countActivity();
  linear &= 0xFFFFF;
  if (isBda(linear)) {
    bda.pokeb(static_cast<uint16_t>(linear - 0x400), value);
  } else if (isVga(linear)) {
    vga.writeMemory(linear, value);
  } else if (uint8_t* p = memory.byteAt(linear)) {
    *p = value;
  }
}

void Machine::copyTo(uint32_t linear, const uint8_t* source, size_t bytes) {
  countActivity();
  if (bytes == 0) return;
  if (isVga(linear) && isVga(linear + bytes - 1)) {
    vga.writeBlock(linear, source, bytes);
    return;
  }
  for (size_t i = 0; i < bytes; ++i) pokeb(static_cast<uint32_t>(linear + i), source[i]);
}

void Machine::copyFrom(uint8_t* destination, uint32_t linear, size_t bytes) {
  countActivity();
  if (bytes == 0) return;
  if (isVga(linear) && isVga(linear + bytes - 1)) {
    vga.readBlock(linear, destination, bytes);
    return;
  }
  for (size_t i = 0; i < bytes; ++i) destination[i] = peekb(static_cast<uint32_t>(linear + i));
}

Nanos Machine::nextTimerInterrupt() const { return timer.nextInterrupt(lastTimerInterrupt_); }

void Machine::runTimerUntil(Nanos t) {
  // While the magazine's own thread delivers the interrupts (here, inside its waits), no
  // other thread reads the timer or the controller: no lock is taken for each interrupt.
  if (interrupts.shared()) {
    for (Nanos next = timer.nextInterrupt(lastTimerInterrupt_); next <= t; next = timer.nextInterrupt(next)) {
      lastTimerInterrupt_ = next;
      inInterruptAt_.store(next, std::memory_order_relaxed);
      // A masked or still-unacknowledged IRQ 0 is simply not taken; the timer goes on.
      interrupts.raise(0);
      inInterruptAt_.store(-1, std::memory_order_relaxed);
      ++timerInterrupts_;
    }
    return;
  }
  // Between two interrupts of this run nothing else runs, so the time of the one being
  // handled stays until the run ends (or is left by a throw): then it is the last one
  // delivered, and it is put back to none.
  struct AtEnd {
    Machine& m;
    ~AtEnd() {
      Nanos last = m.inInterruptAt_.load(std::memory_order_relaxed);
      if (last >= 0) m.lastTimerInterrupt_ = last;
      m.inInterruptAt_.store(-1, std::memory_order_relaxed);
    }
  } atEnd{*this};
  timer.runUnshared(lastTimerInterrupt_, t, [this](Nanos at) {
    inInterruptAt_.store(at, std::memory_order_relaxed);
    interrupts.raiseUnshared(0);
    ++timerInterrupts_;
  });
}

void Machine::deliverInterruptsFromAnotherThread() {
  interrupts.setShared(true);
  timer.setShared(true);
}

void Machine::runCloseHandler() {
  if (auto handler = closeHandler_) {
    closeHandler_ = nullptr;
    handler();
  }
}

bool Machine::pressKey(Keystroke key) {
  bool stored = keyboard.press(key);
  host_.keyArrived();
  return stored;
}

void Machine::noteEmptyKeyboardCheck() {
  pollStreak_ = activity_ == activityAtLastCheck_ ? pollStreak_ + 1 : 0;
  activityAtLastCheck_ = activity_;
  if (pollStreak_ < BUSY_POLL_LIMIT) return;
  host_.waitUntil(frameStart(frameAt(host_.now()) + 1));
  // Whatever the host ran meanwhile is not the program's work.
  activityAtLastCheck_ = activity_;
}

}  // namespace pc
