// Reading cells back out of a colour article, and SAUCE records for art fixtures.
#pragma once
#include <cstdint>
#include <string>

#include "tools/pack/article.h"

namespace pack::testing {

struct CellAt {
  int row, column;
  uint8_t character, attribute;
};

inline uint8_t characterAt(const Article& a, int row, int column) { return a.data.at(row * 160 + column * 2); }
inline uint8_t attributeAt(const Article& a, int row, int column) { return a.data.at(row * 160 + column * 2 + 1); }

// A 128-byte SAUCE record (with the 1Ah that precedes it) for art of this kind.
inline std::string sauceRecord(uint8_t dataType, uint8_t fileType, uint16_t width, uint8_t flags,
                               int commentLines = 0) {
  std::string out = "\x1A";
  if (commentLines > 0) out += "COMNT" + std::string(64 * commentLines, 'c');
  std::string r = "SAUCE00";
  r += std::string(35, ' ') + std::string(20, ' ') + std::string(20, ' ') + "20240101";
  r += std::string(4, '\0');
  r += static_cast<char>(dataType);
  r += static_cast<char>(fileType);
  r += static_cast<char>(width & 0xFF);
  r += static_cast<char>(width >> 8);
  r += std::string(6, '\0');
  r += static_cast<char>(commentLines);
  r += static_cast<char>(flags);
  r += std::string(22, '\0');
  return out + r;
}

}  // namespace pack::testing
