// The I/O port bus of the emulated PC: which device answers each port, and the two devices
// that the timer interrupt reaches for every sample, the sound card and the interrupt
// controller. They sit here, apart from the rest of the machine, so that the magazine's inp
// and outp (pc.h) answer their ports inline, without a call: the card's write status, its
// direct-DAC command and sample, and the end of interrupt. Every other port goes to the
// machine. The Machine is the one PortBus there is.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/clock.h"
#include "platform/interrupts.h"
#include "platform/sound.h"

namespace pc {

class PortBus {
 public:
  PortBus(const PortBus&) = delete;
  PortBus& operator=(const PortBus&) = delete;

  Interrupts interrupts;
  SoundBlaster soundBlaster;

  // Always inline (the compiler would otherwise keep a call for the handler's three writes).
  [[gnu::always_inline]] uint8_t inp(uint16_t port);
  [[gnu::always_inline]] void outp(uint16_t port, uint8_t value);

  // The sound output, the one way sound leaves the machine: every sample byte sent to the
  // Sound Blaster's DAC or a printer port, with the timer's clock when it was sent (inside
  // the timer interrupt, that interrupt's time). Called on the thread that sent it.
  void setSoundSink(SoundSink sink) { soundSink_ = sink ? sink : SoundSink{&ignoreSample, nullptr}; }

 protected:
  explicit PortBus(uint16_t soundBlasterBase) : soundBlaster(soundBlasterBase) {}
  ~PortBus() = default;

  // Which device answers each I/O port, settled once from the configuration, so that a
  // port access is one look-up rather than a walk past every device.
  enum class PortOwner : uint8_t {
    NONE, PIC_COMMAND, PIC_MASK, TIMER, VGA, SOUND_BLASTER, DSP_WRITE, PRINTERS,
  };
  static constexpr uint16_t PIC_COMMAND_PORT = 0x20;
  std::array<PortOwner, 0x10000> portOwners_;
  // The time of the timer interrupt being handled, or -1 outside one.
  std::atomic<Nanos> inInterruptAt_{-1};

  // A sample reached the DAC or a converter: to the sound sink, with its time.
  [[gnu::always_inline]] void sent(uint8_t sample);

 private:
  // The ports that inp and outp do not answer inline (machine.cpp).
  uint8_t inpOther(PortOwner owner, uint16_t port);
  void outpOther(PortOwner owner, uint16_t port, uint8_t value);
  void sentOutsideInterrupt(uint8_t sample);

  // No sink is one that ignores what it is told, so that a sample's path tests nothing.
  static void ignoreSample(void*, Nanos, uint8_t) {}
  SoundSink soundSink_{&ignoreSample, nullptr};
};

// The bus of the machine the magazine runs on (see attach in machine.h).
extern PortBus* attachedBus;

// The timer interrupt uses three ports for every sample: the card's write status (twice),
// its write port (the direct-DAC command, then the sample) and the interrupt controller's
// command port (end of interrupt). Those are answered first.
inline uint8_t PortBus::inp(uint16_t port) {
  PortOwner owner = portOwners_[port];
  if (owner == PortOwner::DSP_WRITE) [[likely]] return soundBlaster.writeStatus();
  return inpOther(owner, port);
}

// Every call on the way out is the last thing done, so that this path needs no stack frame.
// Port 20h is the interrupt controller's whatever else the machine has (mapPorts gives it
// out last), so the end of interrupt, written to a port the compiler knows, needs no
// look-up; a port known only at run time is looked up, with no test before.
inline void PortBus::outp(uint16_t port, uint8_t value) {
  if (__builtin_constant_p(port) && port == PIC_COMMAND_PORT) return interrupts.writeCommand(value);
  PortOwner owner = portOwners_[port];
  if (owner == PortOwner::DSP_WRITE) [[likely]] {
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

inline void PortBus::sent(uint8_t sample) {
  Nanos at = inInterruptAt_.load(std::memory_order_relaxed);
  if (at < 0) return sentOutsideInterrupt(sample);
  soundSink_(at, sample);
}

}  // namespace pc
