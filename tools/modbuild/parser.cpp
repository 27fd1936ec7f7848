// Reading a song source. The format is line-based so that every refusal can name its line:
// a title, instrument blocks, pattern blocks and order lines, with ';' starting a comment.
// FORMAT.md beside this file describes it for the people who write songs.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "tools/modbuild/song.h"

namespace modbuild {

namespace {

// The index is the semitone within an octave, which parseTrackerNote relies on. Names match
// exactly, so sharps are written with # and lower-case letters are refused.
constexpr const char* NOTE_NAMES[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                        "F#", "G-", "G#", "A-", "A#", "B-"};

// Bounds on every number a source may give, so that no setting can ask for a sample larger
// than the player holds or a filter that cannot be computed.
constexpr double MAX_SECONDS = 8.0;
constexpr double MIN_HZ = 1.0;
constexpr double MAX_HZ = 20'000.0;
// Applies per instrument; instrumentSetting checks it before adding another oscillator.
constexpr size_t MAX_OSCILLATORS = 8;

// Returns a view into its argument, and an empty view when there is nothing but blanks. The early
// return matters because find_last_not_of would find nothing either.
std::string_view trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// The words are views into the source text, not copies. A run of blanks counts as one separator,
// so no empty word comes out.
std::vector<std::string_view> splitWords(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// `s` is lower-cased as it is compared but `suffix` is not, so callers must pass the suffix in
// lower case: "440Hz" matches "hz".
bool endsWithNoCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char a = s[s.size() - suffix.size() + i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != suffix[i]) return false;
  }
  return true;
}

std::optional<double> parseNumber(std::string_view s) {
  if (s.empty()) return std::nullopt;
  // std::from_chars does not accept a leading plus sign, so it is removed first.
  if (s.front() == '+') s.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be used up, so "12x" is refused instead of read as 12. from_chars also
  // reads "inf" and "nan", and the isfinite test keeps those out of the range checks.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Leading zeros are fine, so instrument "07" is 7. A leading plus, trailing characters or a value
// too large for int give no result.
std::optional<int> parseInteger(std::string_view s, int base = 10) {
  if (s.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Bytes from 0x80 up fail whether char is signed or not: as negative values they are below 0x20,
// as positive ones above 0x7F.
bool printableAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Reads one source; each parse* member throws at the line it is on.
class Parser {
 public:
  // The text is held as a view and must stay alive during the parse. The file name is stored first
  // because every error quotes it.
  Parser(std::string_view text, const std::string& file) : text_(text) { song_.file = file; }

  SongSource run() {
    while (nextLine()) {
      std::vector<std::string_view> words = splitWords(line_);
      // words[0] exists because nextLine skips lines that are blank or hold just a comment.
      std::string_view keyword = words[0];
      if (keyword == "title") {
        parseTitle();
      } else if (keyword == "instrument") {
        // The instrument and pattern parsers read on through their closing 'end', so an 'end' that
        // arrives in this loop has nothing to close.
        parseInstrument(words);
      } else if (keyword == "pattern") {
        parsePattern(words);
      } else if (keyword == "order") {
        parseOrder(words);
      } else if (keyword == "end") {
        fail("'end' without an instrument or pattern to close");
      } else {
        fail("unknown line '" + std::string(keyword) +
             "' (expected title, instrument, pattern or order)");
      }
    }
    if (song_.title.empty()) fail(1, "the song has no title line");
    // Moves the result out of the parser, so run() is good for one call.
    return std::move(song_);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  // Counts from 1 once the first line is read, blank and comment lines included, so that it
  // matches an editor's numbering.
  int lineNumber_ = 0;
  std::string_view line_;  // without comment, trimmed, never empty after nextLine()
  SongSource song_;

  [[noreturn]] void fail(const std::string& message) const { fail(lineNumber_, message); }
  [[noreturn]] void fail(int line, const std::string& message) const {
    throw SourceError(song_.file, line, message);
  }

  // Advances to the next line with content; false at the end of the text.
  bool nextLine() {
    while (pos_ < text_.size()) {
      size_t end = text_.find('\n', pos_);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view raw = text_.substr(pos_, end - pos_);
      // After a last line without a newline this is one past the end of the text, which the loop's
      // `<` test handles.
      pos_ = end + 1;
      ++lineNumber_;
      // Lets sources with CRLF line ends read the same as those with LF.
      if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
      // The cut ignores quotes, so a title or instrument name cannot contain ';'. It comes before
      // the character check, so comments may hold any characters.
      size_t comment = raw.find(';');
      if (comment != std::string_view::npos) raw = raw.substr(0, comment);
      raw = trim(raw);
      if (raw.empty()) continue;
      if (!printableAscii(raw)) fail("the line holds a character outside printable ASCII");
      line_ = raw;
      return true;
    }
    return false;
  }

  // The text after the keyword, with surrounding quotes removed.
  std::string restOfLine(std::string_view keyword) const {
    std::string_view rest = trim(line_.substr(line_.find(keyword) + keyword.size()));
    // Quotes go only as a pair, and the size test stops a single quote character from counting as
    // both ends. Blanks inside the quotes are kept.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
      rest = rest.substr(1, rest.size() - 2);
    return std::string(rest);
  }

  void parseTitle() {
    // A non-empty title doubles as the "already seen" flag, which works because an empty title is
    // refused below.
    if (!song_.title.empty()) fail("a second title line");
    std::string title = restOfLine("title");
    if (title.empty()) fail("the title is empty");
    if (title.size() > TITLE_LENGTH)
      fail("the title has " + std::to_string(title.size()) + " characters; a MOD title holds " +
           std::to_string(TITLE_LENGTH));
    song_.title = title;
  }

  // Several order lines add up to one list. Names are not looked up here, since a pattern may be
  // defined further down; numberPatterns does that later and uses the line stored with each entry.
  void parseOrder(const std::vector<std::string_view>& words) {
    if (words.size() < 2) fail("an order line names no pattern");
    for (size_t i = 1; i < words.size(); ++i) {
      if (song_.order.size() == MAX_ORDER)
        fail("the order list is longer than " + std::to_string(MAX_ORDER) + " positions");
      song_.order.push_back({std::string(words[i]), lineNumber_});
    }
  }

  // --- values -----------------------------------------------------------------------------

  double seconds(std::string_view text, double minimum = 0.0) const {
    std::string_view s = text;
    double scale = 0;
    // "ms" must be tried before "s", because "250ms" ends in both. It gives 250 * 0.001 = 0.25
    // seconds, and a number without a unit is refused.
    if (endsWithNoCase(s, "ms")) {
      scale = 0.001;
      s.remove_suffix(2);
    } else if (endsWithNoCase(s, "s")) {
      scale = 1.0;
      s.remove_suffix(1);
    } else {
      fail("'" + std::string(text) + "' needs a unit: ms or s");
    }
    std::optional<double> v = parseNumber(s);
    if (!v) fail("'" + std::string(text) + "' is not a time");
    double result = *v * scale;
    // With the default minimum of 0 this also refuses negative times. The lower bound is shown in
    // milliseconds, so a minimum of 0.002 reads "2ms".
    if (result < minimum || result > MAX_SECONDS)
      fail("a time of " + std::string(text) + " is outside " + trimmed(minimum * 1000) + "ms .. " +
           trimmed(MAX_SECONDS) + "s");
    return result;
  }

  double hertz(std::string_view s) const {
    std::optional<double> v;
    // A first letter from A to G means a note name, otherwise the text is a number with an
    // optional "hz". No plain number begins with those letters, so the two forms cannot be
    // confused.
    if (!s.empty() && ((s[0] >= 'A' && s[0] <= 'G') || (s[0] >= 'a' && s[0] <= 'g'))) {
      v = parseScientificNote(s);
      if (!v) fail("unknown pitch '" + std::string(s) + "' (write e.g. 440, 440hz, A4 or C#3)");
    } else {
      std::string_view digits = s;
      if (endsWithNoCase(digits, "hz")) digits.remove_suffix(2);
      v = parseNumber(digits);
      if (!v) fail("'" + std::string(s) + "' is not a frequency");
    }
    if (*v < MIN_HZ || *v > MAX_HZ)
      fail("a frequency of " + std::string(s) + " is outside " + trimmed(MIN_HZ) + " .. " +
           trimmed(MAX_HZ) + " Hz");
    return *v;
  }

  // A percent sign divides by 100 before the range check, so "70%" and "0.7" are the same value
  // and the bounds refer to the scaled one.
  double number(std::string_view s, double lo, double hi) const {
    std::string_view digits = s;
    double scale = 1.0;
    if (!digits.empty() && digits.back() == '%') {
      digits.remove_suffix(1);
      scale = 0.01;
    }
    std::optional<double> v = parseNumber(digits);
    if (!v) fail("'" + std::string(s) + "' is not a number");
    double result = *v * scale;
    if (result < lo || result > hi)
      fail("'" + std::string(s) + "' is outside " + trimmed(lo) + " .. " + trimmed(hi));
    return result;
  }

  static std::string trimmed(double v) {
    // std::to_string gives six decimals, so 0.0625 arrives as "0.062500". The decimal point stops
    // the zero stripping before it reaches the whole part: 20000 becomes "20000." and then
    // "20000".
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
  }

  int integer(std::string_view s, int lo, int hi) const {
    std::optional<int> v = parseInteger(s);
    if (!v) fail("'" + std::string(s) + "' is not a whole number");
    if (*v < lo || *v > hi)
      fail("'" + std::string(s) + "' is outside " + std::to_string(lo) + " .. " +
           std::to_string(hi));
    return *v;
  }

  // --- instruments ------------------------------------------------------------------------

  void parseInstrument(const std::vector<std::string_view>& words) {
    if (words.size() < 2) fail("an instrument needs a number from 1 to 31");
    Instrument ins;
    ins.line = lineNumber_;
    std::optional<int> number = parseInteger(words[1]);
    if (!number || *number < 1 || *number > SAMPLE_SLOTS)
      fail("bad instrument number '" + std::string(words[1]) + "' (1 .. 31)");
    ins.number = *number;
    // buildModule keys its map by this number, so a second definition would silently replace the
    // first if it got through.
    for (const Instrument& other : song_.instruments)
      if (other.number == ins.number)
        fail("instrument " + std::to_string(ins.number) + " is already defined on line " +
             std::to_string(other.line));
    // The name is taken from the line itself, not from the words, so its inner spacing survives.
    // The keyword contains no digits, so find lands on the number. The name may be empty.
    std::string_view afterNumber = trim(line_.substr(line_.find(words[1]) + words[1].size()));
    if (afterNumber.size() >= 2 && afterNumber.front() == '"' && afterNumber.back() == '"')
      afterNumber = afterNumber.substr(1, afterNumber.size() - 2);
    if (afterNumber.size() > SAMPLE_NAME_LENGTH)
      fail("the instrument name has " + std::to_string(afterNumber.size()) +
           " characters; a sample name holds " + std::to_string(SAMPLE_NAME_LENGTH));
    ins.name = std::string(afterNumber);

    bool closed = false;
    while (nextLine()) {
      std::vector<std::string_view> w = splitWords(line_);
      if (w[0] == "end") {
        if (w.size() != 1) fail("'end' takes nothing after it");
        closed = true;
        break;
      }
      instrumentSetting(ins, w);
    }
    // The text ran out inside the block, so the error names the line that opened it, not the last
    // line read.
    if (!closed) fail(ins.line, "instrument " + std::to_string(ins.number) + " has no 'end'");
    // An instrument without an osc or wave line sounds one default oscillator, so the list is not
    // empty when it is stored.
    if (ins.oscillators.empty()) ins.oscillators.push_back(Oscillator{});
    if (ins.lowpassEndHz && !ins.lowpassHz) fail(ins.line, "a lowpass sweep needs a start");
    song_.instruments.push_back(std::move(ins));
  }

  void expectValues(const std::vector<std::string_view>& w, size_t lo, size_t hi) const {
    // w[0] is the setting's own name and is not counted as a value.
    size_t n = w.size() - 1;
    if (n < lo || n > hi) {
      std::string want =
          lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
      fail("'" + std::string(w[0]) + "' takes " + want + " value" + (hi == 1 ? "" : "s"));
    }
  }

  // Settings may come in any order. Repeated osc or wave lines add oscillators, while a repeated
  // volume or attack replaces the earlier value.
  void instrumentSetting(Instrument& ins, const std::vector<std::string_view>& w) {
    std::string_view key = w[0];
    if (key == "osc" || key == "wave") {
      if (ins.oscillators.size() == MAX_OSCILLATORS)
        fail("an instrument has at most " + std::to_string(MAX_OSCILLATORS) + " oscillators");
      ins.oscillators.push_back(oscillator(w));
    } else if (key == "pitch") {
      expectValues(w, 1, 1);
      ins.pitchHz = hertz(w[1]);
    } else if (key == "length") {
      expectValues(w, 1, 1);
      ins.lengthSeconds = seconds(w[1], 0.002);
    } else if (key == "loop") {
      expectValues(w, 1, 1);
      // "off" clears the optional, which also undoes an earlier loop line in the same block.
      if (w[1] == "off")
        ins.loopSeconds.reset();
      else
        ins.loopSeconds = seconds(w[1], 0.01);
    } else if (key == "attack") {
      expectValues(w, 1, 1);
      ins.attackSeconds = seconds(w[1]);
    } else if (key == "decay") {
      expectValues(w, 1, 1);
      ins.decaySeconds = seconds(w[1]);
    } else if (key == "sustain") {
      expectValues(w, 1, 1);
      ins.sustainLevel = number(w[1], 0.0, 1.0);
    } else if (key == "release") {
      expectValues(w, 1, 1);
      ins.releaseSeconds = seconds(w[1]);
    } else if (key == "volume") {
      expectValues(w, 1, 1);
      // 64 is full volume in a MOD. The limit also lets writeSample store the value in one byte.
      ins.volume = integer(w[1], 0, 64);
    } else if (key == "lowpass") {
      // Either one value or three is accepted, but not two, which the lo..hi range of expectValues
      // could not express.
      if (w.size() != 2 && w.size() != 4) fail("'lowpass' takes a cutoff, or start, end and time");
      ins.lowpassHz = hertz(w[1]);
      if (w.size() == 4) {
        ins.lowpassEndHz = hertz(w[2]);
        ins.lowpassSeconds = seconds(w[3], 0.001);
      }
    } else if (key == "resonance") {
      expectValues(w, 1, 1);
      ins.resonance = number(w[1], 0.0, 0.9);
    } else if (key == "highpass") {
      expectValues(w, 1, 1);
      ins.highpassHz = hertz(w[1]);
    } else if (key == "crush") {
      expectValues(w, 1, 1);
      ins.crushBits = integer(w[1], 1, 8);
    } else if (key == "drive") {
      expectValues(w, 1, 1);
      ins.drive = number(w[1], 1.0, 20.0);
    } else if (key == "detune") {
      expectValues(w, 1, 1);
      ins.detuneCents = number(w[1], 0.0, 100.0);
    } else if (key == "top") {
      expectValues(w, 1, 1);
      // Stored as a note index, so "C-3" becomes 24.
      std::optional<int> note = parseTrackerNote(w[1]);
      if (!note) fail("unknown note '" + std::string(w[1]) + "' (C-1 .. B-3)");
      ins.topNote = *note;
    } else {
      fail("unknown instrument setting '" + std::string(key) + "'");
    }
  }

  Oscillator oscillator(const std::vector<std::string_view>& w) const {
    if (w.size() < 2) fail("'" + std::string(w[0]) + "' needs a waveform");
    Oscillator osc;
    std::string_view wave = w[1];
    if (wave == "sine")
      osc.wave = Wave::Sine;
    else if (wave == "triangle")
      osc.wave = Wave::Triangle;
    else if (wave == "saw")
      osc.wave = Wave::Saw;
    else if (wave == "square")
      osc.wave = Wave::Square;
    else if (wave == "pulse")
      osc.wave = Wave::Pulse;
    else if (wave == "noise")
      osc.wave = Wave::Noise;
    else
      fail("unknown waveform '" + std::string(wave) +
           "' (sine, triangle, saw, square, pulse, noise)");
    // The first two words are the setting's name and the waveform; the rest must be key=value
    // pairs without blanks around the '='.
    for (size_t i = 2; i < w.size(); ++i) {
      size_t eq = w[i].find('=');
      // Refuses a missing '=', an empty key and an empty value.
      if (eq == std::string_view::npos || eq == 0 || eq + 1 == w[i].size())
        fail("'" + std::string(w[i]) + "' should be key=value");
      std::string_view key = w[i].substr(0, eq);
      std::string_view value = w[i].substr(eq + 1);
      // "ratio" and "semi" write the same field, so the later one on the line wins. semi=12 gives
      // 2^(12/12) = 2 and semi=-12 gives 0.5; the limits of 48 semitones either way match ratio's
      // 0.0625 .. 16.
      if (key == "level")
        osc.level = number(value, 0.0, 4.0);
      else if (key == "ratio")
        osc.ratio = number(value, 0.0625, 16.0);
      else if (key == "semi")
        osc.ratio = std::pow(2.0, number(value, -48.0, 48.0) / 12.0);
      else if (key == "pitch")
        osc.pitchHz = hertz(value);
      else if (key == "width")
        osc.width = number(value, 0.05, 0.95);
      else if (key == "to")
        osc.sweepToHz = hertz(value);
      else if (key == "glide")
        osc.glideSeconds = seconds(value, 0.0005);
      else if (key == "decay")
        osc.decaySeconds = seconds(value, 0.001);
      else if (key == "lp")
        osc.lowpassHz = hertz(value);
      else if (key == "hp")
        osc.highpassHz = hertz(value);
      else
        fail("unknown oscillator setting '" + std::string(key) + "'");
    }
    return osc;
  }

  // --- patterns ---------------------------------------------------------------------------

  void parsePattern(const std::vector<std::string_view>& words) {
    // A name must be a single word, because order lines separate pattern names by blanks.
    if (words.size() != 2) fail("a pattern needs one name: pattern NAME");
    Pattern p;
    p.name = std::string(words[1]);
    p.line = lineNumber_;
    for (const Pattern& other : song_.patterns)
      if (other.name == p.name)
        fail("pattern '" + p.name + "' is already defined on line " + std::to_string(other.line));
    bool closed = false;
    while (nextLine()) {
      // The whole line has to be "end"; a line that merely starts with it is read as a row and
      // fails there.
      if (line_ == "end") {
        closed = true;
        break;
      }
      // Checked before the row is read, so 64 rows are accepted and the error falls on the 65th.
      if (p.rows.size() == ROWS_PER_PATTERN)
        fail("pattern '" + p.name + "' has more than " + std::to_string(ROWS_PER_PATTERN) +
             " rows");
      p.rows.push_back(row());
    }
    if (!closed) fail(p.line, "pattern '" + p.name + "' has no 'end'");
    // rowsWithBreak takes the last row without checking that there is one, so an empty pattern has
    // to stop here.
    if (p.rows.empty()) fail(p.line, "pattern '" + p.name + "' has no rows");
    song_.patterns.push_back(std::move(p));
  }

  Row row() const {
    Row r;
    r.line = lineNumber_;
    // Columns are the bars plus one, so a row with two bars fills three channels. The channels
    // left out keep their default, empty cells.
    size_t columns = static_cast<size_t>(std::count(line_.begin(), line_.end(), '|')) + 1;
    if (columns > CHANNELS)
      fail("the row has " + std::to_string(columns) + " channels; a MOD row has " +
           std::to_string(CHANNELS));
    size_t start = 0;
    for (size_t c = 0; c < columns; ++c) {
      size_t bar = line_.find('|', start);
      std::string_view column =
          line_.substr(start, bar == std::string_view::npos ? bar : bar - start);
      r.cells[c] = cell(column, static_cast<int>(c) + 1);
      // In the last column `bar` is npos and this wraps to 0, but the loop ends before `start` is
      // used again.
      start = bar + 1;
    }
    return r;
  }

  // Dots and dashes mean "nothing here" at any length, so "---", ".." and "..." can stand in any
  // of the three fields.
  static bool blankToken(std::string_view t) {
    return !t.empty() &&
           std::all_of(t.begin(), t.end(), [](char c) { return c == '.' || c == '-'; });
  }

  // The fields go by position, so an effect without a note needs placeholders before it, as in
  // "--- .. C20". An empty column gives an empty cell.
  Cell cell(std::string_view column, int channel) const {
    Cell c;
    std::vector<std::string_view> t = splitWords(column);
    std::string where = " in channel " + std::to_string(channel);
    if (t.size() > 3) fail("too many fields" + where + " (note, instrument, effect)");
    if (!t.empty() && !blankToken(t[0])) {
      std::optional<int> note = parseTrackerNote(t[0]);
      if (!note) {
        std::string n(t[0]);
        // A note that is well formed but too high or low, such as C-4, gets a message about the
        // range instead of "unknown note".
        if (n.size() == 3 && n[0] >= 'A' && n[0] <= 'G' && (n[1] == '-' || n[1] == '#') &&
            n[2] >= '0' && n[2] <= '9')
          fail("note " + n + where + " is outside C-1 .. B-3");
        fail("unknown note '" + n + "'" + where + " (C-1 .. B-3, sharps as C#2, none as ---)");
      }
      c.note = *note;
    }
    if (t.size() >= 2 && !blankToken(t[1])) {
      // Tests the slot number and no more. Whether the instrument exists is left to SongWalk,
      // since it may be defined later in the source.
      std::optional<int> ins = parseInteger(t[1]);
      if (!ins || *ins < 1 || *ins > SAMPLE_SLOTS)
        fail("bad instrument number '" + std::string(t[1]) + "'" + where +
             " (01 .. 31, none as ..)");
      c.instrument = *ins;
    }
    if (t.size() == 3 && !blankToken(t[2])) effect(t[2], where, c);
    return c;
  }

  // The cell is changed after the checks have passed, at the end. The digits may be in either
  // case.
  void effect(std::string_view text, const std::string& where, Cell& c) const {
    std::string e(text);
    if (e.size() != 3 || hexDigit(e[0]) < 0 || hexDigit(e[1]) < 0 || hexDigit(e[2]) < 0)
      fail("bad effect '" + e + "'" + where + " (three hex digits such as C20, none as ...)");
    int command = hexDigit(e[0]);
    int x = hexDigit(e[1]), y = hexDigit(e[2]);
    // The last two digits as one byte: C20 gives 2 * 16 + 0 = 32.
    int param = x * 16 + y;
    switch (command) {
      case 0x0:
      case 0x1:
      case 0x2:
      case 0x3:
      case 0x4:
      case 0x7:
      case 0xB:
        break;
      case 0x5:
      case 0x6:
      case 0xA:
        // The high digit slides up and the low one down. Both zero is accepted.
        if (x != 0 && y != 0)
          fail("volume slide " + e + where + " slides both ways; one digit must be 0");
        break;
      case 0xC:
        if (param > 64) fail("set volume " + e + where + " is above 64 (C40)");
        break;
      case 0xD:
        // A break's row is written in decimal digits, so D32 means row 32. The check uses x * 10 +
        // y, but the parameter stays 0x32, because the MOD format stores one decimal digit in each
        // nibble.
        if (x > 9 || y > 9 || x * 10 + y > 63)
          fail("pattern break " + e + where + " names no row (D00 .. D63, in decimal)");
        break;
      case 0xE:
        // For E the first parameter digit selects the sub-command and the second is its value.
        if (x == 0 || x == 3 || x == 4 || x == 5 || x == 7 || x == 8 || x == 0xF)
          fail("effect " + e + where +
               " is not one Zephyrine songs use (E1 E2 E6 E9 EA EB EC ED EE)");
        break;
      case 0xF:
        // In a MOD, F values from 0x20 up set the tempo instead of the speed, so they are refused
        // along with 0.
        if (param == 0 || param >= 32)
          fail("speed " + e + where + " must be F01 .. F1F; the magazine's player keeps tempo 125");
        break;
      default:
        fail("effect " + e + where + " is not one Zephyrine songs use (0 1 2 3 4 5 6 7 A B C D E F)");
    }
    c.effect = command;
    c.parameter = param;
    // Set even for 000, so a written-out 000 occupies the effect field and rowsWithBreak will not
    // put its break there.
    c.hasEffect = true;
  }
};

}  // namespace

// Note 0 is C-1, 12 is C-2 (428) and 35 is B-3 (113). A period falls as pitch rises, halving about
// once an octave. Notes outside the table give 0, the same value packCell stores for a cell
// without a note.
uint16_t periodOf(int note) {
  static constexpr uint16_t PERIODS[NOTE_COUNT] = {
      856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  // octave 1
      428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  // octave 2
      214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,  // octave 3
  };
  if (note < 0 || note >= NOTE_COUNT) return 0;
  return PERIODS[note];
}

// The result is (octave - 1) * 12 plus the semitone: C-1 is 0, C#2 is 12 + 1 = 13 and B-3 is 35.
std::optional<int> parseTrackerNote(std::string_view text) {
  if (text.size() != 3) return std::nullopt;
  int octave = text[2] - '0';
  if (octave < 1 || octave > 3) return std::nullopt;
  for (int i = 0; i < 12; ++i)
    if (text.substr(0, 2) == NOTE_NAMES[i]) return (octave - 1) * 12 + i;
  return std::nullopt;
}

std::optional<double> parseScientificNote(std::string_view text) {
  // Semitones are counted from C, where an octave begins, which is why A and B have the largest
  // values.
  static constexpr int LETTER_SEMITONES[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.size() < 2 || text.size() > 4) return std::nullopt;
  char letter = text[0];
  if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = LETTER_SEMITONES[letter - 'A'];
  size_t i = 1;
  // The size check above guarantees a second character. A lower-case b there is a flat, so "bb4"
  // is B flat 4, while in "b4" the b is the note itself.
  if (text[i] == '#') {
    ++semitone;
    ++i;
  } else if (text[i] == 'b') {
    --semitone;
    ++i;
  }
  std::optional<int> octave = parseInteger(text.substr(i));
  if (!octave || *octave < 0 || *octave > 8) return std::nullopt;
  // A4 gives (4 + 1) * 12 + 9 = 69 and so 440 Hz; C#3 gives 49, about 138.6 Hz. A flat on C makes
  // the semitone -1, which correctly lands on the B below: Cb4 is 59, the same as B3.
  int midi = (*octave + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Names are copied into strings as they are parsed, so the result does not depend on `text`
// afterwards. The first error ends the parse with a SourceError, so no partial song is returned.
SongSource parseSong(std::string_view text, const std::string& file) {
  return Parser(text, file).run();
}

}  // namespace modbuild
