// The packed program: the bare program's bytes with its issue offset stamped to their
// length, and the issue behind them.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace pack {

// A program, an issue or a packed program: a regular file that a DOS file position can reach
// the end of.
std::vector<uint8_t> readFileBytes(const std::filesystem::path& path);

// The bare program with its stamp set to its own length, where the issue will begin. Refuses a
// program without exactly one stamp, and one that already carries an issue.
std::vector<uint8_t> stampedProgram(std::span<const uint8_t> bareProgram, const std::string& programName);

// Refuses a program and an issue too long together for DOS's 32-bit file positions.
void checkPackedSize(uint64_t programBytes, uint64_t issueBytes, const std::string& programName);

// The two together: the stamped program and the issue behind it.
std::vector<uint8_t> packProgram(std::span<const uint8_t> bareProgram, std::span<const uint8_t> issue,
                                 const std::string& programName);

}  // namespace pack
