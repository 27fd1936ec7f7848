// Laying an issue's bytes out as its articles come, one at a time and in index order, so that
// an issue of any size takes the memory of one article: each article's data is written as it
// comes, and the index, which says where each one lies, is written last, at the front, once all
// of them are placed. Two layouts: build's own (the articles one after another), and the one an
// issue laid out by hand gives (every article at its offset, spare bytes in the gaps).
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/index/content_index.h"
#include "tools/pack/article.h"

namespace pack {

// The bytes of an issue, written and read back by their position from its start. Bytes between
// the end and a position written beyond it read as zeros until they are written.
class IssueOutput {
 public:
  virtual ~IssueOutput() = default;
  virtual void write(uint64_t position, std::span<const uint8_t> bytes) = 0;
  virtual void read(uint64_t position, std::span<uint8_t> bytes) = 0;
};

// In memory, for the tests and the fuzzers.
class IssueBytes final : public IssueOutput {
 public:
  void write(uint64_t position, std::span<const uint8_t> bytes) override;
  void read(uint64_t position, std::span<uint8_t> bytes) override;
  std::vector<uint8_t> bytes;
};

// In a file open for reading and writing, from byte `base` on (behind the program). The first
// write or read that fails is kept, by its errno, and nothing more is written after it.
class IssueFile final : public IssueOutput {
 public:
  IssueFile(std::FILE* file, uint64_t base) : file_(file), base_(base) {}
  void write(uint64_t position, std::span<const uint8_t> bytes) override;
  void read(uint64_t position, std::span<uint8_t> bytes) override;
  int error() const { return error_; }

 private:
  bool seek(uint64_t position);

  std::FILE* file_;
  uint64_t base_;
  std::optional<uint64_t> at_;  // where the stream stands after a write, so that writes in a row need no seek
  int error_ = 0;
};

// One index entry's article: its fields, its data, and (only laid out by hand) its offset.
struct IssueArticle {
  std::string title;   // code page 437, at most 40 bytes
  std::string author;  // code page 437, at most 40 bytes
  Article article;
  std::optional<uint32_t> offset = {};  // only in an issue laid out by hand
  int line = 0;                         // of its manifest entry, for messages
};

// The bytes that lie between and behind the articles of an issue laid out by hand, taken in
// order.
class SpareBytes {
 public:
  virtual ~SpareBytes() = default;
  virtual uint64_t size() const = 0;
  virtual void take(std::span<uint8_t> next) = 0;
};

class SpareSpan final : public SpareBytes {
 public:
  explicit SpareSpan(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t size() const override { return bytes_.size(); }
  void take(std::span<uint8_t> next) override;

 private:
  std::span<const uint8_t> bytes_;
  size_t next_ = 0;
};

using SectionCounts = std::array<int, SECTION_COUNT>;

class IssueLayout {
 public:
  // `counts`: how many entries each section's block holds, which says where the data begins.
  IssueLayout(IssueOutput& out, const SectionCounts& counts);
  virtual ~IssueLayout() = default;
  // The next entry, in index order (section by section), and its data; where in the issue the
  // data went, to be read back for an article that several entries use.
  virtual uint64_t put(int section, const IssueArticle& a) = 0;

 protected:
  void appendEntry(int section, const IssueArticle& a, uint32_t offset);
  // The section blocks, at the front of the issue.
  void writeIndex();

  IssueOutput& out_;
  uint64_t dataBase_;
  std::array<std::vector<ArticleEntry>, SECTION_COUNT> entries_;
};

// Build's own: section blocks 0 to 8, then the articles in index order, each colour article
// followed by one spare byte 0xFF as in the issue as first distributed.
class OwnLayout final : public IssueLayout {
 public:
  using IssueLayout::IssueLayout;
  uint64_t put(int section, const IssueArticle& a) override;
  // Writes the index; the issue's size.
  uint64_t finish();

 private:
  uint64_t next_ = 0;
};

// Laid out by hand: every article's data at its offset from the start of the data, articles
// sharing bytes where they agree; the bytes that no article covers, up to the end of the issue,
// are the spare bytes, in order. What is wrong is kept as the articles come and told by finish(),
// naming `manifestName` and the articles' lines, as a refusal: an article without an offset
// (the first), spare bytes too few to fill the gaps, an issue too long for a DOS file position,
// and two articles whose shared bytes differ (the first such byte), in that order.
class PlacedLayout final : public IssueLayout {
 public:
  PlacedLayout(IssueOutput& out, const SectionCounts& counts, std::string manifestName);
  uint64_t put(int section, const IssueArticle& a) override;
  // Fills the gaps from `spare` and writes the index; the issue's size, or a PackError.
  uint64_t finish(SpareBytes& spare);

 private:
  struct Placed {
    uint64_t from, to;
    int line;
  };
  // The first byte of [from, to) already written that differs from `bytes`, if any.
  std::optional<uint64_t> firstDifference(uint64_t from, std::span<const uint8_t> bytes);

  std::string manifestName_;
  std::vector<Placed> placed_;             // in index order
  std::map<uint64_t, uint64_t> covered_;   // the bytes written, as runs from -> to, none touching
  uint64_t end_ = 0;
  std::optional<int> withoutOffset_;       // the line of the first article that gives none
  std::optional<std::string> difference_;  // the first two articles found to differ
  bool writing_ = true;                    // false once the issue can no longer come out whole
};

}  // namespace pack
