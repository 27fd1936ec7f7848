#include "host/common/renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdio>
#include <cstring>

namespace host {

namespace {

uint32_t dacColour(const pc::VgaState& s, int index) {
  auto expand = [](uint8_t v) { return static_cast<uint32_t>((v & 63) << 2 | (v & 63) >> 4); };
  index &= s.dacMask;
  return expand(s.dac[index * 3]) << 16 | expand(s.dac[index * 3 + 1]) << 8 | expand(s.dac[index * 3 + 2]);
}

// A text colour 0..15 through the palette registers and the colour select to the DAC.
uint32_t textColour(const pc::VgaState& s, int colour) {
  int value = s.attr[colour] & 0x3F;
  uint8_t mode = s.attr[0x10], select = s.attr[0x14];
  int index = (mode & 0x80) ? (value & 0x0F) | (select & 0x03) << 4 : value;
  index |= (select & 0x0C) << 4;
  return dacColour(s, index);
}

struct TextGeometry {
  int columns, rows, charHeight, dots, scanLines;
};

TextGeometry textGeometry(const pc::VgaState& s) {
  TextGeometry g;
  g.columns = s.crtc[0x01] + 1;
  g.charHeight = (s.crtc[0x09] & 0x1F) + 1;
  g.dots = (s.seq[1] & 0x01) ? 8 : 9;
  g.scanLines = (s.crtc[0x12] | (s.crtc[0x07] & 0x02) << 7 | (s.crtc[0x07] & 0x40) << 3) + 1;
  g.rows = g.scanLines / g.charHeight;
  return g;
}

// Which line of which page a scan line shows: below the line compare, the top of page 0.
struct Source {
  uint32_t address;  // word address of the row's first cell
  int glyphLine;
};

Source sourceOf(const pc::VgaState& s, const TextGeometry& g, int scanLine) {
  int split = s.lineCompare();
  uint32_t base = s.startAddress();
  int line = scanLine;
  if (scanLine >= split) {
    base = 0;
    line = scanLine - split;
  }
  int offset = s.crtc[0x13] * 2;  // words per row
  return {base + static_cast<uint32_t>((line / g.charHeight) * offset), line % g.charHeight};
}

// What every line of a text frame is scanned with: the adapter's settings at that frame.
struct TextSettings {
  TextSettings(const pc::VgaState& s, int64_t frame)
      : g(textGeometry(s)),
        chars(s.planes[0].data()),
        attrs(s.planes[1].data()),
        font(s.planes[2].data()),
        lineGraphics(s.attr[0x10] & 0x04),
        ninthDot(g.dots == 9 ? 1 : 0),
        cursorShown(!(s.crtc[0x0A] & 0x20) && !((frame / CURSOR_BLINK_FRAMES) & 1)),
        cursorStart(s.crtc[0x0A] & 0x1F),
        cursorEnd(s.crtc[0x0B] & 0x1F),
        cursor(s.cursorAddress()),
        split(s.lineCompare()),
        rowWords(s.crtc[0x13] * 2u),
        start(s.startAddress()) {
    // A blinking cell's background has only the low eight colours, and its glyph goes dark
    // in the hidden half of the blink.
    bool blink = s.attr[0x10] & 0x08;
    bgMask = blink ? 0x70 : 0xF0;
    hideMask = blink && ((frame / TEXT_BLINK_FRAMES) & 1) ? 0x80 : 0x00;
  }
  // Which column of the row of cells at `address` shows the cursor on a line with glyph
  // line `glyphLine`, or -1.
  int cursorColumn(uint32_t address, int glyphLine) const {
    if (!cursorShown || glyphLine < cursorStart || glyphLine > cursorEnd || cursor > 0x7FFF) return -1;
    uint32_t c = (cursor - address) & 0x7FFF;
    return c < static_cast<uint32_t>(g.columns) ? static_cast<int>(c) : -1;
  }

  TextGeometry g;
  const uint8_t *chars, *attrs, *font;
  uint8_t bgMask = 0, hideMask = 0;
  bool lineGraphics;
  uint16_t ninthDot;
  bool cursorShown;
  int cursorStart, cursorEnd;
  uint32_t cursor;
  int split;
  uint32_t rowWords, start;
};

// What a row of cells gives every one of its lines, worked out once a row.
struct CellRow {
  void load(const TextSettings& t, uint32_t rowAddress) {
    address = rowAddress;
    for (int c = 0; c < t.g.columns; ++c) {
      uint32_t cell = (address + c) & 0x7FFF;
      uint8_t ch = t.chars[cell * 2];
      uint8_t at = t.attrs[cell * 2];
      glyph[c] = static_cast<uint16_t>(ch * 32);
      bool ninth = t.lineGraphics && ch >= 0xC0 && ch <= 0xDF;
      shown[c] = (at & t.hideMask) ? 0 : static_cast<uint16_t>(0x1FE | (ninth ? t.ninthDot : 0));
      pairs[c] = static_cast<uint8_t>((at & 0x0F) | (at & t.bgMask));
    }
  }
  // One of its lines: the glyph line as the cell's nine dots, the eighth repeated into the
  // ninth place; `shown` then keeps the ninth only for the line-drawing characters, and
  // nothing while the cell blinks dark.
  void line(const TextSettings& t, int glyphLine, int cursorColumn, uint16_t* lit, uint8_t* pair) const {
    std::memcpy(pair, pairs.data(), t.g.columns);
    const uint8_t* glyphs = t.font + glyphLine;
    for (int c = 0; c < t.g.columns; ++c) {
      unsigned bits = glyphs[glyph[c]];
      lit[c] = static_cast<uint16_t>((bits << 1 | (bits & 1)) & shown[c]);
    }
    if (cursorColumn >= 0) lit[cursorColumn] = static_cast<uint16_t>(0x1FE | t.ninthDot);
  }

  uint32_t address = ~0u;
  std::array<uint16_t, 256> glyph;  // the character's offset in the font
  std::array<uint16_t, 256> shown;  // which of a glyph line's dots, doubled as above, show
  std::array<uint8_t, 256> pairs;
};

// The scan lines run down the rows from the start address, and from the top of page 0
// again below the line compare (see sourceOf); `each(y, address, glyphLine)` for each.
template <typename Each>
void forEachLine(const TextSettings& t, Each each) {
  uint32_t address = t.start;
  int glyphLine = 0;
  for (int y = 0; y < t.g.scanLines; ++y) {
    if (y == t.split) address = 0, glyphLine = 0;
    each(y, address, glyphLine);
    if (++glyphLine == t.g.charHeight) glyphLine = 0, address += t.rowWords;
  }
}

void sizeScan(const TextSettings& t, const pc::VgaState& s, TextScan& out) {
  out.columns = t.g.columns;
  out.lines = t.g.scanLines;
  out.dots = t.g.dots;
  out.lit.assign(static_cast<size_t>(t.g.columns) * t.g.scanLines + 1, 0);
  out.pair.resize(out.lit.size() - 1);
  for (int i = 0; i < 16; ++i) out.colours[i] = textColour(s, i);
}

}  // namespace

void scanText(const pc::VgaState& s, int64_t frame, TextScan& out) {
  TextSettings t(s, frame);
  sizeScan(t, s, out);
  CellRow row;
  forEachLine(t, [&](int y, uint32_t address, int glyphLine) {
    if (address != row.address) row.load(t, address);
    size_t at = static_cast<size_t>(y) * t.g.columns;
    row.line(t, glyphLine, t.cursorColumn(address, glyphLine), &out.lit[at], &out.pair[at]);
  });
}

void drawText(const TextScan& scan, Frame& out) {
  out.width = scan.width();
  out.height = scan.lines;
  out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (int y = 0; y < scan.lines; ++y) {
    const uint16_t* lit = &scan.lit[static_cast<size_t>(y) * scan.columns];
    const uint8_t* pair = &scan.pair[static_cast<size_t>(y) * scan.columns];
    uint32_t* px = &out.pixels[static_cast<size_t>(y) * out.width];
    for (int c = 0; c < scan.columns; ++c) {
      uint32_t fg = scan.colours[pair[c] & 0x0F], bg = scan.colours[pair[c] >> 4];
      for (int d = 0; d < scan.dots; ++d) *px++ = (lit[c] >> (8 - d)) & 1 ? fg : bg;
    }
  }
}

namespace {

void renderGraphics(const pc::VgaState& s, Frame& out) {
  out.width = 320;
  out.height = 200;
  if (!(s.attr[0x10] & 0x40) || !(s.seq[4] & 0x08)) {  // only the 256-colour chained mode
    out.pixels.assign(320 * 200, 0);
    return;
  }
  out.pixels.resize(320 * 200);
  std::array<uint32_t, 256> colours;
  for (int i = 0; i < 256; ++i) colours[i] = dacColour(s, i);
  // Chained, pixel i is at offset start + i of plane i % 4; the start is a whole word.
  uint32_t start = static_cast<uint32_t>(s.startAddress()) * 4;
  uint32_t* px = out.pixels.data();
  for (int i = 0; i < 320 * 200; i += 4) {
    uint32_t offset = (start + i) & 0xFFFF;
    for (int plane = 0; plane < 4; ++plane) px[i + plane] = colours[s.planes[plane][offset]];
  }
}

// Code page 437 as it shows on screen, control codes as their glyphs.
constexpr const char* CP437[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};

template <typename CellText>
std::string dumpRows(const pc::VgaState& s, CellText cellText) {
  if (s.graphicsMode()) return "mode 13h\n";
  std::vector<TextCell> cells = screenCells(s);
  std::string text;
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    for (int c = 0; c < SCREEN_COLUMNS; ++c) {
      const TextCell& cell = cells[static_cast<size_t>(r * SCREEN_COLUMNS + c)];
      text += cellText(cell.code, cell.attribute);
    }
    text += '\n';
  }
  return text;
}

}  // namespace

std::vector<TextCell> screenCells(const pc::VgaState& s) {
  if (s.graphicsMode()) return {};
  TextGeometry g = textGeometry(s);
  std::vector<TextCell> cells;
  cells.reserve(SCREEN_ROWS * SCREEN_COLUMNS);
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    Source src = sourceOf(s, g, r * g.charHeight);
    for (int c = 0; c < SCREEN_COLUMNS; ++c) {
      uint32_t address = ((src.address + c) & 0x7FFF) * 2;
      cells.push_back({s.planes[0][address], s.planes[1][address]});
    }
  }
  return cells;
}

const char* cp437ToUtf8(uint8_t code) { return CP437[code]; }

void renderFrame(const pc::VgaState& vga, int64_t frameNumber, Frame& out) {
  if (vga.graphicsMode()) {
    renderGraphics(vga, out);
  } else {
    TextScan scan;
    scanText(vga, frameNumber, scan);
    drawText(scan, out);
  }
}

bool hasBlinkingContent(const pc::VgaState& s) {
  if (s.graphicsMode()) return false;
  if (!(s.crtc[0x0A] & 0x20)) return true;
  if (!(s.attr[0x10] & 0x08)) return false;
  TextGeometry g = textGeometry(s);
  for (int y = 0; y < g.scanLines; y += g.charHeight) {
    Source src = sourceOf(s, g, y);
    for (int c = 0; c < g.columns; ++c)
      if (s.planes[1][(((src.address + c) & 0x7FFF) * 2)] & 0x80) return true;
  }
  return false;
}

std::string screenText(const pc::VgaState& vga) {
  return dumpRows(vga, [](uint8_t ch, uint8_t) { return std::string(CP437[ch]); });
}

std::string readableText(const pc::VgaState& vga) {
  if (vga.graphicsMode()) return {};
  std::string text = screenText(vga), out;
  size_t kept = 0;  // the length of `out` up to its last line with text
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    std::string_view line(text.data() + at, end - at);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    out.append(line);
    out += '\n';
    if (!line.empty()) kept = out.size();
    at = end + 1;
  }
  out.resize(kept);
  return out;
}

std::string screenAttributes(const pc::VgaState& vga) {
  return dumpRows(vga, [](uint8_t, uint8_t at) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", at);
    return std::string(hex);
  });
}

namespace {

// Whether any cell of the row of `columns` cells at `address` lies in a written block of
// `blocks` (planes 0 and 1: a cell's character and attribute at twice its address).
bool rowWritten(const std::bitset<pc::VGA_BLOCKS>& blocks, uint32_t address, int columns) {
  constexpr uint32_t CELLS_A_BLOCK = pc::VGA_BLOCK_BYTES / 2;
  uint32_t first = (address & 0x7FFF) / CELLS_A_BLOCK;
  uint32_t last = ((address + static_cast<uint32_t>(columns) - 1) & 0x7FFF) / CELLS_A_BLOCK;
  auto any = [&](uint32_t from, uint32_t to) {
    for (uint32_t b = from; b <= to; ++b)
      if (blocks.test(b)) return true;
    return false;
  };
  if (last >= first) return any(first, last);
  return any(first, 0x7FFF / CELLS_A_BLOCK) || any(0, last);  // round the end of text memory
}

// Where the line `now` differs from `was`, both `n` long: from the first different
// element up to the last; begin == end where they are the same.
template <typename T>
std::pair<int, int> differing(const T* now, const T* was, int n) {
  int begin = 0, end = n;
  while (begin < n && now[begin] == was[begin]) ++begin;
  if (begin == n) return {0, 0};
  while (now[end - 1] == was[end - 1]) --end;
  return {begin, end};
}

}  // namespace

void MonitorPicture::update(const pc::Vga& vga, int64_t frameNumber) {
  vga.refresh(copy_, written_);
  if (copy_.state.graphicsMode()) {
    updateGraphics();
  } else {
    updateText(frameNumber);
  }
  drawn_ = true;
}

void MonitorPicture::updateText(int64_t frame) {
  const pc::VgaState& s = copy_.state;
  TextSettings t(s, frame);
  const bool fresh = !drawn_ || !text_ || written_.everything || t.g.columns != scan_.columns ||
                     t.g.scanLines != scan_.lines || t.g.dots != scan_.dots;
  text_ = true;
  if (fresh) {
    scanText(s, frame, scan_);
    sources_.resize(t.g.scanLines);
    forEachLine(t, [&](int y, uint32_t address, int glyphLine) {
      sources_[y] = {address, glyphLine, t.cursorColumn(address, glyphLine)};
    });
    changes_.all = true;
  } else {
    changes_.all = false;
    changes_.runs.clear();
    // A new font (plane 2) or a new way of showing the glyphs changes every line (other
    // cells, 8 or 9 dots, make a new scan altogether); else a line is scanned again when
    // it shows another part of memory, gains or loses the cursor, or shows cells that
    // were written.
    const bool everyLine = written_.blocks[2].any() || bgMask_ != t.bgMask || hideMask_ != t.hideMask ||
                           lineGraphics_ != t.lineGraphics;
    const std::bitset<pc::VGA_BLOCKS> cells = written_.blocks[0] | written_.blocks[1];
    const bool anyCells = cells.any();
    const int columns = t.g.columns;
    CellRow row;
    uint32_t checked = ~0u;
    bool checkedWritten = false;
    std::array<uint16_t, 256> lit;
    std::array<uint8_t, 256> pair;
    forEachLine(t, [&](int y, uint32_t address, int glyphLine) {
      LineSource source{address, glyphLine, t.cursorColumn(address, glyphLine)};
      bool again = everyLine || source != sources_[y];
      sources_[y] = source;
      if (!again && anyCells) {
        if (address != checked) checked = address, checkedWritten = rowWritten(cells, address, columns);
        again = checkedWritten;
      }
      if (!again) return;
      if (address != row.address) row.load(t, address);
      row.line(t, glyphLine, source.cursorColumn, lit.data(), pair.data());
      const size_t at = static_cast<size_t>(y) * columns;
      auto [litFrom, litTo] = differing(lit.data(), &scan_.lit[at], columns);
      auto [pairFrom, pairTo] = differing(pair.data(), &scan_.pair[at], columns);
      if (litFrom == litTo && pairFrom == pairTo) return;
      int begin = litFrom == litTo ? pairFrom : pairFrom == pairTo ? litFrom : std::min(litFrom, pairFrom);
      int end = std::max(litTo, pairTo);
      std::memcpy(&scan_.lit[at], lit.data(), columns * sizeof lit[0]);
      std::memcpy(&scan_.pair[at], pair.data(), columns);
      changes_.runs.push_back(Run{y, begin * t.g.dots, end * t.g.dots});
    });
    // New colours reach every cell.
    std::array<uint32_t, 16> colours;
    for (int i = 0; i < 16; ++i) colours[i] = textColour(s, i);
    if (colours != scan_.colours) {
      scan_.colours = colours;
      changes_.runs.clear();
      for (int y = 0; y < t.g.scanLines; ++y) changes_.runs.push_back(Run{y, 0, scan_.width()});
    }
  }
  bgMask_ = t.bgMask, hideMask_ = t.hideMask, lineGraphics_ = t.lineGraphics;
}

void MonitorPicture::updateGraphics() {
  const pc::VgaState& s = copy_.state;
  const bool enabled = (s.attr[0x10] & 0x40) && (s.seq[4] & 0x08);
  const uint32_t start = static_cast<uint32_t>(s.startAddress()) * 4;
  const bool fresh = !drawn_ || text_ || written_.everything;
  std::array<uint32_t, 256> colours = colours_;
  if (fresh || written_.colours)
    for (int i = 0; i < 256; ++i) colours[i] = dacColour(s, i);
  text_ = false;
  if (fresh) {
    renderGraphics(s, picture_);
    changes_.all = true;
  } else {
    changes_.all = false;
    changes_.runs.clear();
    const bool recoloured = enabled && colours != colours_;
    if (enabled != enabled_ || (enabled && start != start_) || (recoloured && !written_.changed.empty())) {
      // Every pixel can have changed: all drawn again, and compared row by row.
      renderGraphics(s, redrawn_);
      for (int y = 0; y < 200; ++y) {
        auto [from, to] = differing(&redrawn_.pixels[y * 320], &picture_.pixels[y * 320], 320);
        if (from < to) changes_.runs.push_back(Run{y, from, to});
      }
      std::swap(picture_, redrawn_);
    } else if (recoloured) {
      // New colours alone (a fade): the pixels of the colours that changed, row by row.
      std::array<bool, 256> changed;
      for (int i = 0; i < 256; ++i) changed[i] = colours[i] != colours_[i];
      uint32_t* px = picture_.pixels.data();
      for (int y = 0; y < 200; ++y) {
        int from = 320, to = 0;
        for (int x = 0; x < 320; x += 4) {
          uint32_t offset = (start + y * 320 + x) & 0xFFFF;
          for (int p = 0; p < 4; ++p) {
            uint8_t index = s.planes[p][offset];
            if (!changed[index]) continue;
            px[y * 320 + x + p] = colours[index];
            from = std::min(from, x + p), to = x + p + 1;
          }
        }
        if (from < to) changes_.runs.push_back(Run{y, from, to});
      }
    } else if (enabled) {
      // Only the changed bytes' pixels: chained, pixel i is at offset start + i of plane
      // i % 4, and the offsets a picture reads are whole words (multiples of four).
      changedPixels_.clear();
      for (const pc::VgaChanges::Block& block : written_.changed) {
        for (uint64_t bytes = block.bytes & 0x1111111111111111u; bytes != 0; bytes &= bytes - 1) {
          uint32_t offset = block.block * pc::VGA_BLOCK_BYTES + std::countr_zero(bytes);
          uint32_t i = (offset - start) & 0xFFFF;
          if (i >= 320 * 200) continue;
          uint32_t colour = colours[s.planes[block.plane][offset]];
          uint32_t& pixel = picture_.pixels[i + block.plane];
          if (pixel == colour) continue;
          pixel = colour;
          changedPixels_.push_back(i + block.plane);
        }
      }
      // In runs along the rows; pixels a few apart share one, as each run costs the
      // scaler a little of its own.
      constexpr uint32_t GAP = 16;
      std::sort(changedPixels_.begin(), changedPixels_.end());
      for (uint32_t at : changedPixels_) {
        int y = static_cast<int>(at / 320), x = static_cast<int>(at % 320);
        Run* last = changes_.runs.empty() ? nullptr : &changes_.runs.back();
        if (last && last->line == y && static_cast<uint32_t>(x - last->end) < GAP) {
          last->end = x + 1;
        } else {
          changes_.runs.push_back(Run{y, x, x + 1});
        }
      }
    }
  }
  enabled_ = enabled, start_ = start, colours_ = colours;
}

}  // namespace host
