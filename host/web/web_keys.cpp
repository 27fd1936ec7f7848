#include "host/web/web_keys.h"

#include <cctype>
#include <cstdint>

namespace web {

namespace {

struct Mapping {
  std::string_view code;
  uint8_t scan;
  uint8_t plain;    // character without shift
  uint8_t shifted;  // character with shift
};

constexpr Mapping MAIN_BLOCK[] = {
    {"Escape", 0x01, 0x1B, 0x1B},     {"Digit1", 0x02, '1', '!'},        {"Digit2", 0x03, '2', '@'},
    {"Digit3", 0x04, '3', '#'},       {"Digit4", 0x05, '4', '$'},        {"Digit5", 0x06, '5', '%'},
    {"Digit6", 0x07, '6', '^'},       {"Digit7", 0x08, '7', '&'},        {"Digit8", 0x09, '8', '*'},
    {"Digit9", 0x0A, '9', '('},       {"Digit0", 0x0B, '0', ')'},        {"Minus", 0x0C, '-', '_'},
    {"Equal", 0x0D, '=', '+'},        {"Backspace", 0x0E, 0x08, 0x08},   {"Tab", 0x0F, 0x09, 0x00},
    {"KeyQ", 0x10, 'q', 'Q'},         {"KeyW", 0x11, 'w', 'W'},          {"KeyE", 0x12, 'e', 'E'},
    {"KeyR", 0x13, 'r', 'R'},         {"KeyT", 0x14, 't', 'T'},          {"KeyY", 0x15, 'y', 'Y'},
    {"KeyU", 0x16, 'u', 'U'},         {"KeyI", 0x17, 'i', 'I'},          {"KeyO", 0x18, 'o', 'O'},
    {"KeyP", 0x19, 'p', 'P'},         {"BracketLeft", 0x1A, '[', '{'},   {"BracketRight", 0x1B, ']', '}'},
    {"Enter", 0x1C, 0x0D, 0x0D},      {"KeyA", 0x1E, 'a', 'A'},          {"KeyS", 0x1F, 's', 'S'},
    {"KeyD", 0x20, 'd', 'D'},         {"KeyF", 0x21, 'f', 'F'},          {"KeyG", 0x22, 'g', 'G'},
    {"KeyH", 0x23, 'h', 'H'},         {"KeyJ", 0x24, 'j', 'J'},          {"KeyK", 0x25, 'k', 'K'},
    {"KeyL", 0x26, 'l', 'L'},         {"Semicolon", 0x27, ';', ':'},     {"Quote", 0x28, '\'', '"'},
    {"Backquote", 0x29, '`', '~'},    {"Backslash", 0x2B, '\\', '|'},    {"KeyZ", 0x2C, 'z', 'Z'},
    {"KeyX", 0x2D, 'x', 'X'},         {"KeyC", 0x2E, 'c', 'C'},          {"KeyV", 0x2F, 'v', 'V'},
    {"KeyB", 0x30, 'b', 'B'},         {"KeyN", 0x31, 'n', 'N'},          {"KeyM", 0x32, 'm', 'M'},
    {"Comma", 0x33, ',', '<'},        {"Period", 0x34, '.', '>'},        {"Slash", 0x35, '/', '?'},
    {"Space", 0x39, ' ', ' '},        {"F1", 0x3B, 0, 0},                {"F2", 0x3C, 0, 0},
    {"F3", 0x3D, 0, 0},               {"F4", 0x3E, 0, 0},                {"F5", 0x3F, 0, 0},
    {"F6", 0x40, 0, 0},               {"F7", 0x41, 0, 0},                {"F8", 0x42, 0, 0},
    {"F9", 0x43, 0, 0},               {"F10", 0x44, 0, 0},               {"F11", 0x85, 0, 0},
    {"F12", 0x86, 0, 0},
    // The grey cursor block gives the same scan codes as the keypad with NumLock off.
    {"Home", 0x47, 0, 0},             {"ArrowUp", 0x48, 0, 0},           {"PageUp", 0x49, 0, 0},
    {"ArrowLeft", 0x4B, 0, 0},        {"ArrowRight", 0x4D, 0, 0},        {"End", 0x4F, 0, 0},
    {"ArrowDown", 0x50, 0, 0},        {"PageDown", 0x51, 0, 0},          {"Insert", 0x52, 0, 0},
    {"Delete", 0x53, 0, 0},
    {"NumpadEnter", 0x1C, 0x0D, 0x0D}, {"NumpadDivide", 0x35, '/', '/'}, {"NumpadMultiply", 0x37, '*', '*'},
    {"NumpadSubtract", 0x4A, '-', '-'}, {"NumpadAdd", 0x4E, '+', '+'},
};

// The keypad's digit keys: the cursor block's scan codes whatever NumLock says; only the
// character follows NumLock.
struct Keypad {
  std::string_view code;
  uint8_t scan;
  uint8_t digit;
};
constexpr Keypad KEYPAD[] = {
    {"Numpad7", 0x47, '7'}, {"Numpad8", 0x48, '8'}, {"Numpad9", 0x49, '9'}, {"Numpad4", 0x4B, '4'},
    {"Numpad5", 0x4C, '5'}, {"Numpad6", 0x4D, '6'}, {"Numpad1", 0x4F, '1'}, {"Numpad2", 0x50, '2'},
    {"Numpad3", 0x51, '3'}, {"Numpad0", 0x52, '0'}, {"NumpadDecimal", 0x53, '.'},
};

}  // namespace

std::optional<pc::Keystroke> keystrokeForCode(std::string_view code, KeyModifiers modifiers) {
  for (const auto& k : KEYPAD)
    if (k.code == code) return pc::Keystroke{k.scan, modifiers.numLock ? k.digit : uint8_t{0}};
  for (const auto& m : MAIN_BLOCK) {
    if (m.code != code) continue;
    uint8_t c = modifiers.shift ? m.shifted : m.plain;
    if (modifiers.capsLock && std::isalpha(c))
      c = static_cast<uint8_t>(modifiers.shift ? std::tolower(c) : std::toupper(c));
    return pc::Keystroke{m.scan, c};
  }
  return std::nullopt;
}

}  // namespace web
