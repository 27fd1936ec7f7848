// Feeds any text to zephy-headless's --keys parser and plays what it accepts against a
// machine whose "magazine" is a loop here: it waits for keys, or polls the keyboard frame by
// frame, in phases picked from the input. The parser must accept exactly the items the
// README names (a key name, ~ and a key name, wait:N) and refuse the text otherwise; the
// player must type every key of the script, in order, none before the waits in front of it
// have passed, and say the script is used up only when it is.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/key_script.h"
#include "tests/support/fuzz_check.h"
#include "tests/support/test_host.h"

namespace {

using pc::testing::fuzzCheck;

// The key names of the README, written out again rather than taken from the host.
bool isKeyName(std::string_view n) {
  static const char* const NAMED[] = {"Esc",  "Enter", "F1",   "F2",   "F3",    "F4",  "F5",   "F6",
                                      "F7",   "F8",    "F9",   "F10",  "Home",  "Up",  "PgUp", "Left",
                                      "Right", "End",  "Down", "PgDn", "Space", "Tab"};
  for (const char* k : NAMED)
    if (n == k) return true;
  return n.size() == 1 && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= '0' && n[0] <= '9'));
}

// wait:N with N a whole number of frames (decimal digits, fitting a 64-bit count).
bool isWait(std::string_view w, int64_t& frames) {
  if (w.substr(0, 5) != "wait:" || w.size() == 5) return false;
  frames = 0;
  for (char c : w.substr(5)) {
    if (c < '0' || c > '9') return false;
    if (frames > (INT64_MAX - (c - '0')) / 10) return false;
    frames = frames * 10 + (c - '0');
  }
  return true;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

struct Expected {
  std::vector<host::KeyItem::Kind> kinds;
  std::vector<int64_t> frames;  // of each wait
};

// The items as the README reads the text, or false for a bad one.
bool expectedItems(std::string_view text, Expected& out) {
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && isSpace(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !isSpace(text[end])) ++end;
    if (end == at) break;
    std::string_view word = text.substr(at, end - at);
    at = end;
    int64_t frames = 0;
    if (isWait(word, frames)) {
      out.kinds.push_back(host::KeyItem::WAIT_FRAMES);
      out.frames.push_back(frames);
    } else if (word[0] == '~' && isKeyName(word.substr(1))) {
      out.kinds.push_back(host::KeyItem::TYPE_AT_ONCE);
      out.frames.push_back(0);
    } else if (isKeyName(word)) {
      out.kinds.push_back(host::KeyItem::TYPE_WHEN_WAITING);
      out.frames.push_back(0);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto items = host::parseKeyScript(text, error);
  Expected expected;
  const bool good = expectedItems(text, expected);
  fuzzCheck(items.has_value() == good);
  if (!items) {
    fuzzCheck(!error.empty());
    return 0;
  }
  fuzzCheck(items->size() == expected.kinds.size());
  for (size_t i = 0; i < items->size(); ++i) {
    fuzzCheck((*items)[i].kind == expected.kinds[i]);
    if (expected.kinds[i] == host::KeyItem::WAIT_FRAMES) fuzzCheck((*items)[i].frames == expected.frames[i]);
  }

  // Each key's earliest frame: the sum of the waits before it, where it cannot be passed.
  std::vector<pc::Keystroke> keys;
  std::vector<int64_t> earliest;
  int64_t waited = 0;
  for (const host::KeyItem& item : *items) {
    if (item.kind == host::KeyItem::WAIT_FRAMES) {
      waited = item.frames > INT64_MAX - waited ? INT64_MAX : waited + item.frames;
      continue;
    }
    keys.push_back(item.key);
    earliest.push_back(waited);
  }

  pc::testing::TestPc pc;
  host::KeyScript script(std::move(*items));
  std::vector<pc::Keystroke> typed;
  std::vector<int64_t> typedAt;
  int64_t frame = 0;
  // A full buffer means a key may have been lost (the PC beeps and drops it): ~ items
  // typed one after another with no read between can do that.
  bool filled = false;
  auto readAll = [&] {
    if (pc.m->keyboard.pending() == pc::Keyboard::CAPACITY) filled = true;
    while (auto k = pc.m->keyboard.take()) {
      typed.push_back(*k);
      typedAt.push_back(frame);
    }
  };
  auto nextFrame = [&] {
    ++frame;
    script.advance(frame, *pc.m);
  };

  // A small generator seeded by the text picks how the "magazine" waits, phase by phase.
  uint32_t state = 2166136261u;
  for (size_t i = 0; i < size; ++i) state = (state ^ data[i]) * 16777619u;
  auto pick = [&] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };

  constexpr int64_t FRAME_LIMIT = 20000;
  bool usedUp = false;
  while (!usedUp && frame < FRAME_LIMIT) {
    const bool polling = pick() % 3 == 0;
    const int steps = 1 + static_cast<int>(pick() % 100);
    for (int s = 0; s < steps && !usedUp && frame < FRAME_LIMIT; ++s) {
      host::KeyScript::Wait w;
      if (polling) {
        const bool empty = pc.m->keyboard.pending() == 0;
        w = script.keyboardChecked(frame, empty, *pc.m);
      } else {
        w = script.keyWait(frame, *pc.m);
        fuzzCheck(w != host::KeyScript::Wait::NOTHING);
      }
      if (w == host::KeyScript::Wait::USED_UP) {
        fuzzCheck(script.usedUp() && pc.m->keyboard.pending() == 0);
        usedUp = true;
      }
      readAll();
      if (w == host::KeyScript::Wait::LET_TIME_PASS || (polling && w == host::KeyScript::Wait::NOTHING)) nextFrame();
      readAll();
    }
  }

  // Keys in the script's order, unless the buffer filled up and some were lost.
  fuzzCheck(typed.size() <= keys.size());
  if (!filled) {
    for (size_t i = 0; i < typed.size(); ++i) {
      fuzzCheck(typed[i].word() == keys[i].word());
      fuzzCheck(typedAt[i] >= earliest[i]);
    }
    if (usedUp) fuzzCheck(typed.size() == keys.size());
    // A script whose waits fit in the frames run, with 64 frames of polling for each item
    // besides, must have been used up.
    const auto itemCount = static_cast<int64_t>(expected.kinds.size());
    if (waited < FRAME_LIMIT - 66 * (itemCount + 1)) fuzzCheck(usedUp);
  }
  return 0;
}
