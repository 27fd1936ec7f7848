#include "platform/machine.h"

#include <cstring>

namespace pc {

namespace {
Machine* current = nullptr;

constexpr bool isBda(uint32_t linear) { return linear >= 0x400 && linear < 0x500; }
constexpr bool isVga(uint32_t linear) { return linear >= 0xA0000 && linear < 0xC0000; }
}  // namespace

Machine& machine() { return *current; }
void attach(Machine* m) { current = m; }

Machine::Machine(const MachineConfig& config, HostLink& host)
    : soundBlaster(config.soundBlasterBase),
      printers(config.printerPorts),
      files(config.directory),
      host_(host) {
  vga.attachHost(&host);
  powerOn(*this);
}

uint8_t Machine::inp(uint16_t port) {
  if (port == 0x20) return interrupts.inService();
  if (port == 0x21) return interrupts.readMask();
  if ((port >= 0x40 && port <= 0x43) || port == 0x61) return timer.read(port);
  if (port >= 0x3C0 && port <= 0x3DF) return vga.read(port);
  if (soundBlaster.claims(port)) return soundBlaster.read(port);
  if (printers.claims(port)) return printers.read(port);
  return 0xFF;  // nothing answers: the bus floats high
}

void Machine::outp(uint16_t port, uint8_t value) {
  if (port == 0x20) {
    interrupts.writeCommand(value);
  } else if (port == 0x21) {
    interrupts.writeMask(value);
  } else if ((port >= 0x40 && port <= 0x43) || port == 0x61) {
    timer.write(port, value, timerClock());
  } else if (port >= 0x3C0 && port <= 0x3DF) {
    vga.write(port, value);
  } else if (soundBlaster.claims(port)) {
    if (soundBlaster.write(port, value) && soundSink_) soundSink_(timerClock(), value);
  } else if (printers.claims(port)) {
    if (printers.write(port, value) && soundSink_) soundSink_(timerClock(), value);
  }
}

uint8_t Machine::peekb(uint32_t linear) {
  linear &= 0xFFFFF;
  if (isBda(linear)) return bda.peekb(static_cast<uint16_t>(linear - 0x400));
  if (isVga(linear)) return vga.readMemory(linear);
  if (uint8_t* p = memory.byteAt(linear)) return *p;
  return 0xFF;
}

void Machine::pokeb(uint32_t linear, uint8_t value) {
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
  if (bytes == 0) return;
  if (isVga(linear) && isVga(linear + bytes - 1)) {
    vga.writeBlock(linear, source, bytes);
    return;
  }
  for (size_t i = 0; i < bytes; ++i) pokeb(static_cast<uint32_t>(linear + i), source[i]);
}

void Machine::copyFrom(uint8_t* destination, uint32_t linear, size_t bytes) {
  if (bytes == 0) return;
  if (isVga(linear) && isVga(linear + bytes - 1)) {
    vga.readBlock(linear, destination, bytes);
    return;
  }
  for (size_t i = 0; i < bytes; ++i) destination[i] = peekb(static_cast<uint32_t>(linear + i));
}

Nanos Machine::timerClock() const {
  Nanos at = inInterruptAt_.load(std::memory_order_relaxed);
  return at >= 0 ? at : host_.timerNow();
}

Nanos Machine::nextTimerInterrupt() const { return timer.nextInterrupt(lastTimerInterrupt_); }

void Machine::runTimerUntil(Nanos t) {
  for (;;) {
    Nanos next = timer.nextInterrupt(lastTimerInterrupt_);
    if (next > t) break;
    lastTimerInterrupt_ = next;
    inInterruptAt_.store(next, std::memory_order_relaxed);
    // A masked or still-unacknowledged IRQ 0 is simply not taken; the timer goes on.
    interrupts.raise(0);
    inInterruptAt_.store(-1, std::memory_order_relaxed);
    ++timerInterrupts_;
  }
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

void Machine::noteEmptyKeyboardCheck() {
  int64_t frame = frameAt(host_.now());
  if (frame == lastEmptyCheckFrame_) {
    host_.waitUntil(frameStart(frame + 1));
    frame = frameAt(host_.now());
  }
  lastEmptyCheckFrame_ = frame;
}

}  // namespace pc
