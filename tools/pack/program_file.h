// The packed program: the bare program's bytes with its issue offset stamped to their
// length, and the issue behind them.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/pack/issue_listing.h"
#include "tools/textart/source_file.h"

namespace pack {

// A program, an issue or a packed program: a regular file that a DOS file position can reach
// the end of.
textart::SizeLimit dosFileLimit();
std::vector<uint8_t> readFileBytes(const std::filesystem::path& path);

// The same file, checked alike, read a piece at a time where it is needed rather than whole.
class PackedFileOnDisk final : public PackedFile {
 public:
  explicit PackedFileOnDisk(const std::filesystem::path& path);
  uint64_t size() const override { return file_.size(); }
  void read(uint64_t position, std::span<uint8_t> bytes) const override { file_.readAt(position, bytes); }

 private:
  textart::OpenSourceFile file_;
};

// The bare program with its stamp set to its own length, where the issue will begin. Refuses a
// program without exactly one stamp, and one that already carries an issue.
std::vector<uint8_t> stampedProgram(std::span<const uint8_t> bareProgram, const std::string& programName);

// Refuses a program and an issue too long together for DOS's 32-bit file positions.
void checkPackedSize(uint64_t programBytes, uint64_t issueBytes, const std::string& programName);

// The two together: the stamped program and the issue behind it.
std::vector<uint8_t> packProgram(std::span<const uint8_t> bareProgram, std::span<const uint8_t> issue,
                                 const std::string& programName);

}  // namespace pack
