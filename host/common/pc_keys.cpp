/*
 * Holds one table of keys and answers each lookup from it, whether by USB usage, browser code or
 * script name, by handing a different test to the same linear search. The pointers returned lead
 * into that constant table, so they stay valid for the whole run and are not to be freed.
 * keystrokeOf takes such an entry with the state of the locks and picks the character; the scan
 * code passes through unchanged.
 */
#include "host/common/pc_keys.h"

#include <cctype>

namespace host {

namespace {

// Extended keys (the F-keys, the cursor block) give character 0, as int 16h function 0
// returns them. Tab with Shift gives 0 too: the BIOS makes it the extended back-tab.
constexpr PcKey KEYS[] = {
    {4, "KeyA", "A", 0x1E, 'a', 'A'},           {5, "KeyB", "B", 0x30, 'b', 'B'},
    {6, "KeyC", "C", 0x2E, 'c', 'C'},           {7, "KeyD", "D", 0x20, 'd', 'D'},
    {8, "KeyE", "E", 0x12, 'e', 'E'},           {9, "KeyF", "F", 0x21, 'f', 'F'},
    {10, "KeyG", "G", 0x22, 'g', 'G'},          {11, "KeyH", "H", 0x23, 'h', 'H'},
    {12, "KeyI", "I", 0x17, 'i', 'I'},          {13, "KeyJ", "J", 0x24, 'j', 'J'},
    {14, "KeyK", "K", 0x25, 'k', 'K'},          {15, "KeyL", "L", 0x26, 'l', 'L'},
    {16, "KeyM", "M", 0x32, 'm', 'M'},          {17, "KeyN", "N", 0x31, 'n', 'N'},
    {18, "KeyO", "O", 0x18, 'o', 'O'},          {19, "KeyP", "P", 0x19, 'p', 'P'},
    {20, "KeyQ", "Q", 0x10, 'q', 'Q'},          {21, "KeyR", "R", 0x13, 'r', 'R'},
    {22, "KeyS", "S", 0x1F, 's', 'S'},          {23, "KeyT", "T", 0x14, 't', 'T'},
    {24, "KeyU", "U", 0x16, 'u', 'U'},          {25, "KeyV", "V", 0x2F, 'v', 'V'},
    {26, "KeyW", "W", 0x11, 'w', 'W'},          {27, "KeyX", "X", 0x2D, 'x', 'X'},
    {28, "KeyY", "Y", 0x15, 'y', 'Y'},          {29, "KeyZ", "Z", 0x2C, 'z', 'Z'},
    {30, "Digit1", "1", 0x02, '1', '!'},        {31, "Digit2", "2", 0x03, '2', '@'},
    {32, "Digit3", "3", 0x04, '3', '#'},        {33, "Digit4", "4", 0x05, '4', '$'},
    {34, "Digit5", "5", 0x06, '5', '%'},        {35, "Digit6", "6", 0x07, '6', '^'},
    {36, "Digit7", "7", 0x08, '7', '&'},        {37, "Digit8", "8", 0x09, '8', '*'},
    {38, "Digit9", "9", 0x0A, '9', '('},        {39, "Digit0", "0", 0x0B, '0', ')'},
    {40, "Enter", "Enter", 0x1C, 0x0D, 0x0D},   {41, "Escape", "Esc", 0x01, 0x1B, 0x1B},
    {42, "Backspace", "", 0x0E, 0x08, 0x08},    {43, "Tab", "Tab", 0x0F, 0x09, 0x00},
    {44, "Space", "Space", 0x39, ' ', ' '},     {45, "Minus", "", 0x0C, '-', '_'},
    {46, "Equal", "", 0x0D, '=', '+'},          {47, "BracketLeft", "", 0x1A, '[', '{'},
    {48, "BracketRight", "", 0x1B, ']', '}'},   {49, "Backslash", "", 0x2B, '\\', '|'},
    {51, "Semicolon", "", 0x27, ';', ':'},      {52, "Quote", "", 0x28, '\'', '"'},
    {53, "Backquote", "", 0x29, '`', '~'},      {54, "Comma", "", 0x33, ',', '<'},
    {55, "Period", "", 0x34, '.', '>'},         {56, "Slash", "", 0x35, '/', '?'},
    {58, "F1", "F1", 0x3B, 0, 0},               {59, "F2", "F2", 0x3C, 0, 0},
    {60, "F3", "F3", 0x3D, 0, 0},               {61, "F4", "F4", 0x3E, 0, 0},
    {62, "F5", "F5", 0x3F, 0, 0},               {63, "F6", "F6", 0x40, 0, 0},
    {64, "F7", "F7", 0x41, 0, 0},               {65, "F8", "F8", 0x42, 0, 0},
    {66, "F9", "F9", 0x43, 0, 0},               {67, "F10", "F10", 0x44, 0, 0},
    {68, "F11", "", 0x85, 0, 0},                {69, "F12", "", 0x86, 0, 0},
    // The grey cursor block gives the same scan codes as the keypad with NumLock off.
    {73, "Insert", "", 0x52, 0, 0},             {74, "Home", "Home", 0x47, 0, 0},
    {75, "PageUp", "PgUp", 0x49, 0, 0},         {76, "Delete", "", 0x53, 0, 0},
    {77, "End", "End", 0x4F, 0, 0},             {78, "PageDown", "PgDn", 0x51, 0, 0},
    {79, "ArrowRight", "Right", 0x4D, 0, 0},    {80, "ArrowLeft", "Left", 0x4B, 0, 0},
    {81, "ArrowDown", "Down", 0x50, 0, 0},      {82, "ArrowUp", "Up", 0x48, 0, 0},
    {84, "NumpadDivide", "", 0x35, '/', '/'},   {85, "NumpadMultiply", "", 0x37, '*', '*'},
    {86, "NumpadSubtract", "", 0x4A, '-', '-'}, {87, "NumpadAdd", "", 0x4E, '+', '+'},
    {88, "NumpadEnter", "", 0x1C, 0x0D, 0x0D},
    // The keypad's digit keys: the cursor block's scan codes whatever NumLock says.
    {89, "Numpad1", "", 0x4F, '1', 0, true},    {90, "Numpad2", "", 0x50, '2', 0, true},
    {91, "Numpad3", "", 0x51, '3', 0, true},    {92, "Numpad4", "", 0x4B, '4', 0, true},
    {93, "Numpad5", "", 0x4C, '5', 0, true},    {94, "Numpad6", "", 0x4D, '6', 0, true},
    {95, "Numpad7", "", 0x47, '7', 0, true},    {96, "Numpad8", "", 0x48, '8', 0, true},
    {97, "Numpad9", "", 0x49, '9', 0, true},    {98, "Numpad0", "", 0x52, '0', 0, true},
    {99, "NumpadDecimal", "", 0x53, '.', 0, true},
};

// The first match in table order wins. The loop has to take its entries by reference, since the
// address returned must be that of the table's own element and not of a copy that dies with the
// loop.
template <typename Matches>
const PcKey* find(Matches matches) {
  for (const PcKey& k : KEYS)
    if (matches(k)) return &k;
  return nullptr;
}

}  // namespace

std::span<const PcKey> pcKeys() { return KEYS; }

// The usages have gaps, so the table is searched and not indexed: 50 and 57, for example, have no
// entry and give nullptr.
const PcKey* pcKeyByUsage(uint16_t usage) {
  return find([usage](const PcKey& k) { return k.usage == usage; });
}

const PcKey* pcKeyByCode(std::string_view code) {
  return find([code](const PcKey& k) { return k.code == code; });
}

const PcKey* pcKeyByScriptName(std::string_view name) {
  // Keys without a script name hold an empty one, so without this check an empty name would match
  // the first of those, Backspace, as if it had been asked for.
  if (name.empty()) return nullptr;
  return find([name](const PcKey& k) { return k.script == name; });
}

pc::Keystroke keystrokeOf(const PcKey& key, KeyLocks locks) {
  // Returns before Shift and CapsLock are looked at. Numpad7 gives 0x47 with '7' under NumLock and
  // 0x47 with 0 otherwise, the same pair as Home. Writing uint8_t{0} keeps both arms of the choice
  // one type; a plain 0 would make the result an int.
  if (key.keypadDigit) return {key.scan, locks.numLock ? key.plain : uint8_t{0}};
  uint8_t c = locks.shift ? key.shifted : key.plain;
  // CapsLock reverses Shift, but for letters only: KeyA gives 'A' with CapsLock alone and 'a' with
  // both, while Digit1 stays '1' until Shift makes it '!'. Keys whose character is 0 are no
  // letters and keep it.
  if (locks.capsLock && std::isalpha(c)) c = static_cast<uint8_t>(locks.shift ? std::tolower(c) : std::toupper(c));
  return {key.scan, c};
}

}  // namespace host
