// The VGA adapter: four 64 KiB memory planes routed to A000..BFFF by the sequencer and
// graphics controller, the CRTC, the attribute controller, the DAC and the input status
// register with its vertical retrace at 70.086 Hz.
#pragma once
#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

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
  alignas(64) std::array<std::array<uint8_t, 0x10000>, 4> planes{};

  uint16_t startAddress() const { return static_cast<uint16_t>(crtc[0x0C] << 8 | crtc[0x0D]); }
  uint16_t cursorAddress() const { return static_cast<uint16_t>(crtc[0x0E] << 8 | crtc[0x0F]); }
  uint16_t lineCompare() const {
    return static_cast<uint16_t>(crtc[0x18] | (crtc[0x07] & 0x10) << 4 | (crtc[0x09] & 0x40) << 3);
  }
  bool graphicsMode() const { return attr[0x10] & 0x01; }
};

// What a host's copy of the state took over at an update (Vga::refresh): the picture can
// have changed only there. Memory is marked in blocks of a plane's bytes.
constexpr int VGA_BLOCK_BYTES = 64;
constexpr int VGA_BLOCKS = 0x10000 / VGA_BLOCK_BYTES;  // a plane's
static_assert(VGA_BLOCK_BYTES == 64, "a block's bytes are told as the bits of a 64-bit word");
struct VgaChanges {
  bool everything = true;  // all of it may be new (the first update, a mode set)
  bool registers = false;  // misc, sequencer, CRTC, graphics or attribute registers
  bool colours = false;    // the DAC's colours or its mask
  // The memory that came out different: which blocks of each plane, and in each of them
  // which bytes (bit i: byte i of the block).
  std::array<std::bitset<VGA_BLOCKS>, 4> blocks;
  struct Block {
    int plane, block;
    uint64_t bytes;
  };
  std::vector<Block> changed;
};

// A host's own copy of the adapter's state, kept from frame to frame and brought up to
// date with only what was written since (see Vga::refresh).
struct VgaCopy {
  VgaState state;
  uint64_t epoch = 0;  // the adapter's epoch at the last update; 0: never updated
};

// What a change made through Vga::update reaches.
enum class VgaReach { REGISTERS, COLOURS, EVERYTHING };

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
  // `reach`: what `change` may touch, for the hosts that copy only what changed.
  template <typename F>
  void update(F&& change, VgaReach reach = VgaReach::EVERYTHING) {
    std::lock_guard lock(mutex_);
    change(state_);
    if (reach == VgaReach::REGISTERS) registersStamp_ = epoch_;
    else if (reach == VgaReach::COLOURS) coloursStamp_ = epoch_;
    else everythingStamp_ = epoch_;
    changed();
  }
  template <typename F>
  auto inspect(F&& look) const {
    std::lock_guard lock(mutex_);
    return look(state_);
  }

  // The whole state.
  void snapshot(VgaState& into) const;
  // The state into a copy kept between frames: only what was written since the copy's last
  // update is copied, and `changes` says what that was.
  void refresh(VgaCopy& copy, VgaChanges& changes) const;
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
  // A byte of a plane written with `value`.
  void mark(int plane, uint32_t offset, uint8_t value) {
    if (logged_ < WRITE_LOG) writeLog_[logged_] = static_cast<uint32_t>(plane << 24 | offset << 8 | value);
    if (logged_ <= WRITE_LOG) ++logged_;
    uint64_t& stamp = blockStamps_[plane][offset / VGA_BLOCK_BYTES];
    if (stamp == epoch_) return;
    stamp = epoch_;
    groupStamps_[plane][offset / (VGA_BLOCK_BYTES * GROUP_BLOCKS)] = epoch_;
    writtenNow_.push_back(static_cast<uint16_t>(plane * VGA_BLOCKS + offset / VGA_BLOCK_BYTES));
  }
  uint8_t inputStatus();

  mutable std::mutex mutex_;
  VgaState state_;
  uint8_t seqIndex_ = 0, crtcIndex_ = 0, gcIndex_ = 0, attrIndex_ = 0;
  bool attrDataNext_ = false;
  uint16_t dacWrite_ = 0, dacRead_ = 0;  // colour * 3 + component
  std::atomic<uint64_t> generation_{0};
  // What each write reached, stamped with the epoch it happened in; each refresh starts a
  // new epoch, and a copy takes what is stamped with its own epoch or later. The blocks
  // are also stamped in groups, so that a refresh looks at the few written ones only, and
  // those of this epoch are listed: the copy last refreshed (the usual case, one host
  // refreshing) takes just these.
  static constexpr int GROUP_BLOCKS = 64;
  mutable uint64_t epoch_ = 1;
  std::array<std::array<uint64_t, VGA_BLOCKS>, 4> blockStamps_{};
  std::array<std::array<uint64_t, VGA_BLOCKS / GROUP_BLOCKS>, 4> groupStamps_{};
  mutable std::vector<uint16_t> writtenNow_;
  // While an epoch's writes are few (a starfield's pixels, a few cells), each is also kept
  // in order, plane << 24 | offset << 8 | value: the copy last refreshed takes them from
  // here, and never reads the adapter's own memory, which stays in the cache of the thread
  // that writes it. `logged_` past WRITE_LOG: there were more (then the blocks are read).
  static constexpr size_t WRITE_LOG = 2048;
  mutable std::array<uint32_t, WRITE_LOG> writeLog_{};
  mutable size_t logged_ = 0;
  // What the blocks of the copy held before the log was taken over (refresh's own).
  mutable std::vector<uint8_t> before_;
  uint64_t registersStamp_ = 0, coloursStamp_ = 0, everythingStamp_ = 0;
  mutable std::atomic<bool> notified_{false};
  std::function<void()> listener_;
  HostLink* host_ = nullptr;

  // Poll detection for 3DAh.
  int lastStatus_ = -1;
};

}  // namespace pc
