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

}  // namespace

std::string groupedNumber(uint64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits still to write are a multiple of three: in
    // 1234567 at i = 1 (6 left) and i = 4 (3 left). The test for i > 0 keeps 123456 from starting
    // with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

OpenSourceFile::OpenSourceFile(const std::filesystem::path& path, const SizeLimit& limit) : name_(path.string()) {
  auto refuse = [&](const std::string& message) -> SourceError { return SourceError(name_, 0, message); };
  auto tooLarge = [&](uint64_t size) { return refuse("is " + groupedNumber(size) + " bytes; " + limit.why); };

  // Looked at before it is opened: opening a device or a pipe may already do something.
  struct stat before;
  // stat follows symbolic links, so a link is judged by the file it leads to.
  if (::stat(path.c_str(), &before) != 0) throw refuse(std::string("cannot be read: ") + std::strerror(errno));
  if (std::string why = notRegular(before.st_mode); !why.empty()) throw refuse(why);
  if (static_cast<uint64_t>(before.st_size) > limit.bytes) throw tooLarge(static_cast<uint64_t>(before.st_size));

  // Non-blocking, so that a pipe put in the file's place since cannot make the open wait.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) throw refuse(std::string("cannot be read: ") + std::strerror(errno));
  // The path may lead to another file by now, so type and size are tested again on the descriptor
  // itself. A constructor that throws gets no destructor call, which is why the refusals below
  // close fd_ first.
  struct stat opened;
  std::string why;
  if (::fstat(fd_, &opened) != 0) why = std::string("cannot be read: ") + std::strerror(errno);
  else why = notRegular(opened.st_mode);
  if (why.empty() && static_cast<uint64_t>(opened.st_size) > limit.bytes) {
    ::close(fd_);
    throw tooLarge(static_cast<uint64_t>(opened.st_size));
  }
  if (!why.empty()) {
    ::close(fd_);
    throw refuse(why);
  }
  size_ = static_cast<uint64_t>(opened.st_size);
}

OpenSourceFile::~OpenSourceFile() { ::close(fd_); }

void OpenSourceFile::readAt(uint64_t position, std::span<uint8_t> bytes) const {
  size_t done = 0;
  while (done < bytes.size()) {
    // pread may deliver less than was asked, so both the buffer and the position move on by
    // `done`. It leaves the descriptor's own offset alone, so pieces can be taken in any order.
    ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(position + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw SourceError(name_, 0, std::string("cannot be read: ") + std::strerror(errno));
    // Without this throw a file that ends early would keep returning 0 and the loop would not
    // finish.
    if (n == 0) throw SourceError(name_, 0, "cannot be read: it grew shorter while it was read");
    done += static_cast<size_t>(n);
  }
}

std::vector<uint8_t> readSourceFile(const std::filesystem::path& path, const SizeLimit& limit) {
  OpenSourceFile file(path, limit);
  auto tooLarge = [&](uint64_t size) {
    return SourceError(path.string(), 0, "is " + groupedNumber(size) + " bytes; " + limit.why);
  };
  // One byte more than the limit is asked for, so that a file still growing is caught too.
  std::vector<uint8_t> bytes(static_cast<size_t>(file.size()) + 1);
  size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      // A full buffer of limit + 1 bytes proves the file too large. A smaller one doubles up to
      // that size: with a limit of 100, a file opened at 10 bytes that keeps growing gets 11, 22,
      // 44, 88, then 101.
      if (bytes.size() > limit.bytes) throw tooLarge(bytes.size());
      bytes.resize(std::min<uint64_t>(bytes.size() * 2, limit.bytes + 1));
    }
    ssize_t n = ::read(file.descriptor(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw SourceError(path.string(), 0, std::string("cannot be read: ") + std::strerror(errno));
    // The buffer has room at each read, so 0 means the end of the file and not a request for no
    // bytes.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > limit.bytes) throw tooLarge(done);
  bytes.resize(done);
  return bytes;
}

}  // namespace textart
