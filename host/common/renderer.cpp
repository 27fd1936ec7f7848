#include "host/common/renderer.h"

#include <array>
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

}  // namespace

void scanText(const pc::VgaState& s, int64_t frame, TextScan& out) {
  TextGeometry g = textGeometry(s);
  out.columns = g.columns;
  out.lines = g.scanLines;
  out.dots = g.dots;
  out.lit.assign(static_cast<size_t>(g.columns) * g.scanLines + 1, 0);
  out.pair.resize(out.lit.size() - 1);
  for (int i = 0; i < 16; ++i) out.colours[i] = textColour(s, i);
  bool blink = s.attr[0x10] & 0x08;
  bool blinkHidden = (frame / TEXT_BLINK_FRAMES) & 1;
  bool lineGraphics = s.attr[0x10] & 0x04;
  bool cursorShown = !(s.crtc[0x0A] & 0x20) && !((frame / CURSOR_BLINK_FRAMES) & 1);
  int cursorStart = s.crtc[0x0A] & 0x1F, cursorEnd = s.crtc[0x0B] & 0x1F;
  uint32_t cursor = s.cursorAddress();
  const uint8_t* chars = s.planes[0].data();
  const uint8_t* attrs = s.planes[1].data();
  const uint8_t* font = s.planes[2].data();
  // A blinking cell's background has only the low eight colours, and its glyph goes dark
  // in the hidden half of the blink.
  uint8_t bgMask = blink ? 0x70 : 0xF0;
  uint8_t hideMask = blink && blinkHidden ? 0x80 : 0x00;
  uint16_t ninthDot = g.dots == 9 ? 1 : 0;

  // What a row of cells gives every one of its lines, worked out once a row.
  std::array<uint16_t, 256> glyph;  // the character's offset in the font
  std::array<uint16_t, 256> shown;  // which of a glyph line's dots, doubled as below, show
  std::array<uint8_t, 256> pairs;
  int cursorColumn = -1;
  uint32_t rowAddress = ~0u;
  // The scan lines run down the rows from the start address, and from the top of page 0
  // again below the line compare (see sourceOf).
  const int split = s.lineCompare();
  const uint32_t rowWords = s.crtc[0x13] * 2u;
  uint32_t address = s.startAddress();
  int glyphLine = 0;
  for (int y = 0; y < g.scanLines; ++y) {
    if (y == split) address = 0, glyphLine = 0;
    if (address != rowAddress) {
      rowAddress = address;
      cursorColumn = -1;
      for (int c = 0; c < g.columns; ++c) {
        uint32_t cell = (address + c) & 0x7FFF;
        uint8_t ch = chars[cell * 2];
        uint8_t at = attrs[cell * 2];
        glyph[c] = static_cast<uint16_t>(ch * 32);
        bool ninth = lineGraphics && ch >= 0xC0 && ch <= 0xDF;
        shown[c] = (at & hideMask) ? 0 : static_cast<uint16_t>(0x1FE | (ninth ? ninthDot : 0));
        pairs[c] = static_cast<uint8_t>((at & 0x0F) | (at & bgMask));
        if (cell == cursor) cursorColumn = c;
      }
    }
    uint16_t* lit = &out.lit[static_cast<size_t>(y) * g.columns];
    std::memcpy(&out.pair[static_cast<size_t>(y) * g.columns], pairs.data(), g.columns);
    const uint8_t* glyphs = font + glyphLine;
    // A glyph line as the cell's nine dots, the eighth repeated into the ninth place;
    // `shown` then keeps the ninth only for the line-drawing characters, and nothing while
    // the cell blinks dark.
    for (int c = 0; c < g.columns; ++c) {
      unsigned bits = glyphs[glyph[c]];
      lit[c] = static_cast<uint16_t>((bits << 1 | (bits & 1)) & shown[c]);
    }
    bool cursorLine = cursorShown && glyphLine >= cursorStart && glyphLine <= cursorEnd;
    if (cursorLine && cursorColumn >= 0) lit[cursorColumn] = static_cast<uint16_t>(0x1FE | ninthDot);
    if (++glyphLine == g.charHeight) glyphLine = 0, address += rowWords;
  }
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

}  // namespace host
