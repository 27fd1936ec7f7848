// The art builder's work: one art source (ANSI, XBin, binary text or cell text) read into
// cells of the size its add_art() asks for, and the C++ header and source that compile those
// cells into the magazine.
#pragma once
#include <filesystem>
#include <string>

#include "tools/textart/cell_image.h"
#include "tools/textart/diagnostics.h"

namespace artbuild {

// The size add_art() gives, 0 where it gives none.
struct ArtShape {
  int width = 0;
  int height = 0;
};

// The tallest image: 409 rows of 80 cells are the most that one 64 KB segment, as far as a
// far pointer of the DOS program reaches, holds.
constexpr int MAX_ROWS = 65535 / (textart::TEXT_COLUMNS * 2);

// Reads the source, its kind known by its extension (.ans, .xb, .bin, .zart), and makes it
// the shape asked for: ANSI art, which ends at its last row drawn, is filled out with blank
// rows to the height asked for (or its SAUCE record's line count); every other kind states
// its size, which must be the one asked for. Refuses, naming the file and the line or
// offset, a damaged source and art of another size.
textart::CellImage readArtSource(const std::filesystem::path& source, const ArtShape& shape,
                                 textart::Diagnostics& diagnostics);

// NAME is a C++ constant's name in UPPER_SNAKE case.
bool validArtName(const std::string& name);

struct GeneratedArt {
  std::string header;  // declares NAME_WIDTH, NAME_HEIGHT and NAME[]
  std::string source;  // defines NAME[]
};

// `headerPath` is how the source includes the header ("assets/art/start_screen.h");
// `sourceName` names the art source in their comments.
GeneratedArt generateArt(const std::string& name, const textart::CellImage& image, const std::string& headerPath,
                         const std::string& sourceName);

}  // namespace artbuild
