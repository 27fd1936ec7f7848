/*
 * Builds a packed program in memory: the issue offset stamp inside the bare program is located,
 * set to the program's own length, and the issue's bytes are appended, so that the offset names
 * the first byte of the issue. Files read here pass one shared size limit, and the joined length
 * is held to the same bound. A program that fails a check is refused with a PackError under its
 * name.
 */
#include "tools/pack/program_file.h"

#include <algorithm>
#include <cstdint>

#include "content/index/issue_stamp.h"
#include "tools/pack/diagnostics.h"
#include "tools/textart/source_file.h"

namespace pack {

textart::SizeLimit dosFileLimit() {
  return {INT32_MAX, "the magazine's DOS file positions reach at most " + textart::groupedNumber(INT32_MAX) + " bytes"};
}

std::vector<uint8_t> readFileBytes(const std::filesystem::path& path) { return textart::readSourceFile(path, dosFileLimit()); }

PackedFileOnDisk::PackedFileOnDisk(const std::filesystem::path& path) : file_(path, dosFileLimit()) {}

std::vector<uint8_t> stampedProgram(std::span<const uint8_t> bareProgram, const std::string& programName) {
  auto stamp = findIssueStamp(bareProgram, ISSUE_STAMP_MARKER);
  if (!stamp) throw PackError(programName, 0, "holds no issue offset stamp: it is not the bare Zephyrine program");
  // The search goes on from one byte past the first find, so that the same stamp is not met again.
  if (findIssueStamp(bareProgram.subspan(*stamp + 1), ISSUE_STAMP_MARKER))
    throw PackError(programName, 0, "holds the issue offset stamp more than once, so which one the program reads is unknown");
  // Zero means that no issue is attached yet, so a program that was packed before is refused here.
  if (uint32_t already = stampedOffset(bareProgram, *stamp); already != 0)
    throw PackError(programName, 0,
                    "already carries an issue (its issue offset is " + std::to_string(already) +
                        "): pack the bare program instead");
  std::vector<uint8_t> out(bareProgram.begin(), bareProgram.end());
  // A program longer than any DOS file position is refused with its issue, below.
  writeStampedOffset(out, *stamp, static_cast<uint32_t>(std::min<uint64_t>(bareProgram.size(), UINT32_MAX)));
  return out;
}

void checkPackedSize(uint64_t programBytes, uint64_t issueBytes, const std::string& programName) {
  if (programBytes + issueBytes > INT32_MAX)
    throw PackError(programName, 0, "with its issue would be longer than a DOS file position can reach");
}

std::vector<uint8_t> packProgram(std::span<const uint8_t> bareProgram, std::span<const uint8_t> issue,
                                 const std::string& programName) {
  std::vector<uint8_t> out = stampedProgram(bareProgram, programName);
  // Checked before the issue is appended, so that a pair too long is refused without building the
  // joined buffer.
  checkPackedSize(out.size(), issue.size(), programName);
  out.insert(out.end(), issue.begin(), issue.end());
  return out;
}

}  // namespace pack
