/*
 * Keeps the keystroke queue as a ring of words inside the BIOS data area, where the head and tail
 * offsets are stored too. New keys go in at the tail and are taken from the head, and equal
 * offsets mean empty. The data area's mutex is held throughout each operation.
 */
#include "platform/keyboard.h"

namespace pc {

namespace {
uint16_t advance(uint16_t offset) {
  offset += 2;
  return offset >= bda::KEYBOARD_BUFFER_END ? bda::KEYBOARD_BUFFER : offset;
}
}  // namespace

Keyboard::Keyboard(BiosDataArea& bda) : bda_(bda) { clear(); }

void Keyboard::clear() {
  std::lock_guard lock(bda_.mutex());
  bda_.setWord(bda::KEYBOARD_HEAD, bda::KEYBOARD_BUFFER);
  bda_.setWord(bda::KEYBOARD_TAIL, bda::KEYBOARD_BUFFER);
}

bool Keyboard::press(Keystroke key) {
  std::lock_guard lock(bda_.mutex());
  uint16_t head = bda_.word(bda::KEYBOARD_HEAD);
  uint16_t tail = bda_.word(bda::KEYBOARD_TAIL);
  uint16_t next = advance(tail);
  // One slot stays free: filling it would make tail equal head, and a full buffer would look
  // empty.
  if (next == head) return false;
  bda_.setWord(tail, key.word());
  bda_.setWord(bda::KEYBOARD_TAIL, next);
  return true;
}

std::optional<Keystroke> Keyboard::peek() const {
  std::lock_guard lock(bda_.mutex());
  uint16_t head = bda_.word(bda::KEYBOARD_HEAD);
  if (head == bda_.word(bda::KEYBOARD_TAIL)) return std::nullopt;
  // A program may have scribbled on the pointers: keep them inside the buffer.
  if (head < bda::KEYBOARD_BUFFER || head >= bda::KEYBOARD_BUFFER_END || (head & 1)) return std::nullopt;
  uint16_t w = bda_.word(head);
  return Keystroke{static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w & 0xFF)};
}

std::optional<Keystroke> Keyboard::take() {
  std::lock_guard lock(bda_.mutex());
  uint16_t head = bda_.word(bda::KEYBOARD_HEAD);
  if (head == bda_.word(bda::KEYBOARD_TAIL)) return std::nullopt;
  if (head < bda::KEYBOARD_BUFFER || head >= bda::KEYBOARD_BUFFER_END || (head & 1)) {
    // Without this reset a bad head would fail the same check at every later call. Whatever was
    // queued is dropped.
    bda_.setWord(bda::KEYBOARD_HEAD, bda::KEYBOARD_BUFFER);
    bda_.setWord(bda::KEYBOARD_TAIL, bda::KEYBOARD_BUFFER);
    return std::nullopt;
  }
  uint16_t w = bda_.word(head);
  bda_.setWord(bda::KEYBOARD_HEAD, advance(head));
  return Keystroke{static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w & 0xFF)};
}

int Keyboard::pending() const {
  std::lock_guard lock(bda_.mutex());
  int head = bda_.word(bda::KEYBOARD_HEAD), tail = bda_.word(bda::KEYBOARD_TAIL);
  int n = (tail - head) / 2;
  // Negative once the tail has wrapped: head in slot 14 and tail in slot 2 give -12, so 4 keys.
  return n < 0 ? n + 16 : n;
}

}  // namespace pc
