// A screen font as a TrueType font, for pages that show the magazine's text in a browser: each
// glyph's lit dots as squares of the outline, in 9-dot cells as the VGA draws them (codes
// C0h-DFh repeat their 8th column in the 9th, so that lines and blocks join across cells), one
// dot 16 units and a cell 144 by 256, so that at a font size of 16 pixels each dot is one
// pixel and the cell is the line's whole height.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fontbuild {

inline constexpr int DOT_UNITS = 16;
inline constexpr int UNITS_PER_EM = 16 * DOT_UNITS;  // the cell's height: ascender 12 dots, descender 4
inline constexpr int CELL_DOTS = 9;

struct Mapping {
  char32_t character;  // below U+10000
  uint8_t code;
};

struct FontNames {
  std::string family;     // "Zephyrine Sans Serif"
  std::string copyright;  // the notices, as they must travel with every copy
  std::string licence;    // the licence's text
  std::string version;    // "1.000"
};

// A rectangle of dots (columns x0 to x1, rows y0 to y1, both ends exclusive), top row 0.
struct DotRectangle {
  int x0, y0, x1, y1;
};

// The lit dots of one 9-dot cell as few rectangles: each row's runs, a run that the rows below
// repeat exactly carried down into one rectangle.
std::vector<DotRectangle> rectanglesOf(const unsigned char (&rows)[16], bool lineGraphics);

// The font: 256 glyphs x 16 rows in code page 437 order (bit 7 the left dot), each character
// of `mappings` shown by the glyph of its code. The tables a browser and an operating system
// need (head, hhea, maxp, OS/2, hmtx, cmap, loca, glyf, name, post), each with its checksum.
std::vector<uint8_t> trueTypeOf(std::span<const unsigned char, 4096> glyphs, std::span<const Mapping> mappings,
                                const FontNames& names);

}  // namespace fontbuild
