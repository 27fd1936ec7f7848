// The PC keyboard's keys, written once for every host: each key by its place on the
// keyboard, with what the keyboard gives the BIOS for it (the set-1 scan code, as the BIOS
// puts it in the high byte, and the character). The window's SDL scancodes are the USB HID
// keyboard usages and the page's KeyboardEvent.code names the same places, so each host
// finds a key by the name it already has; the headless host's key scripts by a short name.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/keyboard.h"

namespace host {

struct PcKey {
  uint16_t usage;           // the USB HID keyboard usage of its place (an SDL_Scancode's value)
  std::string_view code;    // the browser's KeyboardEvent.code for the same place
  std::string_view script;  // its name in a key script, or empty where scripts have none
  uint8_t scan;
  uint8_t plain;    // the character without Shift (a keypad digit key: its digit, under NumLock)
  uint8_t shifted;  // the character with Shift
  bool keypadDigit = false;  // its scan code never changes; its character follows NumLock only
};

struct KeyLocks {
  bool shift = false;
  bool capsLock = false;
  bool numLock = false;
};

std::span<const PcKey> pcKeys();

// nullptr where the PC keyboard has no such key (and for lone modifiers).
const PcKey* pcKeyByUsage(uint16_t usage);
const PcKey* pcKeyByCode(std::string_view code);
const PcKey* pcKeyByScriptName(std::string_view name);

// What the keyboard gives for the key under Shift, CapsLock and NumLock.
pc::Keystroke keystrokeOf(const PcKey& key, KeyLocks locks);

}  // namespace host
