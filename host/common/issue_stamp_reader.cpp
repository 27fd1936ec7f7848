#include "host/common/issue_stamp_reader.h"

#include <fstream>
#include <vector>

#include "content/index/issue_offset.h"

namespace host {

bool adoptIssueOffsetOf(const std::filesystem::path& program) {
  std::ifstream in(program, std::ios::binary);
  if (!in) return false;

  uint8_t marker[ISSUE_STAMP_MARKER_SIZE];
  copyIssueStampMarker(marker);

  // A window that moves through the file a chunk at a time and keeps the last few bytes of
  // the one before, so that a stamp across a chunk boundary is still whole in it.
  constexpr size_t CHUNK = 64 * 1024;
  constexpr size_t KEEP = ISSUE_STAMP_SIZE - 1;
  std::vector<uint8_t> window;
  window.reserve(CHUNK + KEEP);
  for (;;) {
    size_t kept = window.size();
    window.resize(kept + CHUNK);
    in.read(reinterpret_cast<char*>(window.data() + kept), CHUNK);
    window.resize(kept + static_cast<size_t>(in.gcount()));
    if (in.bad()) return false;
    if (auto stamp = findIssueStamp(window, marker)) {
      uint32_t offset = stampedOffset(window, *stamp);
      if (offset == 0) return false;
      setIssueOffset(offset);
      return true;
    }
    if (in.eof()) return false;
    if (window.size() > KEEP) window.erase(window.begin(), window.end() - KEEP);
  }
}

}  // namespace host
