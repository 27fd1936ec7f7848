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

// Refuses a program without exactly one stamp, one that already carries an issue, and a
// result too long for DOS's 32-bit file positions.
std::vector<uint8_t> packProgram(std::span<const uint8_t> bareProgram, std::span<const uint8_t> issue,
                                 const std::string& programName);

}  // namespace pack
