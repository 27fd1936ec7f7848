// ANSI art (.ans) as the art editors of the BBS days wrote it, played into cells. The file is
// code page 437 bytes, as those editors (and today's) write it; each byte is its glyph.
#pragma once
#include <span>
#include <string>

#include "tools/textart/cell_image.h"
#include "tools/textart/diagnostics.h"

namespace textart {

// Understands printable bytes as glyphs; CR, LF and TAB; SUB (1Ah) as the end of the art;
// ESC[ sequences: cursor moves (A B C D H f), save and restore (s u), clear screen (2J),
// erase in line (K), colours (m: 0, 1, 5, 7, 8, 22, 25, 27, 28, 30-37, 39, 40-47, 49 and the
// bright 90-97, 100-107) and PabloDraw's 24-bit colours (t), taken to the nearest colour of
// the 16. Anything else is skipped. A SAUCE record gives the width and the iCE flag and is
// not drawn. A line wraps when a glyph is written past the last column.
//
// The image is as wide as the art (the SAUCE record's width, else `width`, else 80; a SAUCE
// width other than a given `width` is refused) and as tall as the lowest row drawn.
CellImage readAnsi(std::span<const uint8_t> bytes, const std::string& name, const ArtLimits& limits,
                   Diagnostics& diagnostics, int width = 0);

// True when the bytes read as UTF-8 with at least one character beyond ASCII: then they are
// almost surely not code page 437, whose box and block glyphs rarely form UTF-8 sequences.
bool looksLikeUtf8(std::span<const uint8_t> bytes);

}  // namespace textart
