#include "tools/textart/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tools/textart/diagnostics.h"

namespace textart {

namespace {

// Why a file of this mode cannot be read as a source, or "" when it can.
std::string notRegular(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a named pipe, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is not a regular file";
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string groupedNumber(uint64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::vector<uint8_t> readSourceFile(const std::filesystem::path& path, const SizeLimit& limit) {
  const std::string name = path.string();
  auto refuse = [&](const std::string& message) -> SourceError { return SourceError(name, 0, message); };
  auto tooLarge = [&](uint64_t size) {
    return refuse("is " + groupedNumber(size) + " bytes; " + limit.why);
  };

  // Looked at before it is opened: opening a device or a pipe may already do something.
  struct stat before;
  if (::stat(path.c_str(), &before) != 0) throw refuse(std::string("cannot be read: ") + std::strerror(errno));
  if (std::string why = notRegular(before.st_mode); !why.empty()) throw refuse(why);
  if (static_cast<uint64_t>(before.st_size) > limit.bytes) throw tooLarge(static_cast<uint64_t>(before.st_size));

  // Non-blocking, so that a pipe put in the file's place since cannot make the open wait.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) throw refuse(std::string("cannot be read: ") + std::strerror(errno));
  struct stat opened;
  if (::fstat(fd.get(), &opened) != 0) throw refuse(std::string("cannot be read: ") + std::strerror(errno));
  if (std::string why = notRegular(opened.st_mode); !why.empty()) throw refuse(why);
  if (static_cast<uint64_t>(opened.st_size) > limit.bytes) throw tooLarge(static_cast<uint64_t>(opened.st_size));

  // One byte more than the limit is asked for, so that a file still growing is caught too.
  std::vector<uint8_t> bytes(static_cast<size_t>(opened.st_size) + 1);
  size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (bytes.size() > limit.bytes) throw tooLarge(bytes.size());
      bytes.resize(std::min<uint64_t>(bytes.size() * 2, limit.bytes + 1));
    }
    ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw refuse(std::string("cannot be read: ") + std::strerror(errno));
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > limit.bytes) throw tooLarge(done);
  bytes.resize(done);
  return bytes;
}

}  // namespace textart
