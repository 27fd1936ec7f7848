// Reading a file that someone named: only a regular file, and only one no larger than its
// kind can sensibly be, both checked before a byte is read. A device (/dev/zero) or a named
// pipe would otherwise fill memory or wait for ever, and a huge file would be read whole
// only to be refused.
#pragma once
#include <cstdint>
#include <filesystem>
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

// 1234567 as "1,234,567", for sizes in messages.
std::string groupedNumber(uint64_t n);

}  // namespace textart
