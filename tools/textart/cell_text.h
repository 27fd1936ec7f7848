// Cell text (.zart): text-mode art that an artist can draw and change in any text editor.
// A header gives the size and names the colours, then come two layers of the same size: the
// glyphs as UTF-8 text, and the attributes as one key letter a cell.
//
//   # a comment
//   width 12
//   height 2
//   colour . 07   light grey on black    (key, then background and foreground in hex)
//   colour W 1F   bright white on blue
//   text
//   ┌──────────┐
//   └ Welcome! ┘
//   attributes
//   ............
//   .WWWWWWWWWW.
//
// The whole format is described in assets/art/README.md.
#pragma once
#include <span>
#include <string>

#include "tools/textart/cell_image.h"
#include "tools/textart/diagnostics.h"

namespace textart {

// Refuses, naming the line (and the column in a layer), anything that is not exactly this
// format, and glyphs that code page 437 cannot show.
CellImage readCellText(std::span<const uint8_t> bytes, const std::string& name, const ArtLimits& limits);

}  // namespace textart
