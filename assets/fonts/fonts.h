#pragma once
#include <cstdint>

// The magazine's seven screen fonts, in the order of their file numbers.
// Each is 256 glyphs x 16 scan lines in CP437 order, one byte per scan line
// (top first), bit 7 = leftmost pixel: the layout the VGA adapter takes
// for an 8x16 character set. Sources: the .txt files beside this header.

namespace assets {

extern const unsigned char FONT_SANS_SERIF[4096];  // 0-sans-serif.txt
extern const unsigned char FONT_ANTIQUE[4096];     // 1-antique.txt
extern const unsigned char FONT_FRESNO[4096];      // 2-fresno.txt
extern const unsigned char FONT_FUTURE[4096];      // 3-future.txt
extern const unsigned char FONT_ROMAN[4096];       // 4-roman.txt
extern const unsigned char FONT_LARGE[4096];       // 5-large.txt
extern const unsigned char FONT_SCRIPT[4096];      // 6-script.txt

} // namespace assets

// The font setting's choices, in picker order.
constexpr int16_t FONT_COUNT = 7;
extern const uint8_t* const FONTS[FONT_COUNT];
extern const char* const FONT_NAMES[FONT_COUNT];
