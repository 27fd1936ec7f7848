// From a parsed song to the bytes of a 4-channel, 31-sample MOD file: the checks that need
// the whole song, the order list, the patterns and the synthesised samples.
#include <algorithm>
#include <map>

#include "tools/modbuild/song.h"

namespace modbuild {

namespace {

// A sample header is a 22-byte name, the length word at 22, finetune at 24, volume at 25, loop
// start at 26 and loop length at 28, which ends it at byte 30. writeSample writes at these
// offsets.
constexpr size_t SAMPLE_HEADER_SIZE = 30;
constexpr size_t SAMPLE_HEADERS_AT = TITLE_LENGTH;
constexpr size_t SONG_LENGTH_AT = SAMPLE_HEADERS_AT + SAMPLE_SLOTS * SAMPLE_HEADER_SIZE;  // 950
constexpr size_t ORDER_AT = SONG_LENGTH_AT + 2;
// Each offset builds on the one before, so a wrong size moves everything after it. With 128 order
// bytes the tag lands at 952 + 128 = 1080, where players look for it.
constexpr size_t TAG_AT = ORDER_AT + MAX_ORDER;
// The byte after the song length: trackers write 127 there, and players ignore it.
constexpr uint8_t RESTART_BYTE = 127;

// MOD words are big-endian: 428 (0x01AC) is stored as 01 AC. A value above 65535 would lose its
// upper bits, and `out` must already reach past at + 1.
void putWord(std::vector<uint8_t>& out, size_t at, size_t value) {
  out[at] = static_cast<uint8_t>(value >> 8);
  out[at + 1] = static_cast<uint8_t>(value & 0xFF);
}

// Text longer than `width` is cut, and shorter text leaves the remaining bytes as they were. Those
// are zero in the buffer buildModule makes, so names come out zero-padded.
void putText(std::vector<uint8_t>& out, size_t at, const std::string& text, size_t width) {
  for (size_t i = 0; i < width && i < text.size(); ++i) out[at + i] = static_cast<uint8_t>(text[i]);
}

// B is a position jump and D a pattern break. Either one leaves the pattern after its row, so
// rowsWithBreak accepts both as an ending.
bool breaksPattern(const Cell& c) { return c.hasEffect && (c.effect == 0xB || c.effect == 0xD); }

[[noreturn]] void fail(const SongSource& song, int line, const std::string& message) {
  throw SourceError(song.file, line, message);
}

// Warnings carry their place as file:line like errors do, but they are collected in the summary
// and the build goes on.
std::string warningAt(const SongSource& song, int line, const std::string& message) {
  return song.file + ":" + std::to_string(line) + ": " + message;
}

// The patterns the song plays, numbered as the order list first plays them, so that none is
// stored that the song never plays.
struct PatternOrder {
  std::vector<size_t> used;  // source index of each MOD pattern
  std::vector<int> order;    // MOD pattern number at each position
};

// An order list of A B A gives order {0, 1, 0}, with `used` holding the source indices of A and B.
// Later steps go from a position to its rows through both lists.
PatternOrder numberPatterns(const SongSource& song, BuildSummary& s) {
  std::map<std::string, size_t> byName;
  for (size_t i = 0; i < song.patterns.size(); ++i) byName[song.patterns[i].name] = i;
  PatternOrder po;
  std::map<size_t, int> numberOf;  // source index -> MOD pattern number
  for (const OrderEntry& entry : song.order) {
    auto found = byName.find(entry.pattern);
    if (found == byName.end())
      fail(song, entry.line,
           "the order list names pattern '" + entry.pattern + "', which is not defined");
    // The candidate number is the size of `used` before the push, so used[number] leads back to
    // this pattern. For a pattern already numbered, try_emplace inserts nothing and returns its
    // existing number.
    auto [it, fresh] = numberOf.try_emplace(found->second, static_cast<int>(po.used.size()));
    if (fresh) {
      // Tested before the push, so exactly MAX_PATTERNS patterns pass. Repeats of a numbered
      // pattern don't count towards the limit.
      if (po.used.size() == MAX_PATTERNS)
        fail(song, entry.line,
             "the song plays more than " + std::to_string(MAX_PATTERNS) + " patterns");
      po.used.push_back(found->second);
    }
    po.order.push_back(it->second);
  }
  // An unplayed pattern costs a warning, not an error. It is also not walked, so an undefined
  // instrument inside it goes unreported.
  for (size_t i = 0; i < song.patterns.size(); ++i)
    if (!numberOf.count(i))
      s.warnings.push_back(warningAt(
          song, song.patterns[i].line,
          "pattern '" + song.patterns[i].name + "' is not in the order list and is left out"));
  return po;
}

using InstrumentMap = std::map<int, const Instrument*>;

// The song walked as it plays: what each channel last set, and the highest note each
// instrument reaches (its samples are filtered for that note).
struct SongWalk {
  // Both members are references, so the song and the map must outlive the walk.
  const SongSource& song;
  const InstrumentMap& instruments;
  size_t positions;
  // 0 means the channel has not set an instrument yet; slots are numbered from 1.
  std::array<int, CHANNELS> channelInstrument{};
  std::array<int, CHANNELS> channelNote{};
  // An instrument gets an entry once a channel has both it and a note. writeSample reads a missing
  // entry as "never played".
  std::map<int, int> topNote;

  SongWalk(const SongSource& s, const InstrumentMap& i, size_t p)
      : song(s), instruments(i), positions(p) {
    // Value-initialisation would leave 0, which is the note C-1, so "no note yet" has to be filled
    // in as -1.
    channelNote.fill(-1);
  }

  // Checks one cell against the whole song, and notes how high it plays.
  void visit(const Cell& cell, size_t channel, int line) {
    if (cell.instrument != 0) {
      if (!instruments.count(cell.instrument))
        fail(song, line,
             "channel " + std::to_string(channel + 1) + " plays instrument " +
                 std::to_string(cell.instrument) + ", which is not defined");
      // Remembered for later cells on this channel that give a note without an instrument.
      channelInstrument[channel] = cell.instrument;
    }
    // Positions count from 0, so with 4 positions B03 is accepted and B04 refused. The message
    // rebuilds the two hex digits as the song's author wrote them.
    if (cell.hasEffect && cell.effect == 0xB && cell.parameter >= static_cast<int>(positions))
      fail(song, line,
           "position jump B" + std::string(1, "0123456789ABCDEF"[cell.parameter >> 4]) +
               std::string(1, "0123456789ABCDEF"[cell.parameter & 15]) +
               " goes past the order list's " + std::to_string(positions) + " positions");
    if (cell.note >= 0) channelNote[channel] = cell.note;
    int ins = channelInstrument[channel];
    int note = channelNote[channel];
    // Nothing can be credited until the channel has both an instrument and a note. From then on a
    // cell that sets just one of them is paired with the remembered other.
    if (ins == 0 || note < 0) return;
    // An arpeggio also plays the note raised by each of its two digits, so the larger one counts:
    // effect 047 on C-2 (12) reaches 12 + 7 = 19. An empty 000 adds nothing.
    int reach = note;
    if (cell.hasEffect && cell.effect == 0x0)
      reach += std::max(cell.parameter >> 4, cell.parameter & 15);
    // Vibrato, alone (4) or with a volume slide (6), swings above the written note, and one
    // semitone is allowed for it.
    if (cell.hasEffect && (cell.effect == 0x4 || cell.effect == 0x6)) reach += 1;
    auto [it, fresh] = topNote.try_emplace(ins, reach);
    if (!fresh) it->second = std::max(it->second, reach);
  }

  void visit(const Row& row) {
    for (size_t c = 0; c < CHANNELS; ++c) visit(row.cells[c], c, row.line);
  }
};

std::map<int, int> walkSong(const SongSource& song, const PatternOrder& po,
                            const InstrumentMap& instruments) {
  // Patterns are walked once per position, not once per pattern, because a channel's instrument
  // carries over from the pattern before. The same rows can therefore sound different instruments
  // at different positions. Jumps and breaks are not followed; rows after them are walked as well.
  SongWalk walk(song, instruments, po.order.size());
  for (int number : po.order)
    for (const Row& row : song.patterns[po.used[static_cast<size_t>(number)]].rows)
      walk.visit(row);
  return walk.topNote;
}

// A pattern's rows as stored: one shorter than 64 rows ends with a break on its last row.
std::vector<Row> rowsWithBreak(const SongSource& song, const Pattern& p) {
  // Works on a copy, so the added break stays out of the parsed song.
  std::vector<Row> rows = p.rows;
  if (rows.size() >= ROWS_PER_PATTERN) return rows;
  // back() needs at least one row; parsePattern refuses a pattern without rows.
  Row& last = rows.back();
  if (std::any_of(last.cells.begin(), last.cells.end(), breaksPattern)) return rows;
  // The break goes to the first channel whose last cell has no effect, and that cell's note and
  // instrument are kept.
  auto free = std::find_if(last.cells.begin(), last.cells.end(),
                           [](const Cell& c) { return !c.hasEffect; });
  if (free == last.cells.end())
    fail(song, last.line,
         "pattern '" + p.name + "' has " + std::to_string(rows.size()) +
             " rows, and its last row has no free effect for the break (D00)");
  // D00 continues at row 0 of the next position. Without it the player would run on through the
  // blank rows up to row 64.
  free->effect = 0xD;
  free->parameter = 0;
  free->hasEffect = true;
  return rows;
}

void writePatterns(const SongSource& song, const PatternOrder& po, std::vector<uint8_t>& out) {
  for (size_t number = 0; number < po.used.size(); ++number) {
    std::vector<Row> rows = rowsWithBreak(song, song.patterns[po.used[number]]);
    // The start is computed afresh for each pattern, so a short one leaves its remaining rows as
    // the zero bytes of the buffer, which are empty cells. A 10-row pattern fills 10 * 4 * 4 = 160
    // bytes of its block.
    auto at = out.begin() + static_cast<long>(HEADER_SIZE + number * PATTERN_SIZE);
    for (const Row& row : rows)
      for (const Cell& cell : row.cells) {
        std::array<uint8_t, 4> packed = packCell(cell);
        // std::copy returns the position after the last byte written, which is where the next cell
        // goes.
        at = std::copy(packed.begin(), packed.end(), at);
      }
  }
}

// One sample slot's header, and the sample's bytes after everything written so far.
void writeSample(const SongSource& song, int slot, const InstrumentMap& instruments,
                 const std::map<int, int>& topNote, std::vector<uint8_t>& out, BuildSummary& s) {
  // Slots count from 1: slot 1's header is at byte 20 and slot 2's at byte 50.
  size_t header = SAMPLE_HEADERS_AT + static_cast<size_t>(slot - 1) * SAMPLE_HEADER_SIZE;
  auto found = instruments.find(slot);
  if (found == instruments.end()) {
    // A loop length of one word is how a MOD says "no loop". The other fields of an empty slot
    // stay zero, and no sample bytes are added.
    putWord(out, header + 28, 1);
    return;
  }
  const Instrument& ins = *found->second;
  auto top = topNote.find(slot);
  SampleData data;
  try {
    // An instrument that is never played is still synthesised, as if its highest note were 12
    // (C-2).
    data = synthesise(ins, top == topNote.end() ? 12 : top->second);
  } catch (const std::invalid_argument& e) {
    // A refusal from the synthesis knows nothing of the source, so it is turned into an error at
    // the instrument's own line.
    fail(song, ins.line, "instrument " + std::to_string(slot) + ": " + e.what());
  }
  if (top == topNote.end())
    s.warnings.push_back(
        warningAt(song, ins.line, "instrument " + std::to_string(slot) + " is never played"));
  // The loop's whole cycles can pull a chord's pitches apart; say so when it is audible.
  if (data.worstCents > 3.0)
    s.warnings.push_back(warningAt(song, ins.line,
                                   "instrument " + std::to_string(slot) + "'s loop puts a pitch " +
                                       std::to_string(static_cast<int>(data.worstCents + 0.5)) +
                                       " cents off; a longer loop fits its pitches better"));
  putText(out, header, ins.name, SAMPLE_NAME_LENGTH);
  // Lengths and loop points are counted in two-byte words: 8000 bytes are stored as 4000.
  putWord(out, header + 22, data.bytes.size() / 2);
  out[header + 24] = 0;  // finetune
  out[header + 25] = static_cast<uint8_t>(ins.volume);
  bool looped = data.loopLength > 0;
  putWord(out, header + 26, looped ? data.loopStart / 2 : 0);
  putWord(out, header + 28, looped ? data.loopLength / 2 : 1);
  // Players find a sample by adding up the lengths before it, so the bytes must be appended in
  // slot order. Growing `out` can move its storage, which is why the header is addressed by index
  // and not by pointer.
  for (int8_t b : data.bytes) out.push_back(static_cast<uint8_t>(b));
  s.samples += 1;
  s.sampleBytes += data.bytes.size();
}

void writeOrder(const PatternOrder& po, std::vector<uint8_t>& out) {
  // One byte holds the count because parseOrder stops at MAX_ORDER. Entries past the last position
  // stay zero.
  out[SONG_LENGTH_AT] = static_cast<uint8_t>(po.order.size());
  out[SONG_LENGTH_AT + 1] = RESTART_BYTE;
  for (size_t i = 0; i < po.order.size(); ++i)
    out[ORDER_AT + i] = static_cast<uint8_t>(po.order[i]);
  putText(out, TAG_AT, "M.K.", 4);
}

}  // namespace

// The instrument number is split: its high nibble shares byte 0 with the period's top bits, its
// low nibble shares byte 2 with the effect. C-2 (period 428 = 0x1AC) on instrument 17 (0x11) with
// C20 packs to 11 AC 1C 20.
std::array<uint8_t, 4> packCell(const Cell& cell) {
  uint16_t period = cell.note >= 0 ? periodOf(cell.note) : 0;
  int ins = cell.instrument & 0x1F;
  return {static_cast<uint8_t>((ins & 0xF0) | (period >> 8)), static_cast<uint8_t>(period & 0xFF),
          static_cast<uint8_t>(((ins & 0x0F) << 4) | (cell.effect & 0x0F)),
          static_cast<uint8_t>(cell.parameter & 0xFF)};
}

std::vector<uint8_t> buildModule(const SongSource& song, BuildSummary* summary) {
  BuildSummary local;
  // Without a caller's summary, a local one takes the writes, so the helpers need no null checks.
  // When a check throws, the caller's summary keeps what was gathered up to then.
  BuildSummary& s = summary ? *summary : local;
  s = BuildSummary{};
  if (song.order.empty()) fail(song, 1, "the song has no order line");

  PatternOrder po = numberPatterns(song, s);
  InstrumentMap instruments;
  // The map points into song.instruments, so the song must not change while it is in use.
  for (const Instrument& ins : song.instruments) instruments[ins.number] = &ins;
  // This walk has to finish before the samples are made, since their filtering depends on the
  // highest note found anywhere in the song.
  std::map<int, int> topNote = walkSong(song, po, instruments);

  // Header and patterns have their full size from the start and are written in place; the samples
  // are then pushed on behind them. The zero fill also supplies name padding and empty rows.
  std::vector<uint8_t> out(HEADER_SIZE + po.used.size() * PATTERN_SIZE, 0);
  putText(out, 0, song.title, TITLE_LENGTH);
  writePatterns(song, po, out);
  // The samples, in slot order after the patterns.
  for (int slot = 1; slot <= SAMPLE_SLOTS; ++slot)
    writeSample(song, slot, instruments, topNote, out, s);
  writeOrder(po, out);

  s.patterns = static_cast<int>(po.used.size());
  s.positions = static_cast<int>(po.order.size());
  // Taken last, because writeSample has been growing the buffer.
  s.fileBytes = out.size();
  return out;
}

}  // namespace modbuild
