// The way back from an issue to its sources: each kind of article's data written in a format
// that zephy-pack's own converters take back to the same bytes, and the text of a manifest.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/article.h"

namespace pack {

// A text article's lines as UTF-8, each line up to its NUL (all 80 bytes when it has none)
// and a line break. What the text cannot say is told: spaces at the end of a line (build keeps
// them only with trim = false), and bytes other than zero behind a line's NUL (only stored
// lines keep them).
struct TextSource {
  std::string utf8;
  bool trailingSpaces = false;
  bool hiddenBytes = false;
};
TextSource textSourceOf(std::span<const uint8_t> lines);

// Colour text as an uncompressed XBin of 80 columns, with neither palette nor font and blink on,
// as the magazine shows it: the XBin reader gives back exactly these cells.
std::vector<uint8_t> xbinOf(std::span<const uint8_t> cells);

// The same cells as ANSI art with a SAUCE record (80 columns, blink on), for people to look at
// in an art editor or viewer. Five glyphs that ANSI takes as controls (09h, 0Ah, 0Dh, 1Ah,
// 1Bh) show as spaces there; the XBin keeps them.
std::vector<uint8_t> ansiOf(std::span<const uint8_t> cells, std::string_view title, std::string_view author);

// A picture's 64,000 pixels and 768 palette bytes as an 8-bit indexed PNG with all 256
// palette entries, each 6-bit value c written as (c x 255 + 31) / 63, which the packer takes
// back to c. A palette byte above 63 cannot be said so; it is written as the DAC shows it
// (its low six bits), and the picture then needs its palette file too.
std::vector<uint8_t> pngOf(std::span<const uint8_t> picture);
bool paletteFitsPng(std::span<const uint8_t> picture);

// A 40-byte title or author field as UTF-8: up to its last byte that is not zero, each byte its
// code page 437 character and a NUL within the field a NUL character ("\u0000" in the manifest).
std::string fieldText(const char (&field)[ENTRY_TEXT_SIZE]);
// Only what the magazine shows of it: up to the first NUL.
std::string shownFieldText(const char (&field)[ENTRY_TEXT_SIZE]);

// A file name from a title (code page 437): its ASCII letters and digits, lower case, runs of
// anything else as one hyphen (apostrophes dropped: "What's new" is whats-new), at most 40
// letters; "article" when it has none. Nothing in it can name another folder.
std::string slugOf(std::string_view title);

// A TOML basic string, quoted, with what TOML must escape escaped.
std::string tomlString(std::string_view utf8);

}  // namespace pack
