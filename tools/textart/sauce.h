// SAUCE, the record that art editors put behind a piece of text-mode art: what kind of art
// it is, how wide, and whether its bit-7 attributes mean bright backgrounds (iCE colours).
#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace textart {

constexpr size_t SAUCE_RECORD_SIZE = 128;
// The most a SAUCE trailer can take: its 1Ah, a comment block of 255 lines, the record.
constexpr size_t SAUCE_MAX_TRAILER = 1 + 5 + 255 * 64 + SAUCE_RECORD_SIZE;

struct Sauce {
  uint8_t dataType = 0;  // 1 character art (ANSI, ASCII), 5 binary text, 6 XBin
  uint8_t fileType = 0;  // for binary text: the width in pairs of columns
  uint16_t tInfo1 = 0;   // for character art: the width in columns
  uint16_t tInfo2 = 0;   // for character art: the number of lines (0: not given)
  uint8_t flags = 0;     // bit 0: iCE colours

  bool iceColours() const { return flags & 1; }
};

struct SaucedArt {
  std::span<const uint8_t> art;  // the bytes before the record, its comments and its 1Ah
  std::optional<Sauce> sauce;
};

// Separates a file's art from its SAUCE record, if it has one.
SaucedArt splitSauce(std::span<const uint8_t> file);

}  // namespace textart
