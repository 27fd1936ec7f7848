// From a parsed song to the bytes of a 4-channel, 31-sample MOD file: the checks that need
// the whole song, the order list, the patterns and the synthesised samples.
#include <algorithm>
#include <map>

#include "tools/modbuild/song.h"

namespace modbuild {

namespace {

constexpr size_t SAMPLE_HEADER_SIZE = 30;
constexpr size_t SAMPLE_HEADERS_AT = TITLE_LENGTH;
constexpr size_t SONG_LENGTH_AT = SAMPLE_HEADERS_AT + SAMPLE_SLOTS * SAMPLE_HEADER_SIZE;  // 950
constexpr size_t ORDER_AT = SONG_LENGTH_AT + 2;
constexpr size_t TAG_AT = ORDER_AT + MAX_ORDER;
// The byte after the song length: trackers write 127 there, and players ignore it.
constexpr uint8_t RESTART_BYTE = 127;

void putWord(std::vector<uint8_t>& out, size_t at, size_t value) {
  out[at] = static_cast<uint8_t>(value >> 8);
  out[at + 1] = static_cast<uint8_t>(value & 0xFF);
}

void putText(std::vector<uint8_t>& out, size_t at, const std::string& text, size_t width) {
  for (size_t i = 0; i < width && i < text.size(); ++i) out[at + i] = static_cast<uint8_t>(text[i]);
}

bool breaksPattern(const Cell& c) { return c.hasEffect && (c.effect == 0xB || c.effect == 0xD); }

}  // namespace

std::array<uint8_t, 4> packCell(const Cell& cell) {
  uint16_t period = cell.note >= 0 ? periodOf(cell.note) : 0;
  int ins = cell.instrument & 0x1F;
  return {static_cast<uint8_t>((ins & 0xF0) | (period >> 8)), static_cast<uint8_t>(period & 0xFF),
          static_cast<uint8_t>(((ins & 0x0F) << 4) | (cell.effect & 0x0F)),
          static_cast<uint8_t>(cell.parameter & 0xFF)};
}

std::vector<uint8_t> buildModule(const SongSource& song, BuildSummary* summary) {
  BuildSummary local;
  BuildSummary& s = summary ? *summary : local;
  s = BuildSummary{};
  auto fail = [&](int line, const std::string& message) -> void {
    throw SourceError(song.file, line, message);
  };

  if (song.order.empty()) fail(1, "the song has no order line");

  // Patterns are numbered as the order list first plays them, so that none is stored that
  // the song never plays.
  std::map<std::string, size_t> byName;
  for (size_t i = 0; i < song.patterns.size(); ++i) byName[song.patterns[i].name] = i;
  std::vector<size_t> used;        // source index of each MOD pattern
  std::map<size_t, int> numberOf;  // source index -> MOD pattern number
  std::vector<int> order;
  for (const OrderEntry& entry : song.order) {
    auto found = byName.find(entry.pattern);
    if (found == byName.end())
      fail(entry.line,
           "the order list names pattern '" + entry.pattern + "', which is not defined");
    auto [it, fresh] = numberOf.try_emplace(found->second, static_cast<int>(used.size()));
    if (fresh) {
      if (used.size() == MAX_PATTERNS)
        fail(entry.line, "the song plays more than " + std::to_string(MAX_PATTERNS) + " patterns");
      used.push_back(found->second);
    }
    order.push_back(it->second);
  }
  for (size_t i = 0; i < song.patterns.size(); ++i)
    if (!numberOf.count(i))
      s.warnings.push_back(song.file + ":" + std::to_string(song.patterns[i].line) + ": pattern '" +
                           song.patterns[i].name + "' is not in the order list and is left out");

  std::map<int, const Instrument*> instruments;
  for (const Instrument& ins : song.instruments) instruments[ins.number] = &ins;

  // Walk the song as it plays, to check each cell against the whole song and to find the
  // highest pitch each instrument reaches (its samples are filtered for that note).
  std::map<int, int> topNote;
  std::array<int, CHANNELS> channelInstrument{}, channelNote{};
  channelNote.fill(-1);
  for (int number : order) {
    const Pattern& p = song.patterns[used[static_cast<size_t>(number)]];
    for (const Row& row : p.rows) {
      for (int c = 0; c < CHANNELS; ++c) {
        const Cell& cell = row.cells[static_cast<size_t>(c)];
        if (cell.instrument != 0) {
          if (!instruments.count(cell.instrument))
            fail(row.line, "channel " + std::to_string(c + 1) + " plays instrument " +
                               std::to_string(cell.instrument) + ", which is not defined");
          channelInstrument[static_cast<size_t>(c)] = cell.instrument;
        }
        if (cell.hasEffect && cell.effect == 0xB &&
            cell.parameter >= static_cast<int>(order.size()))
          fail(row.line,
               "position jump B" + std::string(1, "0123456789ABCDEF"[cell.parameter >> 4]) +
                   std::string(1, "0123456789ABCDEF"[cell.parameter & 15]) +
                   " goes past the order list's " + std::to_string(order.size()) + " positions");
        if (cell.note >= 0) channelNote[static_cast<size_t>(c)] = cell.note;
        int ins = channelInstrument[static_cast<size_t>(c)];
        int note = channelNote[static_cast<size_t>(c)];
        if (ins == 0 || note < 0) continue;
        int reach = note;
        if (cell.hasEffect && cell.effect == 0x0)
          reach += std::max(cell.parameter >> 4, cell.parameter & 15);
        if (cell.hasEffect && (cell.effect == 0x4 || cell.effect == 0x6)) reach += 1;
        auto [it, fresh] = topNote.try_emplace(ins, reach);
        if (!fresh) it->second = std::max(it->second, reach);
      }
    }
  }

  std::vector<uint8_t> out(HEADER_SIZE + used.size() * PATTERN_SIZE, 0);
  putText(out, 0, song.title, TITLE_LENGTH);

  // The patterns. One shorter than 64 rows ends with a break on its last row.
  for (size_t number = 0; number < used.size(); ++number) {
    const Pattern& p = song.patterns[used[number]];
    std::vector<Row> rows = p.rows;
    if (rows.size() < ROWS_PER_PATTERN) {
      Row& last = rows.back();
      bool breaks = std::any_of(last.cells.begin(), last.cells.end(), breaksPattern);
      if (!breaks) {
        auto free = std::find_if(last.cells.begin(), last.cells.end(),
                                 [](const Cell& c) { return !c.hasEffect; });
        if (free == last.cells.end())
          fail(last.line, "pattern '" + p.name + "' has " + std::to_string(rows.size()) +
                              " rows, and its last row has no free effect for the break (D00)");
        free->effect = 0xD;
        free->parameter = 0;
        free->hasEffect = true;
      }
    }
    size_t at = HEADER_SIZE + number * PATTERN_SIZE;
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < CHANNELS; ++c) {
        std::array<uint8_t, 4> packed = packCell(rows[r].cells[c]);
        std::copy(packed.begin(), packed.end(),
                  out.begin() + static_cast<long>(at + (r * CHANNELS + c) * 4));
      }
  }

  // The samples, in slot order after the patterns.
  for (int slot = 1; slot <= SAMPLE_SLOTS; ++slot) {
    size_t header = SAMPLE_HEADERS_AT + static_cast<size_t>(slot - 1) * SAMPLE_HEADER_SIZE;
    auto found = instruments.find(slot);
    if (found == instruments.end()) {
      putWord(out, header + 28, 1);
      continue;
    }
    const Instrument& ins = *found->second;
    auto top = topNote.find(slot);
    SampleData data;
    try {
      data = synthesise(ins, top == topNote.end() ? 12 : top->second);
    } catch (const std::invalid_argument& e) {
      fail(ins.line, "instrument " + std::to_string(slot) + ": " + e.what());
    }
    if (top == topNote.end())
      s.warnings.push_back(song.file + ":" + std::to_string(ins.line) + ": instrument " +
                           std::to_string(slot) + " is never played");
    // The loop's whole cycles can pull a chord's pitches apart; say so when it is audible.
    if (data.worstCents > 3.0)
      s.warnings.push_back(song.file + ":" + std::to_string(ins.line) + ": instrument " +
                           std::to_string(slot) + "'s loop puts a pitch " +
                           std::to_string(static_cast<int>(data.worstCents + 0.5)) +
                           " cents off; a longer loop fits its pitches better");
    putText(out, header, ins.name, SAMPLE_NAME_LENGTH);
    putWord(out, header + 22, data.bytes.size() / 2);
    out[header + 24] = 0;  // finetune
    out[header + 25] = static_cast<uint8_t>(ins.volume);
    if (data.loopLength > 0) {
      putWord(out, header + 26, data.loopStart / 2);
      putWord(out, header + 28, data.loopLength / 2);
    } else {
      putWord(out, header + 26, 0);
      putWord(out, header + 28, 1);
    }
    for (int8_t b : data.bytes) out.push_back(static_cast<uint8_t>(b));
    s.samples += 1;
    s.sampleBytes += data.bytes.size();
  }

  out[SONG_LENGTH_AT] = static_cast<uint8_t>(order.size());
  out[SONG_LENGTH_AT + 1] = RESTART_BYTE;
  for (size_t i = 0; i < order.size(); ++i) out[ORDER_AT + i] = static_cast<uint8_t>(order[i]);
  putText(out, TAG_AT, "M.K.", 4);

  s.patterns = static_cast<int>(used.size());
  s.positions = static_cast<int>(order.size());
  s.fileBytes = out.size();
  return out;
}

}  // namespace modbuild
