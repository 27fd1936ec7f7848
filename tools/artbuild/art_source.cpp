/*
 * Turns one art source into an image of text cells, and such an image into the text of a C++
 * header and source. readArtSource chooses a reader by the file's extension, derives the size
 * limits from the shape asked for, and holds the finished image against that shape, throwing
 * SourceError on a mismatch. generateArt only builds strings and writes no file. It checks neither
 * name nor size, so the name has to pass validArtName first and the image should come from
 * readArtSource. Nothing is kept between calls.
 */
#include "tools/artbuild/art_source.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "tools/textart/ansi.h"
#include "tools/textart/binary_text.h"
#include "tools/textart/cell_text.h"
#include "tools/textart/sauce.h"
#include "tools/textart/source_file.h"
#include "tools/textart/xbin.h"

namespace artbuild {

namespace {

using textart::CellImage;
using textart::SourceError;

// More than the largest image takes in any of the formats, even ANSI with a cursor move and
// colours of its own at every cell.
const textart::SizeLimit SOURCE_LIMIT{
    2u << 20, "an art source is at most 2,097,152 bytes, more than the largest image takes in any format"};

enum class Kind { Ansi, XBin, Bin, CellText };

// Goes by the extension alone, in either case: LOGO.ANS counts as .ans. The lambda takes an
// unsigned char because tolower is undefined for negative values.
Kind kindOf(const std::filesystem::path& source) {
  std::string ext = source.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".ans") return Kind::Ansi;
  if (ext == ".xb") return Kind::XBin;
  if (ext == ".bin") return Kind::Bin;
  if (ext == ".zart") return Kind::CellText;
  throw SourceError(source.string(), 0,
                    "is of no kind the art builder reads: .ans (ANSI), .xb (XBin), .bin (binary text) or .zart "
                    "(cell text)");
}

}  // namespace

CellImage readArtSource(const std::filesystem::path& source, const ArtShape& shape, textart::Diagnostics& diagnostics) {
  const std::string name = source.string();
  // Settled before the file is read, so an unknown extension is refused without loading anything.
  Kind kind = kindOf(source);
  // Zero passes here and below, as it means that no size was asked for.
  if (shape.width < 0 || shape.width > textart::TEXT_COLUMNS)
    throw SourceError(name, 0, "is asked for at WIDTH " + std::to_string(shape.width) + "; a text page is 1 to 80 columns");
  if (shape.height < 0 || shape.height > MAX_ROWS)
    throw SourceError(name, 0, "is asked for at HEIGHT " + std::to_string(shape.height) + "; an image is 1 to " +
                                   std::to_string(MAX_ROWS) + " rows");
  // A HEIGHT that was given replaces MAX_ROWS as the row limit, and the sentences passed along
  // explain whichever limit applies.
  textart::ArtLimits limits{textart::TEXT_COLUMNS, shape.height > 0 ? shape.height : MAX_ROWS,
                            "a text page is 80 columns",
                            shape.height > 0 ? "its add_art() gives HEIGHT " + std::to_string(shape.height)
                                             : "an image is at most " + std::to_string(MAX_ROWS) +
                                                   " rows, the 64 KB that a far pointer reaches"};
  std::vector<uint8_t> bytes = textart::readSourceFile(source, SOURCE_LIMIT);

  CellImage image;
  switch (kind) {
    case Kind::Ansi: {
      // Only the ANSI and binary text readers are told the width; XBin and cell text are compared
      // with it after the switch.
      image = textart::readAnsi(bytes, name, limits, diagnostics, shape.width);
      int lines = 0;
      // In a SAUCE record of data type 1, character art, tInfo2 carries the number of lines.
      if (auto sauce = textart::splitSauce(bytes).sauce; sauce && sauce->dataType == 1) lines = sauce->tInfo2;
      // HEIGHT wins over the SAUCE count. With 20 rows drawn, HEIGHT 25 pads to 25; without
      // HEIGHT, a record saying 25 also pads to 25, while one saying 18 leaves the 20 rows alone.
      if (shape.height > 0) {
        image.padTo(shape.height);
      } else if (lines > image.height) {
        // The record's count is a claim separate from the rows drawn, so it needs a check of its
        // own: 500 lines are refused against the limit of 409.
        if (lines > limits.rows)
          throw SourceError(name, 0, "its SAUCE record says " + std::to_string(lines) + " lines; " + limits.rowsWhy);
        image.padTo(lines);
      }
      break;
    }
    case Kind::XBin: image = textart::readXBin(bytes, name, limits, diagnostics); break;
    case Kind::Bin: image = textart::readBinaryText(bytes, name, limits, shape.width); break;
    case Kind::CellText: image = textart::readCellText(bytes, name, limits); break;
  }
  // An image without rows would become an array of size zero, which C++ does not allow.
  if (image.height == 0) throw SourceError(name, 0, "holds no art");
  if (shape.width > 0 && image.width != shape.width)
    throw SourceError(name, 0, "is " + std::to_string(image.width) + " columns wide; its add_art() gives WIDTH " +
                                   std::to_string(shape.width));
  if (shape.height > 0 && image.height != shape.height)
    throw SourceError(name, 0, "is " + std::to_string(image.height) + " lines high; its add_art() gives HEIGHT " +
                                   std::to_string(shape.height));
  return image;
}

// START_2 passes; 2START, _START and the empty name do not.
bool validArtName(const std::string& name) {
  if (name.empty() || !(name[0] >= 'A' && name[0] <= 'Z')) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

GeneratedArt generateArt(const std::string& name, const CellImage& image, const std::string& headerPath,
                         const std::string& sourceName) {
  const std::string made = "// Made by artbuild from " + sourceName + ": change that file, not this one.\n";
  // The declaration and the definition share this expression, so their array sizes cannot drift
  // apart.
  const std::string size = name + "_WIDTH * " + name + "_HEIGHT * 2";
  GeneratedArt out;
  out.header = made +
               "#pragma once\n"
               "#include <cstdint>\n"
               "\n"
               "constexpr int16_t " + name + "_WIDTH = " + std::to_string(image.width) + ";\n"
               "constexpr int16_t " + name + "_HEIGHT = " + std::to_string(image.height) + ";\n"
               "// Row after row, each cell a code page 437 character and then its attribute, as in text memory.\n"
               "extern const uint8_t " + name + "[" + size + "];\n";

  // The include is needed for linkage: a const array at namespace scope is private to its source
  // file unless an extern declaration comes before it.
  out.source = made + "#include \"" + headerPath + "\"\n\nconst uint8_t " + name + "[" + size + "] = {\n";
  constexpr int CELLS_A_LINE = 8;
  // " 0xFF," is six characters and a terminator, which fits in eight.
  char byte[8];
  for (int row = 0; row < image.height; ++row) {
    out.source += "    // row " + std::to_string(row + 1) + "\n";
    for (int column = 0; column < image.width; column += CELLS_A_LINE) {
      out.source += "   ";
      // The minimum ends the last line at the row's edge: 20 columns come out as 8, 8 and 4 cells.
      for (int c = column; c < std::min(column + CELLS_A_LINE, image.width); ++c) {
        std::snprintf(byte, sizeof byte, " 0x%02X,", image.character(row, c));
        out.source += byte;
        std::snprintf(byte, sizeof byte, " 0x%02X,", image.attribute(row, c));
        out.source += byte;
      }
      out.source += "\n";
    }
  }
  out.source += "};\n";
  return out;
}

}  // namespace artbuild
