// The headless host's script of keys: key names typed when the magazine waits for a key,
// `~Name` typed at once, and `wait:N` to let N frames pass.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/common/idle_polls.h"
#include "platform/machine.h"

namespace host {

struct KeyItem {
  enum Kind { TYPE_WHEN_WAITING, TYPE_AT_ONCE, WAIT_FRAMES } kind;
  pc::Keystroke key{};
  int64_t frames = 0;
};

// nullopt, with `error` set, for an item that is neither a key name nor wait:N.
std::optional<std::vector<KeyItem>> parseKeyScript(const std::string& text, std::string& error);

// Plays a script against the keyboard as the magazine runs. `press` types one key.
class KeyScript {
 public:
  explicit KeyScript(std::vector<KeyItem> items) : items_(std::move(items)) {}

  // Types what is due at `frame`: passed waits and the ~ items behind them.
  void advance(int64_t frame, pc::Machine& machine);
  // The magazine blocks on an empty keyboard at `frame`. Returns false when the script
  // is used up (the run stops there); otherwise a key was typed or time must pass.
  enum class Wait { NOTHING, TYPED, LET_TIME_PASS, USED_UP };
  Wait keyWait(int64_t frame, pc::Machine& machine);
  // A keyboard check at `frame` that found the buffer `empty`: once the checks say the
  // magazine idles (host::IdlePolls), it counts as waiting for a key.
  Wait keyboardChecked(int64_t frame, bool empty, pc::Machine& machine);

  bool usedUp() const { return next_ >= items_.size(); }

 private:
  std::vector<KeyItem> items_;
  size_t next_ = 0;
  int64_t waitEnds_ = -1;
  IdlePolls idlePolls_;
};

}  // namespace host
