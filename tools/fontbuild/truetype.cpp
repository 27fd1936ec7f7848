#include "tools/fontbuild/truetype.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <string_view>
#include <tuple>

namespace fontbuild {

namespace {

constexpr int ROWS = 16;
constexpr int ASCENT_DOTS = 12;  // the baseline lies under row 11, where the capitals stand
constexpr int ADVANCE = CELL_DOTS * DOT_UNITS;
constexpr int ASCENDER = ASCENT_DOTS * DOT_UNITS;
constexpr int DESCENDER = ASCENDER - UNITS_PER_EM;
// A fixed date (1 January 2024, in seconds from 1904) keeps the build's output the same.
constexpr int64_t CREATED = 3786912000;

// Big-endian bytes, as every TrueType table holds its numbers.
class Bytes {
 public:
  void u8(unsigned v) { out_.push_back(static_cast<uint8_t>(v)); }
  void u16(unsigned v) {
    u8(v >> 8 & 0xFF);
    u8(v & 0xFF);
  }
  void i16(int v) { u16(static_cast<uint16_t>(static_cast<int16_t>(v))); }
  void u32(uint32_t v) {
    u16(v >> 16);
    u16(v & 0xFFFF);
  }
  void i64(int64_t v) {
    u32(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
    u32(static_cast<uint32_t>(v));
  }
  void tag(const char (&t)[5]) {
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(t[i]));
  }
  void bytes(std::span<const uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
  void padTo4() {
    while (out_.size() % 4) out_.push_back(0);
  }
  size_t size() const { return out_.size(); }
  std::vector<uint8_t>& data() { return out_; }

 private:
  std::vector<uint8_t> out_;
};

uint32_t checksum(std::span<const uint8_t> bytes) {
  uint32_t sum = 0;
  for (size_t i = 0; i < bytes.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < bytes.size() ? bytes[i + k] : 0);
    sum += word;
  }
  return sum;
}

struct Glyph {
  std::vector<DotRectangle> rectangles;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // in font units; all 0 when nothing is lit
  std::vector<uint8_t> data;                    // its glyf entry, padded to 4 bytes
};

// The rectangle's corners clockwise from its bottom left, as TrueType winds an outer contour.
std::array<std::pair<int, int>, 4> cornersOf(const DotRectangle& r) {
  int left = r.x0 * DOT_UNITS, right = r.x1 * DOT_UNITS;
  int top = (ASCENT_DOTS - r.y0) * DOT_UNITS, bottom = (ASCENT_DOTS - r.y1) * DOT_UNITS;
  return {{{left, bottom}, {left, top}, {right, top}, {right, bottom}}};
}

constexpr uint8_t ON_CURVE = 0x01, X_SHORT = 0x02, Y_SHORT = 0x04, X_SAME_OR_POSITIVE = 0x10,
                  Y_SAME_OR_POSITIVE = 0x20;

// One coordinate's change as the glyf table stores it: nothing when it is 0, a byte and a
// sign when it fits, two bytes otherwise.
void delta(int d, uint8_t shortFlag, uint8_t sameOrPositive, uint8_t& flag, std::vector<uint8_t>& out) {
  if (d == 0) {
    flag |= sameOrPositive;
  } else if (d >= -255 && d <= 255) {
    flag |= shortFlag;
    if (d > 0) flag |= sameOrPositive;
    out.push_back(static_cast<uint8_t>(d > 0 ? d : -d));
  } else {
    uint16_t v = static_cast<uint16_t>(static_cast<int16_t>(d));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
  }
}

Glyph glyphOf(std::vector<DotRectangle> rectangles) {
  Glyph g;
  g.rectangles = std::move(rectangles);
  if (g.rectangles.empty()) return g;
  g.xMin = g.yMin = INT32_MAX;
  g.xMax = g.yMax = INT32_MIN;
  std::vector<uint8_t> flags, xs, ys;
  int x = 0, y = 0;
  for (const DotRectangle& r : g.rectangles) {
    for (auto [px, py] : cornersOf(r)) {
      uint8_t flag = ON_CURVE;
      delta(px - x, X_SHORT, X_SAME_OR_POSITIVE, flag, xs);
      delta(py - y, Y_SHORT, Y_SAME_OR_POSITIVE, flag, ys);
      flags.push_back(flag);
      x = px, y = py;
      g.xMin = std::min(g.xMin, px), g.xMax = std::max(g.xMax, px);
      g.yMin = std::min(g.yMin, py), g.yMax = std::max(g.yMax, py);
    }
  }
  Bytes b;
  b.i16(static_cast<int>(g.rectangles.size()));
  b.i16(g.xMin), b.i16(g.yMin), b.i16(g.xMax), b.i16(g.yMax);
  for (size_t i = 0; i < g.rectangles.size(); ++i) b.u16(static_cast<unsigned>(4 * i + 3));  // each contour's last point
  b.u16(0);  // no instructions: the dots lie on the grid at the sizes it is meant for
  b.bytes(flags), b.bytes(xs), b.bytes(ys);
  b.padTo4();
  g.data = std::move(b.data());
  return g;
}

// UTF-8 to UTF-16BE, for the name table.
std::vector<uint8_t> utf16be(const std::string& utf8) {
  std::vector<uint8_t> out;
  auto unit = [&](unsigned u) {
    out.push_back(static_cast<uint8_t>(u >> 8));
    out.push_back(static_cast<uint8_t>(u & 0xFF));
  };
  for (size_t i = 0; i < utf8.size();) {
    auto byte = [&](size_t k) { return k < utf8.size() ? static_cast<unsigned char>(utf8[k]) : 0u; };
    unsigned lead = byte(i);
    char32_t c;
    int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
    c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (int k = 1; k < length; ++k) c = c << 6 | (byte(i + k) & 0x3F);
    i += static_cast<size_t>(length);
    if (c >= 0x10000) {
      c -= 0x10000;
      unit(0xD800 | (c >> 10));
      unit(0xDC00 | (c & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out;
}

// PostScript names take printable ASCII without spaces or delimiters.
std::string postScriptName(const std::string& family) {
  std::string out;
  for (char c : family)
    if (c > ' ' && c < 127 && std::string_view("[](){}<>/%").find(c) == std::string_view::npos) out += c;
  return out.substr(0, 63);
}

}  // namespace

std::vector<DotRectangle> rectanglesOf(const unsigned char (&rows)[16], bool lineGraphics) {
  auto lit = [&](int row, int column) {
    if (column == 8) column = lineGraphics ? 7 : -1;
    return column >= 0 && (rows[row] >> (7 - column) & 1);
  };
  std::vector<DotRectangle> done;
  std::vector<DotRectangle> open;  // the runs of the row above, still growing down
  for (int row = 0; row <= ROWS; ++row) {
    std::vector<DotRectangle> runs;
    for (int column = 0; row < ROWS && column < CELL_DOTS;) {
      if (!lit(row, column)) {
        ++column;
        continue;
      }
      int start = column;
      while (column < CELL_DOTS && lit(row, column)) ++column;
      runs.push_back({start, row, column, row + 1});
    }
    std::vector<DotRectangle> next;
    for (DotRectangle run : runs) {
      auto same = std::find_if(open.begin(), open.end(), [&](const DotRectangle& r) { return r.x0 == run.x0 && r.x1 == run.x1; });
      if (same != open.end()) {
        run.y0 = same->y0;
        open.erase(same);
      }
      next.push_back(run);
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  std::sort(done.begin(), done.end(),
            [](const DotRectangle& a, const DotRectangle& b) { return std::tie(a.y0, a.x0) < std::tie(b.y0, b.x0); });
  return done;
}

std::vector<uint8_t> trueTypeOf(std::span<const unsigned char, 4096> font, std::span<const Mapping> mappings,
                                const FontNames& names) {
  // Glyph 0 is .notdef, a hollow box; glyph 1 + c is code c.
  static const unsigned char NOTDEF[16] = {0, 0, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42,
                                           0x42, 0x42, 0x42, 0x42, 0x7E, 0, 0, 0};
  std::vector<Glyph> glyphs;
  glyphs.push_back(glyphOf(rectanglesOf(NOTDEF, false)));
  for (int code = 0; code < 256; ++code) {
    unsigned char rows[16];
    std::copy_n(font.begin() + code * ROWS, ROWS, rows);
    glyphs.push_back(glyphOf(rectanglesOf(rows, code >= 0xC0 && code <= 0xDF)));
  }
  const unsigned glyphCount = static_cast<unsigned>(glyphs.size());

  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  size_t maxPoints = 0, maxContours = 0;
  bool any = false;
  for (const Glyph& g : glyphs) {
    if (g.rectangles.empty()) continue;
    xMin = any ? std::min(xMin, g.xMin) : g.xMin, yMin = any ? std::min(yMin, g.yMin) : g.yMin;
    xMax = any ? std::max(xMax, g.xMax) : g.xMax, yMax = any ? std::max(yMax, g.yMax) : g.yMax;
    any = true;
    maxContours = std::max(maxContours, g.rectangles.size());
    maxPoints = std::max(maxPoints, 4 * g.rectangles.size());
  }

  std::map<std::string, std::vector<uint8_t>> tables;

  Bytes glyf, loca;
  for (const Glyph& g : glyphs) {
    loca.u32(static_cast<uint32_t>(glyf.size()));
    glyf.bytes(g.data);
  }
  loca.u32(static_cast<uint32_t>(glyf.size()));
  tables["glyf"] = std::move(glyf.data());
  tables["loca"] = std::move(loca.data());

  Bytes head;
  head.u16(1), head.u16(0);
  head.u32(0x00010000);  // font revision 1.0
  head.u32(0);           // checksum adjustment, set when the whole font is laid out
  head.u32(0x5F0F3CF5);
  head.u16(0x0009);  // baseline at y = 0, sizes rounded to whole pixels
  head.u16(UNITS_PER_EM);
  head.i64(CREATED), head.i64(CREATED);
  head.i16(xMin), head.i16(yMin), head.i16(xMax), head.i16(yMax);
  head.u16(0);   // regular style
  head.u16(16);  // smallest readable size: one pixel a dot
  head.i16(2);
  head.i16(1);  // long loca offsets
  head.i16(0);
  tables["head"] = std::move(head.data());

  int minRight = ADVANCE;
  for (const Glyph& g : glyphs)
    if (!g.rectangles.empty()) minRight = std::min(minRight, ADVANCE - g.xMax);
  Bytes hhea;
  hhea.u16(1), hhea.u16(0);
  hhea.i16(ASCENDER), hhea.i16(DESCENDER), hhea.i16(0);
  hhea.u16(ADVANCE);
  hhea.i16(any ? xMin : 0), hhea.i16(minRight), hhea.i16(xMax);
  hhea.i16(1), hhea.i16(0), hhea.i16(0);  // upright caret
  for (int i = 0; i < 4; ++i) hhea.i16(0);
  hhea.i16(0);
  hhea.u16(glyphCount);
  tables["hhea"] = std::move(hhea.data());

  Bytes hmtx;
  for (const Glyph& g : glyphs) hmtx.u16(ADVANCE), hmtx.i16(g.xMin);
  tables["hmtx"] = std::move(hmtx.data());

  Bytes maxp;
  maxp.u32(0x00010000);
  maxp.u16(glyphCount);
  maxp.u16(static_cast<unsigned>(maxPoints)), maxp.u16(static_cast<unsigned>(maxContours));
  maxp.u16(0), maxp.u16(0);  // no composite glyphs
  maxp.u16(2);               // zones: the glyph's own, and the twilight zone it does not use
  for (int i = 0; i < 8; ++i) maxp.u16(0);
  tables["maxp"] = std::move(maxp.data());

  // The character map: runs of characters whose glyphs follow one another, one segment each.
  std::map<char32_t, unsigned> glyphOfCharacter = {{U' ', 1 + 0x20}};
  for (const Mapping& m : mappings) {
    if (m.character >= 0x10000 || m.character == 0xFFFF) throw std::invalid_argument("a character beyond U+FFFE");
    glyphOfCharacter.emplace(m.character, 1u + m.code);
  }
  struct Segment {
    unsigned start, end, glyph;
  };
  std::vector<Segment> segments;
  for (auto [c, g] : glyphOfCharacter) {
    if (!segments.empty() && segments.back().end + 1 == c && segments.back().glyph + (c - segments.back().start) == g)
      segments.back().end = c;
    else
      segments.push_back({static_cast<unsigned>(c), static_cast<unsigned>(c), g});
  }
  segments.push_back({0xFFFF, 0xFFFF, 0});  // the table's required last segment, to no glyph
  const unsigned segCount = static_cast<unsigned>(segments.size());
  unsigned searchRange = 2, entrySelector = 0;
  while (searchRange * 2 <= segCount * 2) searchRange *= 2, ++entrySelector;
  Bytes sub;
  sub.u16(4);
  sub.u16(16 + 8 * segCount);
  sub.u16(0);  // language: none
  sub.u16(2 * segCount), sub.u16(searchRange), sub.u16(entrySelector), sub.u16(2 * segCount - searchRange);
  for (const Segment& s : segments) sub.u16(s.end);
  sub.u16(0);
  for (const Segment& s : segments) sub.u16(s.start);
  for (const Segment& s : segments) sub.u16((s.glyph - s.start) & 0xFFFF);
  for (unsigned i = 0; i < segCount; ++i) sub.u16(0);
  Bytes cmap;
  cmap.u16(0), cmap.u16(2);
  cmap.u16(0), cmap.u16(3), cmap.u32(4 + 2 * 8);  // Unicode, its basic plane
  cmap.u16(3), cmap.u16(1), cmap.u32(4 + 2 * 8);  // Windows, the same table
  cmap.bytes(sub.data());
  tables["cmap"] = std::move(cmap.data());

  // Which Unicode blocks and code pages the characters cover, as OS/2 announces them.
  uint32_t unicodeRange[4] = {};
  struct Block {
    char32_t first, last;
    int bit;
  };
  static constexpr Block BLOCKS[] = {
      {0x0020, 0x007E, 0},  {0x00A0, 0x00FF, 1},  {0x0370, 0x03FF, 7},  {0x2000, 0x206F, 31}, {0x20A0, 0x20CF, 33},
      {0x2190, 0x21FF, 37}, {0x2200, 0x22FF, 38}, {0x2300, 0x23FF, 39}, {0x2500, 0x257F, 43}, {0x2580, 0x259F, 44},
      {0x25A0, 0x25FF, 45}, {0x2600, 0x26FF, 46}, {0x0192, 0x0192, 3}};
  for (auto [c, g] : glyphOfCharacter)
    for (const Block& b : BLOCKS)
      if (c >= b.first && c <= b.last) unicodeRange[b.bit / 32] |= 1u << (b.bit % 32);
  Bytes os2;
  os2.u16(4);
  os2.i16(ADVANCE);
  os2.u16(400), os2.u16(5);  // regular weight, normal width
  os2.u16(0);                // installable: no restriction on embedding
  os2.i16(5 * DOT_UNITS), os2.i16(8 * DOT_UNITS), os2.i16(0), os2.i16(DOT_UNITS);          // subscript
  os2.i16(5 * DOT_UNITS), os2.i16(8 * DOT_UNITS), os2.i16(0), os2.i16(5 * DOT_UNITS);      // superscript
  os2.i16(DOT_UNITS), os2.i16(4 * DOT_UNITS);                                              // strikeout
  os2.i16(0);
  const uint8_t panose[10] = {2, 11, 5, 9, 0, 0, 0, 0, 0, 0};  // sans, book weight, monospaced
  os2.bytes(panose);
  for (uint32_t r : unicodeRange) os2.u32(r);
  os2.tag("NONE");
  os2.u16(0x00C0);  // regular, and the line's height is the typographic ascender and descender
  os2.u16(glyphOfCharacter.begin()->first);
  os2.u16(std::prev(glyphOfCharacter.end())->first);
  os2.i16(ASCENDER), os2.i16(DESCENDER), os2.i16(0);
  os2.u16(ASCENDER), os2.u16(-DESCENDER);
  os2.u32(1), os2.u32(1u << 31);  // code pages Latin 1 and, bit 63, IBM PC (437)
  os2.i16(7 * DOT_UNITS), os2.i16(10 * DOT_UNITS);  // x-height and cap height of the 8x16 letters
  os2.u16(0), os2.u16(' '), os2.u16(1);
  tables["OS/2"] = std::move(os2.data());

  struct Name {
    unsigned id;
    std::string text;
  };
  std::string ps = postScriptName(names.family);
  std::vector<Name> nameList = {{0, names.copyright},
                                {1, names.family},
                                {2, "Regular"},
                                {3, "Zephyrine: " + names.family + " " + names.version},
                                {4, names.family},
                                {5, "Version " + names.version},
                                {6, ps.empty() ? "Zephyrine" : ps},
                                {13, names.licence}};
  std::erase_if(nameList, [](const Name& n) { return n.text.empty(); });
  Bytes name, strings;
  name.u16(0), name.u16(static_cast<unsigned>(nameList.size())), name.u16(6 + 12 * static_cast<unsigned>(nameList.size()));
  for (const Name& n : nameList) {
    std::vector<uint8_t> text = utf16be(n.text);
    if (text.size() > 0xFFFF || strings.size() + text.size() > 0xFFFF) throw std::invalid_argument("a name too long");
    name.u16(3), name.u16(1), name.u16(0x0409), name.u16(n.id);  // Windows, Unicode, English
    name.u16(static_cast<unsigned>(text.size())), name.u16(static_cast<unsigned>(strings.size()));
    strings.bytes(text);
  }
  name.bytes(strings.data());
  tables["name"] = std::move(name.data());

  Bytes post;
  post.u32(0x00030000);  // no glyph names
  post.u32(0);           // upright
  post.i16(-2 * DOT_UNITS), post.i16(DOT_UNITS);
  post.u32(1);  // fixed pitch
  for (int i = 0; i < 4; ++i) post.u32(0);
  tables["post"] = std::move(post.data());

  // The table directory, in the order of the tags' bytes, then the tables, each on 4 bytes.
  const unsigned numTables = static_cast<unsigned>(tables.size());
  unsigned tablePower = 1, tableLog = 0;
  while (tablePower * 2 <= numTables) tablePower *= 2, ++tableLog;
  Bytes file;
  file.u32(0x00010000);
  file.u16(numTables), file.u16(16 * tablePower), file.u16(tableLog), file.u16(16 * (numTables - tablePower));
  size_t offset = 12 + 16 * size_t(numTables);
  size_t headAt = 0;
  for (const auto& [tag, bytes] : tables) {
    for (char c : tag) file.u8(static_cast<uint8_t>(c));
    file.u32(checksum(bytes));
    file.u32(static_cast<uint32_t>(offset));
    file.u32(static_cast<uint32_t>(bytes.size()));
    if (tag == "head") headAt = offset;
    offset += (bytes.size() + 3) / 4 * 4;
  }
  for (const auto& [tag, bytes] : tables) {
    file.bytes(bytes);
    file.padTo4();
  }
  std::vector<uint8_t>& out = file.data();
  uint32_t adjustment = 0xB1B0AFBA - checksum(out);
  for (int i = 0; i < 4; ++i) out[headAt + 8 + i] = static_cast<uint8_t>(adjustment >> (24 - 8 * i));
  return out;
}

}  // namespace fontbuild
