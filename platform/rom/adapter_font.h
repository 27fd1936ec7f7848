#pragma once

// The emulated VGA adapter's built-in 8x16 character set: 256 glyphs x 16
// scan lines in CP437 order, one byte per scan line (top first), bit 7 =
// leftmost pixel. Source: adapter-font-8x16.txt beside this header.

namespace pc::rom {

extern const unsigned char ADAPTER_FONT_8X16[4096];

} // namespace pc::rom
