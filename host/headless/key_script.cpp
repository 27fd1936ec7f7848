#include "host/headless/key_script.h"

#include <charconv>
#include <cstdint>
#include <sstream>

#include "host/common/pc_keys.h"

namespace host {

std::optional<std::vector<KeyItem>> parseKeyScript(const std::string& text, std::string& error) {
  std::vector<KeyItem> items;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    if (word.rfind("wait:", 0) == 0) {
      int64_t n = -1;
      auto digits = std::string_view(word).substr(5);
      // Digits only (from_chars would take a sign, and "wait:-0" is no count of frames); then
      // from_chars reads them all unless the count is too large.
      bool allDigits = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
      if (!allDigits || std::from_chars(digits.data(), digits.data() + digits.size(), n).ec != std::errc()) {
        error = "bad wait item '" + word + "' (wait:N with N frames)";
        return std::nullopt;
      }
      items.push_back({KeyItem::WAIT_FRAMES, {}, n});
      continue;
    }
    bool atOnce = word[0] == '~';
    // A named key is typed as pressed alone: no Shift, no lock.
    const PcKey* key = pcKeyByScriptName(atOnce ? std::string_view(word).substr(1) : std::string_view(word));
    if (key == nullptr) {
      error = "unknown key '" + word + "'";
      return std::nullopt;
    }
    items.push_back({atOnce ? KeyItem::TYPE_AT_ONCE : KeyItem::TYPE_WHEN_WAITING, keystrokeOf(*key, {}), 0});
  }
  return items;
}

void KeyScript::advance(int64_t frame, pc::Machine& machine) {
  while (next_ < items_.size()) {
    const KeyItem& item = items_[next_];
    if (item.kind == KeyItem::WAIT_FRAMES) {
      // A wait that would end past the last frame number there is lasts for ever, and
      // --max-frames ends the run.
      if (waitEnds_ < 0) waitEnds_ = item.frames > INT64_MAX - frame ? INT64_MAX : frame + item.frames;
      if (frame < waitEnds_) return;
      waitEnds_ = -1;
      ++next_;
    } else if (item.kind == KeyItem::TYPE_AT_ONCE) {
      machine.pressKey(item.key);
      ++next_;
    } else {
      return;
    }
  }
}

KeyScript::Wait KeyScript::keyWait(int64_t frame, pc::Machine& machine) {
  advance(frame, machine);
  idlePolls_.restart();
  if (next_ >= items_.size()) return machine.keyboard.pending() ? Wait::TYPED : Wait::USED_UP;
  if (machine.keyboard.pending()) return Wait::TYPED;  // a ~ item just arrived
  if (items_[next_].kind == KeyItem::WAIT_FRAMES) return Wait::LET_TIME_PASS;
  machine.pressKey(items_[next_].key);
  ++next_;
  advance(frame, machine);
  return Wait::TYPED;
}

KeyScript::Wait KeyScript::keyboardChecked(int64_t frame, bool empty, pc::Machine& machine) {
  idlePolls_.keyboardChecked(frame, empty);
  if (!idlePolls_.idle()) return Wait::NOTHING;
  return keyWait(frame, machine);
}

}  // namespace host
