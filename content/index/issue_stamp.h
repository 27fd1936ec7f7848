// The issue stamp as it lies in a program file: a marker followed by the issue's offset
// as a 4-byte little-endian number. The magazine carries one (issue_offset.cpp), zephy-pack
// writes the offset into it, and the headless host reads it back out of a packed program.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The stamp as it lies in the program file. The marker is long and odd enough that it
// occurs nowhere else in the program; zephy-pack insists on exactly one occurrence.
constexpr size_t ISSUE_STAMP_MARKER_SIZE = 16;
constexpr size_t ISSUE_STAMP_SIZE = ISSUE_STAMP_MARKER_SIZE + 4;
inline constexpr unsigned char ISSUE_STAMP_MARKER[ISSUE_STAMP_MARKER_SIZE] = {
    0xD6, 'Z', 'e', 'p', 'h', 'y', 'r', 'i', 'n', 'e', ':', 'i', 's', 's', 'u', 0xE5};

// Where a stamp starts in the bytes of a program file, given the marker to look for: the
// first occurrence whose stamp lies wholly inside the bytes, or nothing. Given the
// marker by its caller, so that a program which must not hold a second copy of it can pass
// its own stamp's marker, read at run time.
inline std::optional<size_t> findIssueStamp(std::span<const uint8_t> program,
                                            std::span<const uint8_t, ISSUE_STAMP_MARKER_SIZE> marker) {
  if (program.size() < ISSUE_STAMP_SIZE) return std::nullopt;
  for (size_t at = 0; at + ISSUE_STAMP_SIZE <= program.size(); ++at) {
    size_t i = 0;
    while (i < ISSUE_STAMP_MARKER_SIZE && program[at + i] == marker[i]) ++i;
    if (i == ISSUE_STAMP_MARKER_SIZE) return at;
  }
  return std::nullopt;
}

// The number a stamp holds, and writing one into it.
inline uint32_t stampedOffset(std::span<const uint8_t> program, size_t stamp) {
  const uint8_t* p = program.data() + stamp + ISSUE_STAMP_MARKER_SIZE;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void writeStampedOffset(std::span<uint8_t> program, size_t stamp, uint32_t offset) {
  uint8_t* p = program.data() + stamp + ISSUE_STAMP_MARKER_SIZE;
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(offset >> (8 * i));
}
