// Reading a file that someone named: only a regular file, and only one no larger than its
// kind can sensibly be, both checked before a byte is read. A device (/dev/zero) or a named
// pipe would otherwise fill memory or wait for ever, and a huge file would be read whole
// only to be refused.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace textart {

struct SizeLimit {
  uint64_t bytes;
  std::string why;  // completes "is N bytes; ...": what the limit is and why
};

// Throws a SourceError naming the file when it is missing, not a regular file, larger than
// the limit, or cannot be read.
std::vector<uint8_t> readSourceFile(const std::filesystem::path& path, const SizeLimit& limit);

// The same file open, checked as readSourceFile checks it, for a reader that takes it a piece at
// a time rather than whole.
class OpenSourceFile {
 public:
  OpenSourceFile(const std::filesystem::path& path, const SizeLimit& limit);
  ~OpenSourceFile();
  OpenSourceFile(const OpenSourceFile&) = delete;
  OpenSourceFile& operator=(const OpenSourceFile&) = delete;

  // Its size when it was opened.
  uint64_t size() const { return size_; }
  // Fills `bytes` from `position`; a SourceError when the file holds fewer (it shrank).
  void readAt(uint64_t position, std::span<uint8_t> bytes) const;
  int descriptor() const { return fd_; }

 private:
  std::string name_;
  int fd_ = -1;
  uint64_t size_ = 0;
};

// 1234567 as "1,234,567", for sizes in messages.
std::string groupedNumber(uint64_t n);

}  // namespace textart
