// One article as the magazine stores it: its type, its line count and its data bytes, in
// the layouts of the issue (content/index/article_format.h: 80-byte lines, 160-byte rows of
// cells, or a 320x200 picture followed by its palette).
#pragma once
#include <cstdint>
#include <vector>

#include "content/index/article_format.h"
#include "content/index/content_index.h"

namespace pack {

struct Article {
  ArticleType type = PlainText;
  uint16_t lines = 0;  // 0 for a picture
  std::vector<uint8_t> data;
};

}  // namespace pack
