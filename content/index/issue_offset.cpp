#include "content/index/issue_offset.h"

namespace {

struct IssueStamp {
  unsigned char marker[ISSUE_STAMP_MARKER_SIZE];
  unsigned char offset[4];  // little-endian, whatever the host's byte order
};
static_assert(sizeof(IssueStamp) == ISSUE_STAMP_SIZE);

constexpr IssueStamp unstamped() {
  IssueStamp s{};
  for (size_t i = 0; i < ISSUE_STAMP_MARKER_SIZE; ++i) s.marker[i] = ISSUE_STAMP_MARKER[i];
  return s;
}

// Lies in the program's data as initialised bytes, where zephy-pack finds and patches it.
// Volatile, so that every read goes to memory and the compiler cannot fold in the 0 it saw
// at build time.
[[gnu::used]] volatile IssueStamp issueStamp = unstamped();

}  // namespace

uint32_t issueOffset() {
  uint32_t offset = 0;
  for (int i = 3; i >= 0; --i) offset = offset << 8 | issueStamp.offset[i];
  return offset;
}

void setIssueOffset(uint32_t offset) {
  for (int i = 0; i < 4; ++i) issueStamp.offset[i] = static_cast<unsigned char>(offset >> (8 * i));
}

void copyIssueStampMarker(uint8_t (&marker)[ISSUE_STAMP_MARKER_SIZE]) {
  for (size_t i = 0; i < ISSUE_STAMP_MARKER_SIZE; ++i) marker[i] = issueStamp.marker[i];
}
