// Sound outputs: a Sound Blaster DSP at a chosen base port, and the printer ports whose
// data register may feed an 8-bit converter. Each keeps the last sample it was sent.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

namespace pc {

// Told of every sample byte that reaches an output (the DSP's direct DAC, or a printer
// port's data register).
using SampleSink = std::function<void(uint8_t)>;

class SoundBlaster {
 public:
  explicit SoundBlaster(uint16_t base) : base_(base) {}

  uint16_t base() const { return base_; }
  bool claims(uint16_t port) const { return base_ != 0 && port >= base_ && port < base_ + 0x10; }
  uint8_t read(uint16_t port);
  void write(uint16_t port, uint8_t value, const SampleSink& sink);

  uint8_t dac() const { return dac_.load(); }
  bool speakerOn() const { return speaker_.load(); }

  // A card that has stopped answering: its write status keeps bit 7 (busy) set. What it
  // is sent meanwhile still arrives, as a hung DSP's latch would still take the bus cycle.
  void setStalled(bool stalled) { stalled_ = stalled; }

  // A probe on the bus, like a logic analyser clipped to the card: told of every byte
  // written to one of its ports, with the port's offset from the base. Set it before the
  // machine runs.
  using WriteProbe = std::function<void(uint16_t offset, uint8_t value)>;
  void setWriteProbe(WriteProbe probe) { probe_ = std::move(probe); }

 private:
  uint16_t base_;
  WriteProbe probe_;
  std::atomic<bool> stalled_{false};
  std::atomic<uint8_t> dac_{0x80};
  std::atomic<bool> speaker_{false};
  std::atomic<bool> dacByteNext_{false};
  std::atomic<bool> resetHigh_{false};
  std::atomic<bool> dataReady_{false};  // 0AAh waits after a reset
};

class ParallelPorts {
 public:
  // Up to four base ports; 0 = absent.
  explicit ParallelPorts(const uint16_t (&bases)[4]);

  uint16_t base(int n) const { return bases_[n]; }
  bool claims(uint16_t port) const;
  uint8_t read(uint16_t port) const;
  void write(uint16_t port, uint8_t value, const SampleSink& sink);
  uint8_t data(int n) const { return data_[n].load(); }

 private:
  int index(uint16_t port) const;  // printer whose registers the port is, or -1
  uint16_t bases_[4];
  std::atomic<uint8_t> data_[4];
  std::atomic<uint8_t> control_[4];
};

}  // namespace pc
