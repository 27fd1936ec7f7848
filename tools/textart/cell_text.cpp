/*
 * Parses cell text in one forward pass over its lines. readCellText hands the bytes to a
 * CellTextReader, whose read() takes the header, the text layer, the `attributes` line and the
 * attribute layer in that order, with next_ as the shared cursor. The header has to come first,
 * because the layers depend on its width, height and key table. The first fault throws a
 * SourceError, so a caller never gets a half-filled image.
 */
#include "tools/textart/cell_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/textart/cp437.h"

namespace textart {

namespace {

// The text is a view into the caller's bytes, which must outlive it; number counts from 1, for
// messages.
struct Line {
  std::string_view text;
  int number;
};

// Blank lines are kept, since they may be rows of art and line numbers depend on them. A newline
// at the very end adds no line: "a\n\nb\n" gives three.
std::vector<Line> splitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 1;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Drops the CR of a CRLF ending, which would otherwise count as one more cell in a row.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({line, number++});
    start = end + 1;
  }
  return lines;
}

bool blankOrComment(std::string_view line) {
  size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

// The line's words, split at spaces and tabs.
std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) break;
    size_t end = line.find_first_of(" \t", at);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The whole word must be a number that fits an int: "12x" stops early and is refused, as is an
// overflow. A minus sign is accepted, so callers check the range themselves.
std::optional<int> number(std::string_view word) {
  int value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Exactly two hex digits, so "1F" gives 31. "0x" has the right length but parsing stops at the x,
// which the end test catches.
std::optional<uint8_t> hexByte(std::string_view word) {
  if (word.size() != 2) return std::nullopt;
  unsigned value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + 2, value, 16);
  if (error != std::errc() || end != word.data() + 2) return std::nullopt;
  return static_cast<uint8_t>(value);
}

// Serves for one read(): the cursor, the sizes and the keys are not reset afterwards.
class CellTextReader {
 public:
  CellTextReader(std::string_view text, const std::string& name, const ArtLimits& limits)
      : lines_(splitLines(text)), name_(name), limits_(limits) {}

  CellImage read() {
    header();
    CellImage image;
    image.width = width_;
    image.height = height_;
    // header() has held both sizes to the limits by now, which bounds this allocation. The text
    // layer then fills the even bytes and the attribute layer the odd ones.
    image.cells.assign(static_cast<size_t>(width_) * height_ * 2, 0);
    // An index into lines_, kept so that a later complaint about the row count can say where the
    // layer began.
    size_t textStart = next_;
    for (int row = 0; row < height_; ++row) textRow(row, take("the text", row), image);
    expectWord("attributes", "after the " + std::to_string(height_) + " rows of text (from line " +
                                 std::to_string(lineNumberAt(textStart)) + ")");
    size_t attributeStart = next_;
    for (int row = 0; row < height_; ++row) attributeRow(row, take("the attributes", row), image);
    for (; next_ < lines_.size(); ++next_)
      if (!blankOrComment(lines_[next_].text))
        refuse(lines_[next_].number, "more after the " + std::to_string(height_) + " rows of attributes (from line " +
                                         std::to_string(lineNumberAt(attributeStart)) +
                                         "): only comments may follow them");
    return image;
  }

 private:
  [[noreturn]] void refuse(int line, const std::string& message) { throw SourceError(name_, line, message); }

  int lineNumberAt(size_t index) const {
    return index < lines_.size() ? lines_[index].number : (lines_.empty() ? 1 : lines_.back().number + 1);
  }

  // The words before `text`: the size and the colour keys.
  void header() {
    for (; next_ < lines_.size(); ++next_) {
      const Line& line = lines_[next_];
      if (blankOrComment(line.text)) continue;
      // A line that is not blank has at least one word, so words[0] exists.
      auto words = wordsOf(line.text);
      std::string_view word = words[0];
      if (word == "text") {
        if (words.size() > 1) refuse(line.number, "`text` stands alone on its line");
        if (width_ == 0) refuse(line.number, "the layers begin before the width is given (`width N`)");
        if (height_ == 0) refuse(line.number, "the layers begin before the height is given (`height N`)");
        if (keyCount_ == 0) refuse(line.number, "the layers begin before any colour is named (`colour KEY HEX`)");
        ++next_;
        return;
      }
      if (word == "width" || word == "height") {
        // Zero stands for "not given yet". As values below 1 are refused, a stored size can't be
        // mistaken for it, and the test for a second `width` or `height` holds.
        int& value = word == "width" ? width_ : height_;
        int most = word == "width" ? limits_.columns : limits_.rows;
        std::optional<int> n = words.size() == 2 ? number(words[1]) : std::nullopt;
        if (!n) refuse(line.number, "`" + std::string(word) + "` takes one whole number");
        if (value != 0) refuse(line.number, "the " + std::string(word) + " is given twice");
        if (*n < 1) refuse(line.number, "the " + std::string(word) + " must be at least 1");
        if (*n > most)
          refuse(line.number, word == "width" ? "the width is " + std::to_string(*n) + "; " + limits_.columnsWhy
                                              : "the height is " + std::to_string(*n) + "; " + limits_.rowsWhy);
        value = *n;
      } else if (word == "colour" || word == "color") {
        colour(line, words);
      } else {
        refuse(line.number, "`" + std::string(word) + "` is none of width, height, colour and text");
      }
    }
    refuse(lineNumberAt(next_), "the file ends before its `text` layer");
  }

  // colour KEY HEX [note...]
  void colour(const Line& line, const std::vector<std::string_view>& words) {
    if (words.size() < 3)
      refuse(line.number, "a colour is `colour KEY HEX`: one key character, then the attribute as two hex digits");
    std::string_view key = words[1];
    // Keeping keys to one visible ASCII byte is what lets an attribute row be read with one byte a
    // column.
    if (key.size() != 1 || static_cast<uint8_t>(key[0]) < 0x21 || static_cast<uint8_t>(key[0]) > 0x7E)
      refuse(line.number, "a colour's key is one printable ASCII character other than a space, not \"" +
                              std::string(key) + "\"");
    auto attribute = hexByte(words[2]);
    if (!attribute)
      refuse(line.number, "the attribute of key '" + std::string(key) + "' is \"" + std::string(words[2]) +
                              "\", not two hex digits (background, then foreground)");
    // A reference into the table, so the assignment below stores the attribute for the layer to
    // look up.
    auto& slot = keys_[static_cast<uint8_t>(key[0])];
    if (slot) refuse(line.number, "key '" + std::string(key) + "' is named twice");
    slot = *attribute;
    ++keyCount_;
  }

  // Blank lines and comments may stand between the layers, but not between `attributes` and its
  // first row, because take() skips nothing.
  void expectWord(const std::string& word, const std::string& where) {
    while (next_ < lines_.size() && blankOrComment(lines_[next_].text)) ++next_;
    if (next_ >= lines_.size()) refuse(lineNumberAt(next_), "the file ends where `" + word + "` should stand, " + where);
    const Line& line = lines_[next_];
    auto words = wordsOf(line.text);
    // With a row of text too few, the `attributes` line itself may have been taken as the last
    // row; the fault then shows here, at the first row of keys.
    if (words.size() != 1 || words[0] != word)
      refuse(line.number, "`" + word + "` must stand here, " + where + ": is a row too many or too few?");
    ++next_;
  }

  // Takes the next line as it stands, with no skipping: inside a layer an empty line is a row, and
  // a line starting with # is art, not a comment.
  const Line& take(const std::string& layer, int row) {
    if (next_ >= lines_.size())
      refuse(lineNumberAt(next_), "the file ends after " + std::to_string(row) + " of the " +
                                      std::to_string(height_) + " rows of " + layer);
    return lines_[next_++];
  }

  // Converts the row to code page 437 before measuring it, because the width counts characters,
  // not bytes: a box-drawing glyph is three bytes of UTF-8 but one column.
  void textRow(int row, const Line& line, CellImage& image) {
    std::vector<uint8_t> codes;
    size_t pos = 0;
    while (pos < line.text.size()) {
      size_t at = pos;
      auto c = nextUtf8(line.text, pos);
      if (!c) refuse(line.number, "not valid UTF-8 at byte " + std::to_string(at + 1) + " of the line");
      // codes holds the characters already converted, so its size plus one is the column of the
      // current one.
      auto column = [&] { return "column " + std::to_string(codes.size() + 1); };
      if (*c == U'\t') refuse(line.number, column() + " holds a tab: use spaces, so that the columns stay where they are");
      auto code = toCp437(*c);
      if (!code) refuse(line.number, column() + " holds " + describeCharacter(*c) + ", which code page 437 cannot show");
      codes.push_back(*code);
    }
    // Must come before the resize, which would otherwise cut a long row without a word. Trailing
    // spaces count: 13 characters at width 12 are refused even if the last is a space.
    if (codes.size() > static_cast<size_t>(width_))
      refuse(line.number, "the row of text is " + std::to_string(codes.size()) + " characters wide; the width is " +
                              std::to_string(width_));
    // Editors drop the spaces at the end of a line: a short row ends in spaces.
    codes.resize(width_, ' ');
    for (int column = 0; column < width_; ++column)
      image.cells[(static_cast<size_t>(row) * width_ + column) * 2] = codes[column];
  }

  // Unlike a text row, a short row of keys is not filled up, as a space can't be a key. At width
  // 12, a row of 10 keys is reported at column 11 and one of 14 at column 13.
  void attributeRow(int row, const Line& line, CellImage& image) {
    if (line.text.size() != static_cast<size_t>(width_)) {
      // Name the first cell without a key, or the first one beyond the width.
      size_t bad = std::min(line.text.size(), static_cast<size_t>(width_));
      refuse(line.number, "the row of attributes has " + std::to_string(line.text.size()) + " keys, not " +
                              std::to_string(width_) + " (column " + std::to_string(bad + 1) + ")");
    }
    for (int column = 0; column < width_; ++column) {
      // Unsigned, so that a byte of 80h or more indexes the upper half of the table, where no key
      // is ever set, instead of going negative.
      uint8_t key = static_cast<uint8_t>(line.text[column]);
      const auto& attribute = keys_[key];
      if (!attribute) {
        std::string shown = key >= 0x21 && key <= 0x7E ? "'" + std::string(1, static_cast<char>(key)) + "'"
                            : key == ' '              ? "a space"
                                                      : "byte " + std::to_string(key);
        refuse(line.number, "column " + std::to_string(column + 1) + " holds " + shown + ", which is no colour's key");
      }
      image.cells[(static_cast<size_t>(row) * width_ + column) * 2 + 1] = *attribute;
    }
  }

  std::vector<Line> lines_;
  // Both references belong to the caller and must outlive the reader.
  const std::string& name_;
  const ArtLimits& limits_;
  size_t next_ = 0;
  int width_ = 0, height_ = 0;
  // Optional slots tell a key with attribute 00 from one that was never named.
  std::array<std::optional<uint8_t>, 256> keys_{};
  int keyCount_ = 0;
};

}  // namespace

// The reader works on views of `bytes`, but the image it returns owns its cells and does not
// depend on them.
CellImage readCellText(std::span<const uint8_t> bytes, const std::string& name, const ArtLimits& limits) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Left in place, the mark would stick to the first line, and header() would refuse even a
  // comment there.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
  return CellTextReader(text, name, limits).read();
}

}  // namespace textart
