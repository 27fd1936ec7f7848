// Where the issue begins inside ZEPHY.EXE.
//
// The issue is appended behind the program, so its position is the length of the bare
// program file, which changes with every build. The compiler cannot know it; instead the
// program carries a stamp, a marker followed by the offset as a 4-byte little-endian
// number, and zephy-pack writes the bare program's length into that number in its copy of
// the program. The magazine reads the number at run time and takes it as it is: it never
// searches for the issue and never checks the number.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

// The stamp as it lies in the program file. The marker is long and odd enough that it
// occurs nowhere else in the program; zephy-pack insists on exactly one occurrence.
constexpr size_t ISSUE_STAMP_MARKER_SIZE = 16;
constexpr size_t ISSUE_STAMP_SIZE = ISSUE_STAMP_MARKER_SIZE + 4;
inline constexpr unsigned char ISSUE_STAMP_MARKER[ISSUE_STAMP_MARKER_SIZE] = {
    0xD6, 'Z', 'e', 'p', 'h', 'y', 'r', 'i', 'n', 'e', ':', 'i', 's', 's', 'u', 0xE5};

// The position of the issue in ZEPHY.EXE: the stamped number, or what
// setIssueOffset/adoptIssueOffsetOf put in its place. A bare, unstamped program says 0.
uint32_t issueOffset();

// Makes the running magazine read its issue at `offset`.
void setIssueOffset(uint32_t offset);

// For a host that is not itself the packed program (the headless host runs the magazine
// on ./ZEPHY.EXE): reads the stamp out of the packed program file and makes the running
// magazine use its offset. False, with the offset unchanged, when the file cannot be read,
// holds no stamp, or its stamp was never set.
bool adoptIssueOffsetOf(const std::filesystem::path& program);

// Where a stamp starts in the bytes of a program file, given the marker to look for: the
// first occurrence whose stamp lies wholly inside the bytes, or nothing. Shared with
// zephy-pack. Inline, and given the marker by its caller, because the magazine must not hold
// a second copy of the marker: it passes its own stamp's marker, read at run time.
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
