// The VGA adapter: four 64 KiB memory planes routed to A000..BFFF by the sequencer and
// graphics controller, the CRTC, the attribute controller, the DAC and the input status
// register with its vertical retrace at 70.086 Hz.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/clock.h"

namespace pc {

class HostLink;

// Everything that decides what the monitor shows; copyable, so a host can take a frame.
struct VgaState {
  uint8_t misc = 0x67;
  std::array<uint8_t, 5> seq{};
  std::array<uint8_t, 0x19> crtc{};
  std::array<uint8_t, 9> gc{};
  std::array<uint8_t, 0x15> attr{};
  std::array<uint8_t, 768> dac{};
  uint8_t dacMask = 0xFF;
  std::array<std::array<uint8_t, 0x10000>, 4> planes{};

  uint16_t startAddress() const { return static_cast<uint16_t>(crtc[0x0C] << 8 | crtc[0x0D]); }
  uint16_t cursorAddress() const { return static_cast<uint16_t>(crtc[0x0E] << 8 | crtc[0x0F]); }
  uint16_t lineCompare() const {
    return static_cast<uint16_t>(crtc[0x18] | (crtc[0x07] & 0x10) << 4 | (crtc[0x09] & 0x40) << 3);
  }
  bool graphicsMode() const { return attr[0x10] & 0x01; }
};

class Vga {
 public:
  Vga();

  // Port I/O for 3C0h..3DFh. Reading 3DAh gives the retrace bit for the host's clock; a
  // program that reads it again and again is made to wait for the bit to change.
  uint8_t read(uint16_t port);
  void write(uint16_t port, uint8_t value);

  // CPU access to the memory window at linear address 0xA0000..0xBFFFF.
  uint8_t readMemory(uint32_t linear);
  void writeMemory(uint32_t linear, uint8_t value);
  void writeBlock(uint32_t linear, const uint8_t* bytes, size_t n);
  void readBlock(uint32_t linear, uint8_t* bytes, size_t n);

  // The BIOS's own access to the adapter (mode set, palette services): no port protocol.
  template <typename F>
  void update(F&& change) {
    std::lock_guard lock(mutex_);
    change(state_);
    changed();
  }
  template <typename F>
  auto inspect(F&& look) const {
    std::lock_guard lock(mutex_);
    return look(state_);
  }

  void snapshot(VgaState& into) const;
  uint64_t generation() const { return generation_.load(); }
  // Called (outside the adapter's lock) after the first change since the last snapshot.
  void setChangeListener(std::function<void()> listener);

  void attachHost(HostLink* host) { host_ = host; }
  bool inRetrace(Nanos t) const;

 private:
  struct Route {
    int plane;      // -1: outside the window
    uint8_t planeMask;
    uint32_t offset;
  };
  Route routeWrite(uint32_t linear) const;
  Route routeRead(uint32_t linear) const;
  void changed();
  uint8_t inputStatus();

  mutable std::mutex mutex_;
  VgaState state_;
  uint8_t seqIndex_ = 0, crtcIndex_ = 0, gcIndex_ = 0, attrIndex_ = 0;
  bool attrDataNext_ = false;
  uint16_t dacWrite_ = 0, dacRead_ = 0;  // colour * 3 + component
  std::atomic<uint64_t> generation_{0};
  mutable std::atomic<bool> notified_{false};
  std::function<void()> listener_;
  HostLink* host_ = nullptr;

  // Poll detection for 3DAh.
  int lastStatus_ = -1;
  Nanos retraceHeldUntil_ = -1;
};

}  // namespace pc
