#include "host/common/issue_stamp_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "content/index/issue_offset.h"

namespace host {

namespace {

// Closes the file whichever way the search ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

bool adoptIssueOffsetOf(const std::filesystem::path& program) {
  // Only a regular file has an end: a FIFO or a device (/dev/zero) would be read for ever,
  // and a FIFO with no writer would not even open. Opened without waiting, then looked at.
  Descriptor in{::open(program.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  struct stat st {};
  if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;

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
    ssize_t got;
    do got = ::read(in.fd, window.data() + kept, CHUNK);
    while (got < 0 && errno == EINTR);
    if (got < 0) return false;
    window.resize(kept + static_cast<size_t>(got));
    if (auto stamp = findIssueStamp(window, marker)) {
      uint32_t offset = stampedOffset(window, *stamp);
      if (offset == 0) return false;
      setIssueOffset(offset);
      return true;
    }
    if (got == 0) return false;
    if (window.size() > KEEP) window.erase(window.begin(), window.end() - KEEP);
  }
}

}  // namespace host
