#include "files/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>

namespace files {

namespace fs = std::filesystem;

namespace {

constexpr int MAX_LINKS_FOLLOWED = 40;  // as the kernel's own limit, after which ELOOP
constexpr size_t TEMPORARY_TAIL = 6;    // the XXXXXX of ".NAME.XXXXXX"

struct Target {
  fs::path path;
  bool exists = false;
  struct stat st {};
  int error = 0;
};

// Where a path leads, so that a link itself is never replaced. The kernel follows the links
// (those of /proc too, such as /dev/stdout to a pipe, which name nothing on a disk); only a
// link whose target is missing is followed here, to the name to create.
Target follow(const fs::path& path) {
  Target t;
  t.path = path;
  if (::stat(path.c_str(), &t.st) == 0) {
    t.exists = true;
    if (S_ISREG(t.st.st_mode)) {
      char* real = ::realpath(path.c_str(), nullptr);
      if (real == nullptr) {
        t.error = errno;
        return t;
      }
      t.path = real;
      std::free(real);
    }
    return t;
  }
  if (errno != ENOENT) {
    t.error = errno;
    return t;
  }
  for (int hop = 0; hop <= MAX_LINKS_FOLLOWED; ++hop) {
    if (::lstat(t.path.c_str(), &t.st) != 0) {
      if (errno != ENOENT) t.error = errno;
      return t;
    }
    if (!S_ISLNK(t.st.st_mode)) {
      t.error = ENOENT;  // a folder on the way is missing
      return t;
    }
    char buffer[PATH_MAX];
    ssize_t n = ::readlink(t.path.c_str(), buffer, sizeof buffer);
    if (n < 0 || static_cast<size_t>(n) >= sizeof buffer) {
      t.error = n < 0 ? errno : ENAMETOOLONG;
      return t;
    }
    fs::path link(std::string(buffer, static_cast<size_t>(n)));
    t.path = link.is_absolute() ? link : t.path.parent_path() / link;
  }
  t.error = ELOOP;
  return t;
}

fs::path folderOf(const fs::path& path) { return path.parent_path().empty() ? fs::path(".") : path.parent_path(); }

fs::path temporaryBeside(const fs::path& target, const std::string& tail) {
  return folderOf(target) / ("." + target.filename().string() + "." + tail);
}

std::string randomTail() {
  static constexpr char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static thread_local std::mt19937 random{std::random_device{}()};
  std::string tail;
  for (size_t i = 0; i < TEMPORARY_TAIL; ++i) tail += LETTERS[random() % (sizeof LETTERS - 1)];
  return tail;
}

// What a new file's permissions come to under the process's umask, which can only be read
// by setting it; read once.
mode_t withUmask(mode_t mode) {
  static const mode_t mask = [] {
    mode_t m = ::umask(022);
    ::umask(m);
    return m;
  }();
  return mode & ~mask & 07777;
}

// An unnamed file in the folder (O_TMPFILE) vanishes by itself when the process dies, so a
// killed writer leaves nothing behind. It is given a name through /proc/self/fd; where that
// or the flag is missing (another system, an old file system), a named temporary does.
int unnamedTemporaryIn(const fs::path& folder, mode_t mode) {
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
  static const bool procFds = ::access("/proc/self/fd", X_OK) == 0;
  if (!procFds) return -1;
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
#else
  (void)folder;
  (void)mode;
  return -1;
#endif
}

void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename lasts through a power cut; where a folder cannot be synced, no matter
  ::close(fd);
}

}  // namespace

std::string reasonOf(int errorNumber) {
  std::string text = std::strerror(errorNumber);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

void OutputFile::failWith(int status, int errorNumber, const char* what) {
  if (!outcome_.ok()) return;
  outcome_.status = status;
  outcome_.reason = std::string(what) + ": " + reasonOf(errorNumber);
}

void OutputFile::fail(int errorNumber, const char* what) { failWith(EXIT_IO_ERROR, errorNumber, what); }

bool OutputFile::open(const fs::path& path, mode_t mode, bool exactMode) {
  abandon();
  path_ = path;
  outcome_ = {};
  if (path.empty()) {
    outcome_ = {EXIT_CANNOT_CREATE, "cannot be created: no file name was given"};
    return false;
  }
  Target t = follow(path);
  if (t.error == ENOENT) {
    outcome_ = {EXIT_CANNOT_CREATE, "cannot be created: its folder does not exist"};
    return false;
  }
  if (t.error != 0) {
    failWith(EXIT_CANNOT_CREATE, t.error, "cannot be created");
    return false;
  }
  target_ = t.path;
  targetExisted_ = t.exists;
  if (t.exists && S_ISDIR(t.st.st_mode)) {
    outcome_ = {EXIT_CANNOT_CREATE, "is a folder"};
    return false;
  }

  if (t.exists && !S_ISREG(t.st.st_mode)) {
    // A device, a FIFO: the writer's bytes are for it, and it stays what it is.
    int fd = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      failWith(EXIT_CANNOT_CREATE, errno, "cannot be opened");
      return false;
    }
    inPlace_ = true;
    descriptor_ = fd;
    stream_ = ::fdopen(fd, "wb");
  } else {
    if (t.exists && (::access(target_.c_str(), W_OK) != 0 || (t.st.st_mode & 0222) == 0)) {
      // Root may write anything, but a file marked read-only was marked so for a reason.
      outcome_ = {EXIT_CANNOT_CREATE, "is read-only, so it is left as it is"};
      return false;
    }
    mode_t wanted = exactMode ? (mode & 07777) : t.exists ? (t.st.st_mode & 07777) : withUmask(mode);
    fs::path folder = folderOf(target_);
    int fd = unnamedTemporaryIn(folder, wanted);
    unnamed_ = fd >= 0;
    if (fd < 0) {
      std::string pattern = temporaryBeside(target_, "XXXXXX").string();
      fd = ::mkstemp(pattern.data());
      if (fd < 0) {
        if (errno == ENOENT)
          outcome_ = {EXIT_CANNOT_CREATE, "cannot be created: its folder does not exist"};
        else
          failWith(EXIT_CANNOT_CREATE, errno, "cannot be created");
        return false;
      }
      temporaryName_ = pattern;
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    descriptor_ = fd;
    if (::fchmod(fd, wanted) != 0) {
      failWith(EXIT_CANNOT_CREATE, errno, "cannot be given its permissions");
      abandon();
      return false;
    }
    // The owner stays too where the writer may keep it (root, or the owner itself).
    if (t.exists && (t.st.st_uid != ::geteuid() || t.st.st_gid != ::getegid())) {
      [[maybe_unused]] int ignored = ::fchown(fd, t.st.st_uid, t.st.st_gid);
    }
    stream_ = ::fdopen(fd, "w+b");
  }
  if (stream_ == nullptr) {
    failWith(EXIT_CANNOT_CREATE, errno, "cannot be opened");
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    abandon();
    return false;
  }
  return true;
}

bool OutputFile::seekable() const { return descriptor_ >= 0 && ::lseek(descriptor_, 0, SEEK_CUR) >= 0; }

bool OutputFile::write(std::span<const uint8_t> bytes) {
  if (stream_ == nullptr || !outcome_.ok()) return false;
  if (bytes.empty()) return true;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
    fail(errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}

bool OutputFile::putInPlace() {
  if (!unnamed_) {
    if (::rename(temporaryName_.c_str(), target_.c_str()) != 0) {
      failWith(EXIT_IO_ERROR, errno, "cannot be put in place");
      return false;
    }
    temporaryName_.clear();
    return true;
  }
  std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
  // A new file is linked straight to its name; one that is there (or came meanwhile) is
  // replaced by a rename, which is never half done.
  if (!targetExisted_) {
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) {
      failWith(EXIT_IO_ERROR, errno, "cannot be put in place");
      return false;
    }
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = temporaryBeside(target_, randomTail()).string();
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      failWith(EXIT_IO_ERROR, errno, "cannot be put in place");
      return false;
    }
    temporaryName_ = name;
    unnamed_ = false;
    return putInPlace();
  }
  failWith(EXIT_IO_ERROR, EEXIST, "cannot be put in place");
  return false;
}

bool OutputFile::commit() {
  if (stream_ == nullptr) {
    if (outcome_.ok()) outcome_ = {EXIT_IO_ERROR, "cannot be written: it was not opened"};
    return false;
  }
  errno = 0;
  if (outcome_.ok() && std::fflush(stream_) != 0) fail(errno != 0 ? errno : EIO);
  if (outcome_.ok() && std::ferror(stream_)) fail(errno != 0 ? errno : EIO);
  // A device or a pipe has nothing to sync; a file's bytes must be on the disk before the
  // rename makes them the file.
  if (outcome_.ok() && !inPlace_ && ::fsync(descriptor_) != 0) fail(errno);
  if (outcome_.ok() && !inPlace_ && putInPlace()) syncFolder(folderOf(target_));
  errno = 0;
  bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  descriptor_ = -1;
  if (!closed) fail(errno != 0 ? errno : EIO);
  bool ok = outcome_.ok();
  abandon();
  return ok;
}

void OutputFile::abandon() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  descriptor_ = -1;
  if (!temporaryName_.empty()) ::unlink(temporaryName_.c_str());
  temporaryName_.clear();
  unnamed_ = false;
  inPlace_ = false;
}

Outcome writeFile(const fs::path& path, std::span<const uint8_t> bytes, mode_t mode, bool exactMode) {
  OutputFile out;
  if (out.open(path, mode, exactMode)) {
    out.write(bytes);
    out.commit();
  }
  return out.outcome();
}

Outcome writeFile(const fs::path& path, std::string_view text, mode_t mode) {
  return writeFile(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), mode);
}

std::vector<fs::path> leftoverTemporaries(const fs::path& path) {
  std::vector<fs::path> found;
  Target t = follow(path);
  std::string prefix = "." + t.path.filename().string() + ".";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folderOf(t.path), ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() != prefix.size() + TEMPORARY_TAIL || name.compare(0, prefix.size(), prefix) != 0) continue;
    bool tail = true;
    for (size_t i = prefix.size(); i < name.size(); ++i)
      tail = tail && std::isalnum(static_cast<unsigned char>(name[i]));
    if (tail && entry.is_regular_file(ec) && !entry.is_symlink(ec)) found.push_back(entry.path());
  }
  return found;
}

Outcome finishStandardOutput() {
  std::cout.flush();
  // The stream keeps only that a write failed, not why; errno still holds why when nothing
  // since has set it to something else, so a write's own errors are taken from it.
  int before = errno;
  bool flushed = std::fflush(stdout) == 0;
  int error = flushed ? before : errno;
  if (flushed && !std::ferror(stdout) && std::cout.good()) return {};
  switch (error) {
    case ENOSPC: case EDQUOT: case EFBIG: case EPIPE: case EBADF: case EIO: case ENXIO: break;
    default: error = EIO;
  }
  return {EXIT_IO_ERROR, "cannot be written: " + reasonOf(error)};
}

}  // namespace files
