// Sound outputs: a Sound Blaster DSP at a chosen base port, and the printer ports whose
// data register may feed an 8-bit converter. Each keeps the last sample it was sent.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/clock.h"

namespace pc {

// The sound output: told of every sample byte that reaches an output (the DSP's direct
// DAC, or a printer port's data register) with the time, on the timer's clock, at which it
// did. A plain function and its context rather than a std::function: it runs for every
// sample, inside the timer interrupt.
struct SoundSink {
  using Function = void (*)(void* context, Nanos time, uint8_t sample);
  Function function = nullptr;
  void* context = nullptr;

  // A sink that calls f(time, sample); f must outlive it.
  template <class F>
  static SoundSink calling(F& f) {
    return {[](void* c, Nanos time, uint8_t sample) { (*static_cast<F*>(c))(time, sample); }, &f};
  }
  explicit operator bool() const { return function != nullptr; }
  void operator()(Nanos time, uint8_t sample) const { function(context, time, sample); }
};

class SoundBlaster {
 public:
  explicit SoundBlaster(uint16_t base) : base_(base) {}

  uint16_t base() const { return base_; }
  uint8_t read(uint16_t port);
  // True when `value` went to the DAC as a sample.
  bool write(uint16_t port, uint8_t value);

  // The two halves of the write port (base + 0Ch), which the timer interrupt uses for
  // every sample, so that the bus reaches them without working out the register: its
  // status (bit 7 clear = ready for a command or data byte) and its commands, of which a
  // 10h makes the next byte a sample. writeCommand is true when `value` was that sample.
  uint8_t writeStatus() const { return writeStatus_.load(std::memory_order_relaxed); }
  bool writeCommand(uint8_t value);

  // The direct-DAC pair alone, all that the timer interrupt sends: a 10h (DONE) or the
  // sample after it (SAMPLE). Anything else, and any write while a probe listens, is left
  // to writeCommand (OTHER), and nothing has changed.
  enum class DirectDac : uint8_t { DONE, SAMPLE, OTHER };
  DirectDac writeDirectDac(uint8_t value);

  uint8_t dac() const { return dac_.load(std::memory_order_relaxed); }
  bool speakerOn() const { return speaker_.load(); }

  // A card that has stopped answering: its write status keeps bit 7 (busy) set. What it
  // is sent meanwhile still arrives, as a hung DSP's latch would still take the bus cycle.
  void setStalled(bool stalled) { writeStatus_.store(stalled ? 0xFF : 0x7F, std::memory_order_relaxed); }

  // A probe on the bus, like a logic analyser clipped to the card: told of every byte
  // written to one of its ports, with the port's offset from the base. Set it before the
  // machine runs.
  using WriteProbe = std::function<void(uint16_t offset, uint8_t value)>;
  void setWriteProbe(WriteProbe probe) {
    probe_ = std::move(probe);
    setFlag(PROBED, static_cast<bool>(probe_));
  }

 private:
  bool writeAny(uint16_t port, uint8_t value);  // every write, the probe's too

  // The direct DAC's state in one byte, so that its fast path tests one value: whether the
  // next byte to the write port is a sample, and whether a probe listens.
  static constexpr uint8_t SAMPLE_NEXT = 1, PROBED = 2;
  bool sampleNext() const { return dsp_.load(std::memory_order_relaxed) & SAMPLE_NEXT; }
  void setFlag(uint8_t flag, bool on) {
    uint8_t s = dsp_.load(std::memory_order_relaxed);
    dsp_.store(static_cast<uint8_t>(on ? s | flag : s & ~flag), std::memory_order_relaxed);
  }

  uint16_t base_;
  WriteProbe probe_;
  // The write status as it reads: 7Fh, or FFh while the card is stalled.
  std::atomic<uint8_t> writeStatus_{0x7F};
  std::atomic<uint8_t> dac_{0x80};
  std::atomic<bool> speaker_{false};
  std::atomic<uint8_t> dsp_{0};
  std::atomic<bool> resetHigh_{false};
  std::atomic<bool> dataReady_{false};  // 0AAh waits after a reset
};

class ParallelPorts {
 public:
  // Up to four base ports; 0 = absent.
  explicit ParallelPorts(const uint16_t (&bases)[4]);

  uint16_t base(int n) const { return bases_[n]; }
  uint8_t read(uint16_t port) const;
  // True when `value` went to a data register, and so to a converter on it.
  bool write(uint16_t port, uint8_t value);
  uint8_t data(int n) const { return data_[n].load(); }

 private:
  int index(uint16_t port) const;  // printer whose registers the port is, or -1
  uint16_t bases_[4];
  std::atomic<uint8_t> data_[4];
  std::atomic<uint8_t> control_[4];
};

inline uint8_t SoundBlaster::read(uint16_t port) {
  switch (port - base_) {
    case 0x0A:  // read data: 0AAh once after a reset
      if (dataReady_.exchange(false)) return 0xAA;
      return 0xFF;
    case 0x0C: return writeStatus();
    case 0x0E:  // read status: bit 7 set = a data byte waits
      return dataReady_.load() ? 0xFF : 0x7F;
    default:
      return 0xFF;
  }
}

// Here rather than in sound.cpp: the timer interrupt writes a command and a sample for
// every sample. The flags are atomics so that another thread may look at the card; the
// interrupt that drives it is their only writer while music plays, so plain loads and
// stores do.
inline SoundBlaster::DirectDac SoundBlaster::writeDirectDac(uint8_t value) {
  uint8_t state = dsp_.load(std::memory_order_relaxed);
  if (state == SAMPLE_NEXT) {
    dsp_.store(0, std::memory_order_relaxed);
    dac_.store(value, std::memory_order_relaxed);
    return DirectDac::SAMPLE;
  }
  if (state != 0 || value != 0x10) return DirectDac::OTHER;
  dsp_.store(SAMPLE_NEXT, std::memory_order_relaxed);
  return DirectDac::DONE;
}

inline bool SoundBlaster::writeCommand(uint8_t value) {
  switch (writeDirectDac(value)) {
    case DirectDac::DONE: return false;
    case DirectDac::SAMPLE: return true;
    case DirectDac::OTHER: break;
  }
  return writeAny(static_cast<uint16_t>(base_ + 0x0C), value);
}

inline bool SoundBlaster::write(uint16_t port, uint8_t value) {
  if (port - base_ == 0x0C) return writeCommand(value);
  return writeAny(port, value);
}

}  // namespace pc
