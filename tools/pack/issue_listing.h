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

// The index names no section; these are the section menu's entries, which a manifest's names
// stand for and under which the web edition lists the articles.
inline constexpr const char* SECTION_NAMES[SECTION_COUNT] = {
    "Introduction", "uRQ",     "Group Politics", "Area Code Reports", "Game Reviews", "Miscellaneous Articles",
    "BBS Ads",      "Interviews", "Conclusion"};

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
  std::vector<int> emptySections;  // sections whose count is 0, as far as the index loads
  std::vector<int> counts;  // each section's count, as far as the index gives one that is valid
  std::string stop;  // empty when the index loads; otherwise where and why it stops

  // The index loads, every section has an article, and every article can be opened.
  bool sound() const;
};

// A packed program to read, a piece at a time: on the disk, or in memory.
class PackedFile {
 public:
  virtual ~PackedFile() = default;
  virtual uint64_t size() const = 0;
  // Fills `bytes` from `position`; the caller keeps them inside the file.
  virtual void read(uint64_t position, std::span<uint8_t> bytes) const = 0;
  // The byte at `position`, inside the file.
  uint8_t byteAt(uint64_t position) const {
    uint8_t b = 0;
    read(position, std::span(&b, 1));
    return b;
  }
};

class PackedBytes final : public PackedFile {
 public:
  explicit PackedBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t size() const override { return bytes_.size(); }
  void read(uint64_t position, std::span<uint8_t> bytes) const override;

 private:
  std::span<const uint8_t> bytes_;
};

IssueListing listIssue(const PackedFile& file);
IssueListing listIssue(std::span<const uint8_t> file);

// One line of facts, the table of entries (an empty section as a line of its own), the
// problems, and where loading stops.
void printListing(const IssueListing& listing, const std::string& name, std::ostream& out);

}  // namespace pack
