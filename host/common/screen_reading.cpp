#include "host/common/screen_reading.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <utility>

namespace host {

namespace {

constexpr size_t CELLS = static_cast<size_t>(SCREEN_ROWS) * SCREEN_COLUMNS;

// Letters and digits in code page 437: ASCII's, and the accented Latin letters from 80h.
bool isLetter(uint8_t code) {
  return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
         (code >= 0x80 && code <= 0x9A) || (code >= 0xA0 && code <= 0xA5);
}

bool isBlank(uint8_t code) { return code == ' ' || code == 0x00 || code == 0xFF; }

}  // namespace

std::string movedHighlight(std::span<const TextCell> before, std::span<const TextCell> after) {
  if (before.size() != CELLS || after.size() != CELLS) return {};
  // How many letter cells went from one attribute to another, and how many letters each
  // attribute colours on the new screen.
  std::map<std::pair<uint8_t, uint8_t>, int> moves;
  std::array<int, 256> letters{};
  for (size_t i = 0; i < CELLS; ++i) {
    const TextCell& now = after[i];
    if (!isLetter(now.code)) continue;
    ++letters[now.attribute];
    if (before[i].code == now.code && before[i].attribute != now.attribute) ++moves[{before[i].attribute, now.attribute}];
  }
  // The swap that most cells took part in, both ways: the bar leaving and the bar arriving.
  int best = 0;
  std::pair<uint8_t, uint8_t> swap{};
  for (const auto& [move, count] : moves) {
    auto back = moves.find({move.second, move.first});
    if (back == moves.end() || move.first > move.second) continue;
    if (count + back->second > best) {
      best = count + back->second;
      swap = move;
    }
  }
  if (best == 0) return {};
  // Which of the two is the bar: the other entries beside the moved ones (on their rows, a
  // menu; in their columns, a list) stayed plain. Where there are none (a list of two), the
  // rarer on the whole screen.
  std::array<bool, SCREEN_ROWS> movedRow{};
  std::array<bool, SCREEN_COLUMNS> movedColumn{};
  auto moved = [&](size_t i) {
    return isLetter(after[i].code) && before[i].code == after[i].code && before[i].attribute != after[i].attribute &&
           (after[i].attribute == swap.first || after[i].attribute == swap.second);
  };
  for (size_t i = 0; i < CELLS; ++i) {
    if (moved(i)) movedRow[i / SCREEN_COLUMNS] = movedColumn[i % SCREEN_COLUMNS] = true;
  }
  std::array<int, 256> beside{};
  for (size_t i = 0; i < CELLS; ++i) {
    if (isLetter(after[i].code) && !moved(i) && (movedRow[i / SCREEN_COLUMNS] || movedColumn[i % SCREEN_COLUMNS])) {
      ++beside[after[i].attribute];
    }
  }
  auto rarer = [](const std::array<int, 256>& count, uint8_t a, uint8_t b) { return count[a] < count[b] ? a : b; };
  uint8_t bar = beside[swap.first] != beside[swap.second] ? rarer(beside, swap.first, swap.second)
                                                          : rarer(letters, swap.first, swap.second);
  uint8_t plain = bar == swap.first ? swap.second : swap.first;

  std::string text;
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    const TextCell* row = after.data() + static_cast<size_t>(r) * SCREEN_COLUMNS;
    const TextCell* was = before.data() + static_cast<size_t>(r) * SCREEN_COLUMNS;
    int first = -1, last = -1;
    for (int c = 0; c < SCREEN_COLUMNS; ++c) {
      if (isLetter(row[c].code) && row[c].attribute == bar && was[c].code == row[c].code && was[c].attribute == plain) {
        if (first < 0) first = c;
        last = c;
      }
    }
    if (first < 0) continue;
    while (first > 0 && row[first - 1].attribute == bar) --first;
    while (last + 1 < SCREEN_COLUMNS && row[last + 1].attribute == bar) ++last;
    while (first <= last && isBlank(row[first].code)) ++first;
    while (last >= first && isBlank(row[last].code)) --last;
    if (!text.empty()) text += '\n';
    for (int c = first; c <= last; ++c) text += cp437ToUtf8(row[c].code);
  }
  return text;
}

void ScreenReader::see(const pc::VgaState& vga) {
  std::vector<TextCell> cells = screenCells(vga);
  if (cells.empty()) {
    // A picture: what was highlighted before it names it.
    base_.clear();
    moved_.clear();
    return;
  }
  bool sameText = base_.size() == cells.size() &&
                  std::equal(base_.begin(), base_.end(), cells.begin(),
                             [](const TextCell& a, const TextCell& b) { return a.code == b.code; });
  if (!sameText) {
    base_ = std::move(cells);
    moved_.clear();
    title_.clear();
    return;
  }
  std::string highlight = movedHighlight(base_, cells);
  if (highlight.empty()) return;
  moved_ = title_ = std::move(highlight);
  base_ = std::move(cells);
}

ScreenReader::Reading ScreenReader::read(const pc::VgaState& vga) {
  Reading reading{readableText(vga), std::move(moved_), title_};
  moved_.clear();
  return reading;
}

}  // namespace host
