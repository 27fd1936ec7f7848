#include "tools/pack/plain_text.h"

#include <string_view>
#include <vector>

#include "tools/textart/cp437.h"
#include "tools/pack/diagnostics.h"

namespace pack {

namespace {

using textart::describeCharacter;
using textart::nextUtf8;
using textart::toCp437;

constexpr int TAB_STOP = 8;

struct SourceLine {
  std::string_view text;
  int number;
};

std::vector<SourceLine> splitLines(std::string_view text) {
  std::vector<SourceLine> lines;
  int number = 1;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back({text.substr(start, i - start), number++});
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A final line break ends the last line; it does not begin another.
  if (start < text.size()) lines.push_back({text.substr(start), number});
  return lines;
}

// Typography a word processor puts in that code page 437 cannot show, and the plain
// characters it folds to when the manifest asks for plain typography.
struct Fold {
  char32_t from;
  const char* to;
};
constexpr Fold TYPOGRAPHY[] = {
    {U'\u201C', "\""}, {U'\u201D', "\""}, {U'\u201E', "\""}, {U'\u2018', "'"}, {U'\u2019', "'"},
    {U'\u201A', "'"},  {U'\u2014', "-"},  {U'\u2013', "-"},  {U'\u2026', "..."}, {U'\u00A0', " "},
};

const char* folded(char32_t c) {
  for (const Fold& f : TYPOGRAPHY)
    if (f.from == c) return f.to;
  return nullptr;
}

// What a file's lines hold that cannot be packed, gathered so that one run tells them all.
struct Faults {
  const std::string& name;
  Diagnostics* diagnostics;  // nullptr: the first fault is thrown at once
  std::vector<std::pair<int, std::string>> found;

  void add(int line, std::string message) {
    if (diagnostics == nullptr) throw PackError(name, line, message);
    found.emplace_back(line, std::move(message));
  }
  // One fault is refused as ever; many are listed, the first MAX_LISTED of them, and then
  // refused together.
  void refuseIfAny() const {
    constexpr size_t MAX_LISTED = 20;
    if (found.empty()) return;
    if (found.size() == 1) throw PackError(name, found[0].first, found[0].second);
    for (size_t i = 0; i < found.size() && i < MAX_LISTED; ++i)
      diagnostics->errors.push_back(located(name, found[i].first, found[i].second));
    throw PackError(name, 0,
                    std::to_string(found.size()) + " faults in all" +
                        (found.size() > MAX_LISTED ? ", the first " + std::to_string(MAX_LISTED) + " listed above"
                                                   : ", listed above") +
                        "; nothing of it packed");
  }
};

// One source line in code page 437, tabs expanded, trailing spaces dropped when trimming.
// `folds` counts the typographic characters folded.
std::string encodeTextLine(const SourceLine& line, const PlainTextOptions& options, Faults& faults, int& folds) {
  std::string out;
  size_t pos = 0;
  while (pos < line.text.size()) {
    size_t at = pos;
    auto c = nextUtf8(line.text, pos);
    if (!c) {
      // Where the bytes stop being UTF-8 the rest of the line cannot be read.
      faults.add(line.number, "not valid UTF-8 at byte " + std::to_string(at + 1) + " of the line");
      break;
    }
    if (*c == U'\t') {
      out.append(TAB_STOP - out.size() % TAB_STOP, ' ');
      continue;
    }
    if (const char* plain = options.foldTypography ? folded(*c) : nullptr) {
      out += plain;
      ++folds;
      continue;
    }
    auto code = toCp437(*c);
    if (!code) {
      std::string fix = folded(*c) ? " (typography = \"plain\" in the manifest folds it to " + std::string(folded(*c)) + ")"
                                   : "";
      faults.add(line.number, "column " + std::to_string(out.size() + 1) + " holds " + describeCharacter(*c) +
                                  ", which code page 437 cannot show" + fix);
      code = '?';  // holds its column, so that the next fault's column is right
    }
    out += static_cast<char>(*code);
  }
  while (options.trim && !out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Greedy word wrap: each piece is as long as fits, broken at the last space that lets it
// fit; a word longer than a whole line is cut.
std::vector<std::string> wrapLine(std::string text) {
  std::vector<std::string> pieces;
  while (text.size() > static_cast<size_t>(ARTICLE_COLUMNS)) {
    size_t cut = ARTICLE_COLUMNS;
    while (cut > 0 && text[cut] != ' ') --cut;
    size_t end = cut, next = cut;
    while (end > 0 && text[end - 1] == ' ') --end;
    if (end == 0) end = next = ARTICLE_COLUMNS;  // no space to break at
    pieces.push_back(text.substr(0, end));
    while (next < text.size() && text[next] == ' ') ++next;
    text.erase(0, next);
  }
  pieces.push_back(std::move(text));
  return pieces;
}

}  // namespace

Article convertPlainText(std::span<const uint8_t> bytes, const std::string& name, const PlainTextOptions& options,
                         Diagnostics* diagnostics) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
  auto lines = splitLines(text);
  if (lines.empty()) throw PackError(name, 0, "holds no text");

  Article article;
  article.type = PlainText;
  Faults faults{name, diagnostics, {}};
  int count = 0, folds = 0;
  for (const SourceLine& line : lines) {
    std::string encoded = encodeTextLine(line, options, faults, folds);
    std::vector<std::string> pieces;
    if (encoded.size() > static_cast<size_t>(ARTICLE_COLUMNS)) {
      if (!options.wrap) {
        faults.add(line.number, "the line is " + std::to_string(encoded.size()) +
                                    " columns wide; the reader shows 80 (set wrap = true in the manifest to wrap it)");
        encoded.resize(ARTICLE_COLUMNS);
      }
      pieces = wrapLine(std::move(encoded));
    } else {
      pieces.push_back(std::move(encoded));
    }
    for (const std::string& piece : pieces) {
      if (++count > MAX_PLAIN_LINES) {
        // Past the reader's buffer nothing more is worth reading: refused with what was found.
        faults.add(line.number, "the text reaches line " + std::to_string(count) +
                                    "; a plain text article holds at most " + std::to_string(MAX_PLAIN_LINES) + " lines");
        faults.refuseIfAny();
      }
      size_t at = article.data.size();
      article.data.resize(at + PLAIN_LINE_BYTES, 0);  // zero from the end of the text on
      std::copy(piece.begin(), piece.end(), article.data.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
  faults.refuseIfAny();
  if (folds > 0 && diagnostics)
    diagnostics->warn(name, 0,
                      std::to_string(folds) + (folds == 1 ? " typographic character" : " typographic characters") +
                          " folded to plain ones (typography = \"plain\")");
  article.lines = static_cast<uint16_t>(count);
  return article;
}

Article convertTextLines(std::span<const uint8_t> bytes, const std::string& name) {
  if (bytes.empty()) throw PackError(name, 0, "holds no lines");
  if (bytes.size() % PLAIN_LINE_BYTES != 0)
    throw PackError(name, 0,
                    "holds " + std::to_string(bytes.size()) + " bytes, not whole lines of 80: the last line, from offset " +
                        std::to_string(bytes.size() / PLAIN_LINE_BYTES * PLAIN_LINE_BYTES) + ", is cut short");
  size_t lines = bytes.size() / PLAIN_LINE_BYTES;
  if (lines > static_cast<size_t>(MAX_PLAIN_LINES))
    throw PackError(name, 0,
                    "holds " + std::to_string(lines) + " lines; a plain text article holds at most " +
                        std::to_string(MAX_PLAIN_LINES));
  return {PlainText, static_cast<uint16_t>(lines), std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

}  // namespace pack
