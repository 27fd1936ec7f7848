#include "platform/vga.h"

#include <algorithm>
#include <cstring>

#include "platform/host_link.h"

namespace pc {

Vga::Vga() {
  // Power-on: the BIOS sets mode 3 before anything runs (bios.cpp's setMode); until then
  // the adapter is blank.
  writtenNow_.reserve(4 * VGA_BLOCKS);  // each block at most once an epoch
}

void Vga::changed() {
  generation_.fetch_add(1);
  // Once told, the listener is not told again before the next copy: most writes see that
  // without writing the flag (which the host's thread reads too).
  if (listener_ && !notified_.load(std::memory_order_relaxed) && !notified_.exchange(true)) listener_();
}

void Vga::setChangeListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
  notified_ = false;
}

void Vga::snapshot(VgaState& into) const {
  std::lock_guard lock(mutex_);
  into = state_;
  notified_ = false;
}

void Vga::refresh(VgaCopy& copy, VgaChanges& changes) const {
  std::lock_guard lock(mutex_);
  const uint64_t since = copy.epoch;
  changes.everything = since == 0 || everythingStamp_ >= since;
  changes.registers = changes.colours = false;
  for (auto& plane : changes.blocks) plane.reset();
  changes.changed.clear();
  if (changes.everything) {
    copy.state = state_;
  } else {
    VgaState& to = copy.state;
    if (registersStamp_ >= since) {
      changes.registers = true;
      to.misc = state_.misc, to.seq = state_.seq, to.crtc = state_.crtc, to.gc = state_.gc, to.attr = state_.attr;
    }
    if (coloursStamp_ >= since) {
      changes.colours = true;
      to.dac = state_.dac, to.dacMask = state_.dacMask;
    }
    // A written block is compared as it is taken: often only a byte of it is new.
    auto take = [&](int p, int b) {
      uint8_t* into = &to.planes[p][b * VGA_BLOCK_BYTES];
      const uint8_t* from = &state_.planes[p][b * VGA_BLOCK_BYTES];
      uint64_t bytes = 0;
      for (int w = 0; w < VGA_BLOCK_BYTES; w += 8) {
        uint64_t was, now;
        std::memcpy(&was, into + w, 8);
        std::memcpy(&now, from + w, 8);
        if (was == now) continue;
        for (int i = w; i < w + 8; ++i) bytes |= uint64_t{into[i] != from[i]} << i;
        std::memcpy(into + w, &now, 8);
      }
      if (bytes == 0) return;
      changes.blocks[p].set(b);
      changes.changed.push_back(VgaChanges::Block{p, b, bytes});
    };
    if (since == epoch_ && logged_ <= WRITE_LOG) {
      // The copy held what the adapter did at the last refresh: the writes since, in
      // order, make it hold what the adapter does now. Each written block is compared
      // with what it held before them.
      constexpr size_t AHEAD = 8;
      const size_t blocks = writtenNow_.size();
      before_.resize(blocks * VGA_BLOCK_BYTES);
      auto blockOf = [&](size_t i) { return &to.planes[writtenNow_[i] / VGA_BLOCKS][writtenNow_[i] % VGA_BLOCKS * VGA_BLOCK_BYTES]; };
      for (size_t i = 0; i < std::min(AHEAD, blocks); ++i) __builtin_prefetch(blockOf(i), 1);
      for (size_t i = 0; i < blocks; ++i) {
        if (i + AHEAD < blocks) __builtin_prefetch(blockOf(i + AHEAD), 1);
        std::memcpy(&before_[i * VGA_BLOCK_BYTES], blockOf(i), VGA_BLOCK_BYTES);
      }
      for (size_t i = 0; i < logged_; ++i) {
        uint32_t w = writeLog_[i];
        to.planes[w >> 24][(w >> 8) & 0xFFFF] = static_cast<uint8_t>(w);
      }
      for (size_t i = 0; i < blocks; ++i) {
        const uint8_t* was = &before_[i * VGA_BLOCK_BYTES];
        const uint8_t* now = blockOf(i);
        uint64_t bytes = 0;
        for (int w = 0; w < VGA_BLOCK_BYTES; w += 8) {
          uint64_t a, b;
          std::memcpy(&a, was + w, 8);
          std::memcpy(&b, now + w, 8);
          if (a == b) continue;
          for (int k = w; k < w + 8; ++k) bytes |= uint64_t{was[k] != now[k]} << k;
        }
        if (bytes == 0) continue;
        int p = writtenNow_[i] / VGA_BLOCKS, b = writtenNow_[i] % VGA_BLOCKS;
        changes.blocks[p].set(b);
        changes.changed.push_back(VgaChanges::Block{p, b, bytes});
      }
    } else if (since == epoch_) {
      // The blocks lie all over memory that neither thread has touched for a while: each
      // is fetched a few blocks ahead, so that the waits overlap.
      constexpr size_t AHEAD = 8;
      auto fetch = [&](size_t i) {
        if (i >= writtenNow_.size()) return;
        int p = writtenNow_[i] / VGA_BLOCKS, b = writtenNow_[i] % VGA_BLOCKS;
        __builtin_prefetch(&state_.planes[p][b * VGA_BLOCK_BYTES]);
        __builtin_prefetch(&to.planes[p][b * VGA_BLOCK_BYTES], 1);
      };
      for (size_t i = 0; i < AHEAD; ++i) fetch(i);
      for (size_t i = 0; i < writtenNow_.size(); ++i) {
        fetch(i + AHEAD);
        take(writtenNow_[i] / VGA_BLOCKS, writtenNow_[i] % VGA_BLOCKS);
      }
    } else {
      for (int p = 0; p < 4; ++p) {
        for (int g = 0; g < VGA_BLOCKS / GROUP_BLOCKS; ++g) {
          if (groupStamps_[p][g] < since) continue;
          for (int b = g * GROUP_BLOCKS; b < (g + 1) * GROUP_BLOCKS; ++b)
            if (blockStamps_[p][b] >= since) take(p, b);
        }
      }
    }
  }
  // What is written from here on is stamped with the new epoch, the copy's.
  copy.epoch = ++epoch_;
  writtenNow_.clear();
  logged_ = 0;
  notified_ = false;
}

bool Vga::inRetrace(Nanos t) const {
  if (t < 0) return false;
  return t - frameStart(frameAt(t)) < RETRACE_NS;
}

uint8_t Vga::inputStatus() {
  if (host_ == nullptr) return 0;
  Nanos t = host_->now();
  bool retrace = inRetrace(t);
  int value = retrace ? 0x09 : 0x00;
  if (value == lastStatus_) {
    // The same answer twice in a row is a polling loop: let the host sleep until the
    // retrace bit changes instead of answering the same thing at full speed.
    int64_t k = frameAt(t);
    if (retrace) {
      host_->waitUntil(frameStart(k) + RETRACE_NS);
      value = 0x00;
    } else {
      host_->waitUntil(frameStart(k + 1));
      // However late the host woke us, this read saw the retrace begin: a slow wake-up
      // never costs a frame. From here the bit follows the clock again, so a wake-up later
      // than the pulse is long leaves it short, as an interrupt taken at the retrace does
      // on the PC; a program that waits for its end then has nothing more to wait for.
      value = 0x09;
    }
  }
  lastStatus_ = value;
  return static_cast<uint8_t>(value);
}

uint8_t Vga::read(uint16_t port) {
  if (port == 0x3DA) {
    uint8_t status = inputStatus();
    std::lock_guard lock(mutex_);
    attrDataNext_ = false;
    return status;
  }
  std::lock_guard lock(mutex_);
  switch (port) {
    case 0x3C0: return attrIndex_;
    case 0x3C1: return (attrIndex_ & 0x1F) < 0x15 ? state_.attr[attrIndex_ & 0x1F] : 0;
    case 0x3C4: return seqIndex_;
    case 0x3C5: return seqIndex_ < 5 ? state_.seq[seqIndex_] : 0;
    case 0x3C6: return state_.dacMask;
    case 0x3C7: return 0;  // DAC state: in write mode
    case 0x3C8: return static_cast<uint8_t>(dacWrite_ / 3);
    case 0x3C9: {
      uint8_t v = state_.dac[dacRead_];
      dacRead_ = static_cast<uint16_t>((dacRead_ + 1) % 768);
      return v;
    }
    case 0x3CC: return state_.misc;
    case 0x3CE: return gcIndex_;
    case 0x3CF: return gcIndex_ < 9 ? state_.gc[gcIndex_] : 0;
    case 0x3D4: return crtcIndex_;
    case 0x3D5: return crtcIndex_ < 0x19 ? state_.crtc[crtcIndex_] : 0;
    default: return 0xFF;
  }
}

void Vga::write(uint16_t port, uint8_t value) {
  {
    std::lock_guard lock(mutex_);
    switch (port) {
      case 0x3C0:
        if (!attrDataNext_) {
          attrIndex_ = value & 0x3F;
        } else if ((attrIndex_ & 0x1F) < 0x15) {
          state_.attr[attrIndex_ & 0x1F] = value;
          registersStamp_ = epoch_;
        }
        attrDataNext_ = !attrDataNext_;
        break;
      case 0x3C2: state_.misc = value, registersStamp_ = epoch_; break;
      case 0x3C4: seqIndex_ = value; break;
      case 0x3C5: if (seqIndex_ < 5) state_.seq[seqIndex_] = value, registersStamp_ = epoch_; break;
      case 0x3C6: state_.dacMask = value, coloursStamp_ = epoch_; break;
      case 0x3C7: dacRead_ = static_cast<uint16_t>(value * 3); break;
      case 0x3C8: dacWrite_ = static_cast<uint16_t>(value * 3); break;
      case 0x3C9:
        state_.dac[dacWrite_] = value & 0x3F;
        coloursStamp_ = epoch_;
        dacWrite_ = static_cast<uint16_t>((dacWrite_ + 1) % 768);
        break;
      case 0x3CE: gcIndex_ = value; break;
      case 0x3CF: if (gcIndex_ < 9) state_.gc[gcIndex_] = value, registersStamp_ = epoch_; break;
      case 0x3D4: crtcIndex_ = value; break;
      case 0x3D5:
        // Registers 0 to 7 are write-protected while bit 7 of register 11h is set, except
        // the line compare's overflow bit 4 of register 7.
        if (crtcIndex_ < 0x19) {
          registersStamp_ = epoch_;
          if (crtcIndex_ < 8 && (state_.crtc[0x11] & 0x80)) {
            if (crtcIndex_ == 7) state_.crtc[7] = (state_.crtc[7] & ~0x10) | (value & 0x10);
          } else {
            state_.crtc[crtcIndex_] = value;
          }
        }
        break;
      default: return;
    }
    changed();
  }
}

// Which plane and offset a CPU address reaches, as the memory map select (GC 6), the
// chain-4 and odd/even bits (sequencer 4, GC 5) and the plane masks say.
Vga::Route Vga::routeWrite(uint32_t linear) const {
  static constexpr uint32_t base[4] = {0xA0000, 0xA0000, 0xB0000, 0xB8000};
  static constexpr uint32_t size[4] = {0x20000, 0x10000, 0x8000, 0x8000};
  int map = (state_.gc[6] >> 2) & 3;
  if (linear < base[map] || linear >= base[map] + size[map]) return {-1, 0, 0};
  uint32_t offset = (linear - base[map]) & 0xFFFF;
  uint8_t mapMask = state_.seq[2] & 0x0F;
  if (state_.seq[4] & 0x08)  // chain 4: the low two address bits pick the plane
    return {static_cast<int>(offset & 3), static_cast<uint8_t>(mapMask & (1u << (offset & 3))), offset & ~3u};
  if (!(state_.seq[4] & 0x04))  // odd/even: even addresses to planes 0 and 2, odd to 1 and 3
    return {static_cast<int>(offset & 1), static_cast<uint8_t>(mapMask & ((offset & 1) ? 0x0A : 0x05)), offset & ~1u};
  return {0, mapMask, offset};
}

Vga::Route Vga::routeRead(uint32_t linear) const {
  Route r = routeWrite(linear);
  if (r.plane < 0) return r;
  if (state_.seq[4] & 0x08) return r;
  if (state_.gc[5] & 0x10) return {(state_.gc[4] & 2) | r.plane, 0, r.offset};
  return {state_.gc[4] & 3, 0, r.offset};
}

uint8_t Vga::readMemory(uint32_t linear) {
  std::lock_guard lock(mutex_);
  Route r = routeRead(linear);
  return r.plane < 0 ? 0xFF : state_.planes[r.plane][r.offset];
}

void Vga::writeMemory(uint32_t linear, uint8_t value) {
  std::lock_guard lock(mutex_);
  Route r = routeWrite(linear);
  if (r.plane < 0) return;
  for (int p = 0; p < 4; ++p)
    if (r.planeMask & (1u << p)) state_.planes[p][r.offset] = value, mark(p, r.offset, value);
  changed();
}

void Vga::writeBlock(uint32_t linear, const uint8_t* bytes, size_t n) {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < n; ++i) {
    Route r = routeWrite(linear + static_cast<uint32_t>(i));
    if (r.plane < 0) continue;
    for (int p = 0; p < 4; ++p)
      if (r.planeMask & (1u << p)) state_.planes[p][r.offset] = bytes[i], mark(p, r.offset, bytes[i]);
  }
  changed();
}

void Vga::readBlock(uint32_t linear, uint8_t* bytes, size_t n) {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < n; ++i) {
    Route r = routeRead(linear + static_cast<uint32_t>(i));
    bytes[i] = r.plane < 0 ? 0xFF : state_.planes[r.plane][r.offset];
  }
}

}  // namespace pc
