// One article as the magazine stores it: its type, its line count and its data bytes, in
// the layouts of the issue (80-byte lines, 160-byte rows of cells, or a 320x200 picture
// followed by its palette).
#pragma once
#include <cstdint>
#include <vector>

#include "content/index/content_index.h"

namespace pack {

constexpr int TEXT_COLUMNS = 80;
constexpr int PLAIN_LINE_BYTES = 80;
constexpr int ATTR_ROW_BYTES = 160;
// The reader takes a whole article into one buffer of at most 65,535 bytes.
constexpr int MAX_PLAIN_LINES = 65535 / PLAIN_LINE_BYTES;  // 819
constexpr int MAX_ATTR_LINES = 65535 / ATTR_ROW_BYTES;     // 409
constexpr int PICTURE_WIDTH = 320;
constexpr int PICTURE_HEIGHT = 200;
constexpr int PICTURE_PIXEL_BYTES = PICTURE_WIDTH * PICTURE_HEIGHT;
constexpr int PICTURE_BYTES = PICTURE_PIXEL_BYTES + 768;
constexpr int ENTRY_TEXT_BYTES = ENTRY_TEXT_SIZE;  // a title or author line

struct Article {
  ArticleType type = PlainText;
  uint16_t lines = 0;  // 0 for a picture
  std::vector<uint8_t> data;
};

}  // namespace pack
