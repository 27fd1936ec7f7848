// Code page 437, the character set of the magazine's screen fonts, and UTF-8, the
// character set of the files an editor writes today.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace textart {

// The code page 437 byte that shows this Unicode character, or nothing. The low codes
// 01h-1Fh and 7Fh are glyphs in the fonts (01h is the smiling face), so they are reached by
// their glyphs' characters; control characters themselves have no code.
std::optional<uint8_t> toCp437(char32_t c);

// The Unicode character that a code page 437 byte shows; 00h shows as a space.
char32_t fromCp437(uint8_t code);
std::string cp437ToUtf8(std::span<const uint8_t> codes);

// Every character that toCp437 takes, each with its code: the glyphs' own characters of codes
// 01h-FFh, then the look-alikes. What a font needs to map so that any text that the code page
// says shows in it.
struct Cp437Character {
  char32_t character;
  uint8_t code;
};
std::vector<Cp437Character> cp437Characters();

// Strict UTF-8: the next character at `pos`, advancing it, or nothing for a malformed or
// overlong sequence, a surrogate, or a value beyond U+10FFFF (pos then stays put).
std::optional<char32_t> nextUtf8(std::string_view text, size_t& pos);
std::string toUtf8(char32_t c);

// How a message names a character: 'x' (U+0078).
std::string describeCharacter(char32_t c);

// One line of text (a title, an author line) in code page 437. Refuses, naming `file`,
// `line` and `what`, malformed UTF-8 and any character the code page cannot show.
std::string encodeLine(std::string_view utf8, const std::string& file, int line, const std::string& what);

}  // namespace textart
