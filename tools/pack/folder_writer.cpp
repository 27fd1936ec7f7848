/*
 * Writes files into one folder through descriptors that stay open, so that links inside it are not
 * followed. The constructor checks or makes the folder and opens it; write() then splits the path,
 * opens the subfolder once, fills a temporary file and renames it into place. Paths are noted when
 * their file is complete, and stopped() tells from them what a broken run left behind. writeFolder
 * runs the whole sequence, with the closing file last.
 */
#include "tools/pack/folder_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/pack/diagnostics.h"

namespace pack {

namespace {

// Reads errno, so nothing that may change it can come between the failed call and this one.
[[noreturn]] void cannot(const std::filesystem::path& path, const std::string& what) {
  throw PackError(path.string(), 0, what + ": " + std::strerror(errno));
}

// The subfolder `name` of the folder open as `parent`, made when missing; a link there is
// refused, since following it would write elsewhere.
int subfolder(int parent, const std::string& name, const std::filesystem::path& shown, std::string_view command) {
  // A subfolder that is there already is fine; whether it really is a folder shows when it is
  // opened.
  if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) cannot(shown, "cannot be made");
  int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // With O_NOFOLLOW and O_DIRECTORY together a link may give either error; a plain file gives
    // ENOTDIR.
    if (errno == ELOOP || errno == ENOTDIR)
      throw PackError(shown.string(), 0, "is not a folder (a link, or a file): " + std::string(command) + " writes nothing through it");
    cannot(shown, "cannot be opened");
  }
  return fd;
}

// Writes a new file beside `name` and renames it into place, so that a link already at
// `name` is replaced rather than followed.
void writeAt(int folder, const std::string& name, const std::function<std::span<const uint8_t>()>& next,
             const std::filesystem::path& shown) {
  // Counts over all calls, so each attempt in this process has a new temporary name.
  static unsigned serial = 0;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(serial++);
    // O_EXCL makes the call fail on a name that exists, even as a link, so the bytes go into a
    // file made here.
    fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // A taken name is tried again with the next serial number, up to a limit; any other error
    // refuses at once.
    if (fd < 0 && (errno != EEXIST || attempt > 100)) cannot(shown, "cannot be written");
  }
  auto fail = [&](const char* what) {
    // Kept because close and unlinkat may overwrite errno before cannot() reads it.
    int error = errno;
    ::close(fd);
    ::unlinkat(folder, temporary.c_str(), 0);
    errno = error;
    cannot(shown, what);
  };
  for (std::span<const uint8_t> bytes = next(); !bytes.empty(); bytes = next()) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      // A signal came before anything was written: the same bytes are tried again. A short write
      // goes on from `done`.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) fail("cannot be written");
      done += static_cast<size_t>(n);
    }
  }
  // close can report a write error that came late, so the file is not renamed before it has
  // succeeded.
  if (::close(fd) != 0) {
    int error = errno;
    ::unlinkat(folder, temporary.c_str(), 0);
    errno = error;
    cannot(shown, "cannot be written");
  }
  // Both names are in the same folder, so the rename swaps the file in as one step.
  if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
    int error = errno;
    ::unlinkat(folder, temporary.c_str(), 0);
    errno = error;
    cannot(shown, "cannot be put in place");
  }
}

// A name the command made: one plain name, or a folder and a name, never "." or "..".
bool plainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

FolderWriter::FolderWriter(const std::filesystem::path& folder, bool force, std::string_view command)
    : folder_(folder), command_(command) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // status follows links, so the folder the user names may itself be a link to one.
  fs::file_status status = fs::status(folder, ec);
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) throw PackError(folder.string(), 0, "exists and is not a folder");
    bool empty = fs::is_empty(folder, ec);
    // Looked at before `empty`, since is_empty also gives false when it fails.
    if (ec) throw PackError(folder.string(), 0, "cannot be read: " + ec.message());
    if (!empty && !force)
      throw PackError(folder.string(), 0,
                      "is not empty: " + std::string(command) +
                          " writes into a new or empty folder only (--force writes into it anyway, "
                          "replacing the files of the same names)");
  } else {
    fs::create_directories(folder, ec);
    if (ec) throw PackError(folder.string(), 0, "cannot be made: " + ec.message());
  }
  // Opened last: if this throws, no descriptor is left open, as the destructor does not run for a
  // constructor that failed.
  root_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root_ < 0) cannot(folder, "cannot be opened");
}

FolderWriter::~FolderWriter() {
  for (const auto& [name, fd] : subfolders_) ::close(fd);
  if (root_ >= 0) ::close(root_);
}

int FolderWriter::folderFor(const std::string& path, std::string& name) {
  size_t slash = path.find('/');
  std::string sub = slash == std::string::npos ? "" : path.substr(0, slash);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
  // "a/b/c" splits into "a" and "b/c", and the second slash refuses it; "/x" is refused for its
  // empty folder name.
  if (!plainName(name) || (slash != std::string::npos && !plainName(sub)))
    throw PackError(path, 0, "is not a name inside the folder");
  // An empty `sub` can now mean just that the path had no slash.
  if (sub.empty()) return root_;
  auto it = subfolders_.find(sub);
  if (it == subfolders_.end()) it = subfolders_.emplace(sub, subfolder(root_, sub, folder_ / sub, command_)).first;
  return it->second;
}

void FolderWriter::write(const std::string& path, const std::function<std::span<const uint8_t>()>& next) {
  std::string name;
  int at = folderFor(path, name);
  writeAt(at, name, next, folder_ / path);
  // Noted after the rename, so that stopped() names complete files.
  written_.push_back(path);
}

void FolderWriter::write(const std::string& path, std::span<const uint8_t> bytes) {
  bool given = false;
  write(path, [&] {
    // Gives the bytes once and then an empty piece. For empty `bytes` the first piece already ends
    // the loop, and an empty file is made.
    std::span<const uint8_t> piece = given ? std::span<const uint8_t>() : bytes;
    given = true;
    return piece;
  });
}

std::string FolderWriter::stopped(const std::string& last, std::optional<size_t> of) const {
  // What is already in the folder is there to stay; the user must know what it is.
  constexpr size_t NAMED = 10;
  std::string said = "stopped with " + std::to_string(written_.size()) +
                     (of ? " of " + std::to_string(*of) : std::string()) +
                     (of || written_.size() != 1 ? " files" : " file") + " written and no " + last;
  for (size_t i = 0; i < written_.size() && i < NAMED; ++i) said += (i == 0 ? ": " : ", ") + written_[i];
  // With 12 files written, ten are named and "and 2 more" follows.
  if (written_.size() > NAMED) said += " and " + std::to_string(written_.size() - NAMED) + " more";
  return said;
}

void writeFolder(std::span<const SourceFile> files, const SourceFile& last, const std::filesystem::path& folder,
                 bool force, std::string_view command) {
  FolderWriter writer(folder, force, command);
  try {
    for (const SourceFile& f : files) writer.write(f.path, f.bytes);
  } catch (const PackError& e) {
    throw PackError(std::string(e.what()) + "\n  " + writer.stopped(last.path, files.size()));
  }
  // folderFor would accept a folder and a name; the last file must lie directly in the folder.
  if (!plainName(last.path)) throw PackError(last.path, 0, "is not a name inside the folder");
  writer.write(last.path, last.bytes);
}

}  // namespace pack
