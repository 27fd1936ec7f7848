// Reading the index of a packed ZEPHY.EXE back, as the magazine reads it, for `list`: every
// entry it holds, what would go wrong when one is opened, and where a damaged index stops.
#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "content/index/content_index.h"

namespace pack {

struct ListedArticle {
  int section = 0;
  int index = 0;
  ArticleEntry entry{};
  uint32_t size = 0;  // the stored size its type and lines give
  std::vector<std::string> problems;
};

struct IssueListing {
  uint64_t fileSize = 0;
  std::optional<uint32_t> issueOffset;
  std::optional<uint32_t> dataBase;  // only when the whole index loads
  std::vector<ListedArticle> articles;
  std::string stop;  // empty when the index loads; otherwise where and why it stops

  bool sound() const;  // the index loads and every article can be opened
};

IssueListing listIssue(std::span<const uint8_t> file);

// One line of facts, the table of entries, the problems, and where loading stops.
void printListing(const IssueListing& listing, const std::string& name, std::ostream& out);

}  // namespace pack
