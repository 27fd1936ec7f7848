/*
 * Turns a key's name into the scan code and character the BIOS would give for it. The table of
 * named keys is tried first, then a single capital or digit indexes an array of scan codes; any
 * other name gives nullopt.
 */
#include "host/common/key_names.h"

#include <array>
#include <cctype>
#include <string>

namespace host {

namespace {

struct NamedKey {
  const char* name;
  uint8_t scan;
  uint8_t character;
};

// Extended keys (F-keys, cursor block) carry character 0 from int 16h function 0.
constexpr NamedKey NAMED[] = {
    {"Esc", 0x01, 0x1B},  {"Enter", 0x1C, 0x0D}, {"Space", 0x39, 0x20}, {"Tab", 0x0F, 0x09},
    {"F1", 0x3B, 0},      {"F2", 0x3C, 0},       {"F3", 0x3D, 0},       {"F4", 0x3E, 0},
    {"F5", 0x3F, 0},      {"F6", 0x40, 0},       {"F7", 0x41, 0},       {"F8", 0x42, 0},
    {"F9", 0x43, 0},      {"F10", 0x44, 0},      {"Home", 0x47, 0},     {"Up", 0x48, 0},
    {"PgUp", 0x49, 0},    {"Left", 0x4B, 0},     {"Right", 0x4D, 0},    {"End", 0x4F, 0},
    {"Down", 0x50, 0},    {"PgDn", 0x51, 0},
};

// Scan codes of the letters A..Z and of the digits 0..9.
constexpr std::array<uint8_t, 26> LETTERS = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                             0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                             0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Indexed by the digit's value, so 0 comes first though its scan code is the highest: '0' gives
// 0x0B and '1' gives 0x02.
constexpr std::array<uint8_t, 10> DIGITS = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

}  // namespace

std::optional<pc::Keystroke> keyByName(std::string_view name) {
  for (const auto& k : NAMED)
    if (name == k.name) return pc::Keystroke{k.scan, k.character};
  if (name.size() == 1) {
    char c = name[0];
    // The capital only names the key, and the character is the unshifted one: "A" gives 0x1E with
    // 'a', while "a" finds nothing.
    if (c >= 'A' && c <= 'Z') return pc::Keystroke{LETTERS[c - 'A'], static_cast<uint8_t>(std::tolower(c))};
    if (c >= '0' && c <= '9') return pc::Keystroke{DIGITS[c - '0'], static_cast<uint8_t>(c)};
  }
  return std::nullopt;
}

}  // namespace host
