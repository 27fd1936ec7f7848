#include "tools/textart/ansi.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "tools/textart/cp437.h"
#include "tools/textart/sauce.h"

namespace textart {

namespace {

constexpr uint8_t ESC = 0x1B, SUB = 0x1A;
constexpr int MAX_PARAMETERS = 16;
constexpr int MAX_PARAMETER = 9999;  // more than any screen; keeps the arithmetic small
// The cursor may go far below what the art may hold (drawing there is refused, naming the
// row); the bound only keeps the arithmetic small.
constexpr int ROW_LIMIT = 1 << 24;

// The 16 colours of the text palette in 8-bit RGB, for PabloDraw's 24-bit colours.
constexpr std::array<std::array<int, 3>, 16> COLOURS = {{
    {0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {0, 170, 170}, {170, 0, 0}, {170, 0, 170}, {170, 85, 0}, {170, 170, 170},
    {85, 85, 85}, {85, 85, 255}, {85, 255, 85}, {85, 255, 255}, {255, 85, 85}, {255, 85, 255}, {255, 255, 85},
    {255, 255, 255},
}};
// ANSI numbers colours red-first (1 red, 4 blue); the attribute byte blue-first.
constexpr std::array<int, 8> ANSI_TO_VGA = {0, 4, 2, 6, 1, 5, 3, 7};

int nearestColour(int r, int g, int b, int count) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < count; ++i) {
    long dr = r - COLOURS[i][0], dg = g - COLOURS[i][1], db = b - COLOURS[i][2];
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = i;
  }
  return best;
}

struct Pen {
  int foreground = 7, background = 0;  // 0-7, or 0-15 when a 24-bit colour chose a bright one
  bool bold = false, blink = false, inverse = false, conceal = false;

  uint8_t attribute() const {
    int fg = foreground | (bold ? 8 : 0);
    int bg = background | (blink ? 8 : 0);
    if (inverse) std::swap(fg, bg);
    if (conceal) fg = bg;
    return static_cast<uint8_t>((fg & 0x0F) | (bg & 0x0F) << 4);
  }
};

class AnsiPlayer {
 public:
  AnsiPlayer(const std::string& name, int width, const ArtLimits& limits, bool ice, Diagnostics& diagnostics)
      : name_(name), width_(width), ice_(ice), diagnostics_(diagnostics), grid_(name, width, limits) {}

  void play(std::span<const uint8_t> art) {
    size_t i = 0;
    while (i < art.size()) {
      uint8_t b = art[i++];
      if (b == SUB) break;
      switch (b) {
        case '\r': column_ = 0; break;
        case '\n': row_ = std::min(row_ + 1, ROW_LIMIT); break;
        case '\t': column_ = std::min((std::min(column_, width_ - 1) / 8 + 1) * 8, width_ - 1); break;
        case ESC:
          if (i < art.size() && art[i] == '[') i = sequence(art, i + 1);
          break;
        default: glyph(b); break;
      }
    }
  }

  const CellImage& image() const { return grid_.image(); }
  bool usedBit7() const { return grid_.image().anyAttributeBit7(); }

 private:
  void glyph(uint8_t b) {
    if (column_ >= width_) {  // the line was full: this glyph begins the next one
      column_ = 0;
      row_ = std::min(row_ + 1, ROW_LIMIT);
    }
    grid_.put(row_, column_, b, pen_.attribute());
    ++column_;
  }

  // Reads the parameters and final byte of ESC[..., acts on it, and returns where the
  // sequence ends. A sequence cut off by the end of the file is dropped.
  size_t sequence(std::span<const uint8_t> art, size_t i) {
    std::vector<int> params;
    int value = -1;  // -1: this parameter was not given
    bool privateMode = false;
    for (; i < art.size(); ++i) {
      uint8_t b = art[i];
      if (b >= '0' && b <= '9') {
        value = std::min((value < 0 ? 0 : value) * 10 + (b - '0'), MAX_PARAMETER);
      } else if (b == ';') {
        if (params.size() < MAX_PARAMETERS) params.push_back(value);
        value = -1;
      } else if (b >= 0x3C && b <= 0x3F) {
        privateMode = true;  // ESC[?7h and the like: modes of a terminal, not of the art
      } else if (b >= 0x40 && b <= 0x7E) {
        if (params.size() < MAX_PARAMETERS) params.push_back(value);
        if (!privateMode) command(b, params);
        return i + 1;
      } else if (b < 0x20 || b > 0x7E) {
        return i;  // not a sequence after all: the byte is played normally
      }
    }
    return i;
  }

  static int param(const std::vector<int>& p, size_t k, int fallback) {
    return k < p.size() && p[k] >= 0 ? p[k] : fallback;
  }

  void command(uint8_t final, const std::vector<int>& p) {
    int n = std::max(param(p, 0, 1), 1);
    switch (final) {
      case 'A': row_ = std::max(row_ - n, 0); clampColumn(); break;
      case 'B': row_ = std::min(row_ + n, ROW_LIMIT); clampColumn(); break;
      case 'C': column_ = std::min(std::min(column_, width_ - 1) + n, width_ - 1); break;
      case 'D': column_ = std::max(std::min(column_, width_ - 1) - n, 0); break;
      case 'H':
      case 'f':
        row_ = std::min(std::max(param(p, 0, 1), 1) - 1, ROW_LIMIT);
        column_ = std::min(std::max(param(p, 1, 1), 1) - 1, width_ - 1);
        break;
      case 's': savedRow_ = row_, savedColumn_ = column_; break;
      case 'u': row_ = savedRow_, column_ = savedColumn_; break;
      case 'J':
        if (param(p, 0, 0) == 2) {
          grid_.clear();
          row_ = column_ = 0;
        }
        break;
      case 'K': eraseInLine(param(p, 0, 0)); break;
      case 'm': colours(p); break;
      case 't': trueColour(p); break;
      default: break;  // h, l and the rest change nothing in the picture
    }
  }

  void clampColumn() { column_ = std::min(column_, width_ - 1); }

  void eraseInLine(int mode) {
    int from = mode == 0 ? std::min(column_, width_) : 0;
    int to = mode == 1 ? std::min(column_, width_ - 1) : width_ - 1;
    for (int c = from; c <= to; ++c) grid_.put(row_, c, BLANK_CHARACTER, pen_.attribute());
  }

  void colours(const std::vector<int>& p) {
    for (size_t k = 0; k < p.size(); ++k) {
      int v = p[k] < 0 ? 0 : p[k];
      if (v == 0) pen_ = Pen{};
      else if (v == 1) pen_.bold = true;
      else if (v == 5 || v == 6) pen_.blink = true;
      else if (v == 7) pen_.inverse = true;
      else if (v == 8) pen_.conceal = true;
      else if (v == 22) pen_.bold = false;
      else if (v == 25) pen_.blink = false;
      else if (v == 27) pen_.inverse = false;
      else if (v == 28) pen_.conceal = false;
      else if (v >= 30 && v <= 37) pen_.foreground = ANSI_TO_VGA[v - 30];
      else if (v == 39) pen_.foreground = 7;
      else if (v >= 40 && v <= 47) pen_.background = ANSI_TO_VGA[v - 40];
      else if (v == 49) pen_.background = 0;
      else if (v >= 90 && v <= 97) pen_.foreground = ANSI_TO_VGA[v - 90], pen_.bold = true;
      else if (v >= 100 && v <= 107) pen_.background = ANSI_TO_VGA[v - 100], pen_.blink = true;
    }
  }

  // PabloDraw: ESC[0;R;G;Bt sets the background, ESC[1;R;G;Bt the foreground.
  void trueColour(const std::vector<int>& p) {
    if (p.size() != 4) return;
    int r = std::min(param(p, 1, 0), 255), g = std::min(param(p, 2, 0), 255), b = std::min(param(p, 3, 0), 255);
    if (param(p, 0, 0) == 1) {
      int c = nearestColour(r, g, b, 16);
      pen_.foreground = c & 7;
      pen_.bold = c & 8;
    } else if (param(p, 0, 0) == 0) {
      // Without iCE colours a background has only the eight dark colours.
      int c = nearestColour(r, g, b, ice_ ? 16 : 8);
      pen_.background = c & 7;
      pen_.blink = c & 8;
    }
    if (!warnedTrueColour_) {
      diagnostics_.warn(name_, 0, "24-bit colours are shown as the nearest of the 16 text colours");
      warnedTrueColour_ = true;
    }
  }

  std::string name_;
  int width_;
  bool ice_;
  Diagnostics& diagnostics_;
  CellGrid grid_;
  Pen pen_;
  int row_ = 0, column_ = 0, savedRow_ = 0, savedColumn_ = 0;
  bool warnedTrueColour_ = false;
};

}  // namespace

bool looksLikeUtf8(std::span<const uint8_t> bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  bool beyondAscii = false;
  size_t pos = 0;
  while (pos < text.size() && text[pos] != SUB) {  // what follows the end of the art is no art
    if (static_cast<uint8_t>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    if (!nextUtf8(text, pos)) return false;
    beyondAscii = true;
  }
  return beyondAscii;
}

CellImage readAnsi(std::span<const uint8_t> bytes, const std::string& name, const ArtLimits& limits,
                   Diagnostics& diagnostics, int width) {
  SaucedArt file = splitSauce(bytes);
  bool ice = false;
  if (file.sauce && file.sauce->dataType == 1) {
    int said = file.sauce->tInfo1;
    checkWidth(said, limits, name, "its SAUCE record says " + std::to_string(said) + " columns");
    if (said > 0 && width > 0 && said != width)
      throw SourceError(name, 0,
                        "its SAUCE record says " + std::to_string(said) + " columns, not the " +
                            std::to_string(width) + " it is given");
    if (said > 0) width = said;
    ice = file.sauce->iceColours();
  }
  if (width <= 0) width = TEXT_COLUMNS;
  checkWidth(width, limits, name, "is " + std::to_string(width) + " columns wide");
  if (looksLikeUtf8(file.art))
    diagnostics.warn(name, 0,
                     "looks like UTF-8, but ANSI art is read as code page 437 bytes: save it from the art "
                     "editor in code page 437");
  AnsiPlayer player(name, width, limits, ice, diagnostics);
  player.play(file.art);
  if (ice && player.usedBit7())
    diagnostics.warn(name, 0,
                     "uses iCE colours: the magazine keeps the blink attribute, so its bright backgrounds blink");
  return player.image();
}

}  // namespace textart
