// The keyboard as the BIOS keeps it: keystrokes (scan code and character) in the 16-word
// ring buffer of the BIOS data area, which holds 15 of them.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/bios_data_area.h"

namespace pc {

struct Keystroke {
  uint8_t scan = 0;
  uint8_t character = 0;
  uint16_t word() const { return static_cast<uint16_t>(scan << 8 | character); }
};

class Keyboard {
 public:
  explicit Keyboard(BiosDataArea& bda);

  std::optional<Keystroke> peek() const;
  std::optional<Keystroke> take();
  int pending() const;
  void clear();

  static constexpr int CAPACITY = 15;

 private:
  friend class Machine;
  // What the keyboard interrupt does with a key press: false when the buffer is full
  // (the BIOS beeps and the key is lost). Hosts press keys through Machine::pressKey.
  bool press(Keystroke key);

  BiosDataArea& bda_;
};

}  // namespace pc
