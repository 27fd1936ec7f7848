// The BIOS data area at 0040:0000: the 256 bytes through which the BIOS and programs
// share the printer ports, the video state, the keyboard buffer and the tick count.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>

namespace pc {

namespace bda {
constexpr uint16_t SEGMENT = 0x0040;
constexpr uint16_t PRINTER_PORTS = 0x08;   // 4 words: LPT1..LPT4 base ports, 0 = absent
constexpr uint16_t KEYBOARD_HEAD = 0x1A;   // word: offset of the oldest key
constexpr uint16_t KEYBOARD_TAIL = 0x1C;   // word: offset where the next key goes
constexpr uint16_t KEYBOARD_BUFFER = 0x1E; // 16 words, 0x1E..0x3D
constexpr uint16_t KEYBOARD_BUFFER_END = 0x3E;
constexpr uint16_t VIDEO_MODE = 0x49;
constexpr uint16_t VIDEO_COLUMNS = 0x4A;   // word
constexpr uint16_t VIDEO_PAGE_SIZE = 0x4C; // word
constexpr uint16_t VIDEO_PAGE_START = 0x4E;// word
constexpr uint16_t CURSOR_POSITIONS = 0x50;// 8 words: column in the low byte, row in the high
constexpr uint16_t CURSOR_SHAPE = 0x60;    // word: end line low, start line high
constexpr uint16_t ACTIVE_PAGE = 0x62;
constexpr uint16_t CRTC_PORT = 0x63;       // word
constexpr uint16_t TIMER_TICKS = 0x6C;     // dword
constexpr uint16_t TIMER_MIDNIGHT = 0x70;
constexpr uint16_t VIDEO_ROWS = 0x84;      // rows - 1
constexpr uint16_t CHARACTER_HEIGHT = 0x85;// word
}  // namespace bda

class BiosDataArea {
 public:
  uint8_t peekb(uint16_t offset) const {
    std::lock_guard lock(mutex_);
    return bytes_[offset & 0xFF];
  }
  void pokeb(uint16_t offset, uint8_t value) {
    std::lock_guard lock(mutex_);
    bytes_[offset & 0xFF] = value;
  }
  uint16_t peekw(uint16_t offset) const {
    std::lock_guard lock(mutex_);
    return word(offset);
  }
  void pokew(uint16_t offset, uint16_t value) {
    std::lock_guard lock(mutex_);
    setWord(offset, value);
  }

  // For devices that update several fields at once (the keyboard buffer).
  std::mutex& mutex() const { return mutex_; }
  uint16_t word(uint16_t offset) const {
    return bytes_[offset & 0xFF] | (bytes_[(offset + 1) & 0xFF] << 8);
  }
  void setWord(uint16_t offset, uint16_t value) {
    bytes_[offset & 0xFF] = value & 0xFF;
    bytes_[(offset + 1) & 0xFF] = value >> 8;
  }

 private:
  mutable std::mutex mutex_;
  std::array<uint8_t, 256> bytes_{};
};

}  // namespace pc
