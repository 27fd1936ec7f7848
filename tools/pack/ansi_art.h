// ANSI art (.ans) as the art editors of the BBS days wrote it, played into 80-column cells.
#pragma once
#include <span>
#include <string>

#include "tools/pack/article.h"
#include "tools/pack/diagnostics.h"

namespace pack {

// Understands printable bytes as glyphs; CR, LF and TAB; SUB (1Ah) as the end of the art;
// ESC[ sequences: cursor moves (A B C D H f), save and restore (s u), clear screen (2J),
// erase in line (K), colours (m: 0, 1, 5, 7, 8, 22, 25, 27, 28, 30-37, 39, 40-47, 49 and the
// bright 90-97, 100-107) and PabloDraw's 24-bit colours (t), taken to the nearest colour of
// the 16. Anything else is skipped. A SAUCE record gives the width (at most 80) and the iCE
// flag and is not drawn. A line wraps when a glyph is written past the last column.
Article convertAnsi(std::span<const uint8_t> bytes, const std::string& name, Diagnostics& diagnostics);

}  // namespace pack
