// Writing a file on the host's disk so that nothing is lost or clobbered, for every program
// and tool that writes one, and for the emulated DOS's create.
//
// A path is written as what it is:
// - a regular file, or no file yet: the bytes go to a temporary beside it, are flushed to the
//   disk, and only then take its place by rename, keeping the old file's permissions. A write
//   that fails, or a process that dies before the end, leaves the old file whole;
// - a device, a FIFO, a socket: written in place, since renaming over it would turn it into a
//   plain file;
// - a symbolic link: followed, and its target written by the same rules, so the link stays.
// A folder is refused, and so is a regular file that may not be written. The only path ever
// removed is the writer's own temporary.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace files {

// The exit statuses of an output that was not written (those of sysexits).
constexpr int EXIT_CANNOT_CREATE = 73;
constexpr int EXIT_IO_ERROR = 74;

// Why an output is not what it should be: `status` 0 when it is; otherwise one of the two
// above and the reason in words to follow the path ("cannot be written: no space left on
// device").
struct Outcome {
  int status = 0;
  std::string reason;
  bool ok() const { return status == 0; }
  // The first failure of two is the one to tell.
  Outcome& operator&=(const Outcome& other) {
    if (ok()) *this = other;
    return *this;
  }
};

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { abandon(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // `mode`: the permissions of a new file (less the umask); a replaced one keeps its own,
  // unless `exactMode` gives both exactly `mode` (a program must stay a program).
  // Opens for reading back too ("w+b"), from an empty file.
  bool open(const std::filesystem::path& path, mode_t mode = 0666, bool exactMode = false);

  std::FILE* stream() const { return stream_; }
  bool isOpen() const { return stream_ != nullptr; }
  // Written where it is (a device, a FIFO): no rename at the end, and maybe no seeking.
  bool inPlace() const { return inPlace_; }
  bool seekable() const;

  // Writes all of `bytes` or fails; a failure is kept for commit() to report.
  bool write(std::span<const uint8_t> bytes);
  // Marks the output failed from outside (a writer that found its own fault).
  void fail(int errorNumber, const char* what = "cannot be written");

  // Flushes everything to the disk and puts the file in place; false (with the old file as it
  // was) if any write failed or this step does. Closes the stream either way.
  bool commit();
  // Leaves the old file as it was: the temporary is removed. Nothing is undone for an output
  // written in place.
  void abandon();

  const std::filesystem::path& path() const { return path_; }
  const Outcome& outcome() const { return outcome_; }

 private:
  void failWith(int status, int errorNumber, const char* what);
  bool putInPlace();

  std::filesystem::path path_;    // as given, for messages
  std::filesystem::path target_;  // where the bytes end up: the path with its links followed
  std::string temporaryName_;     // a named temporary beside the target, if one was made
  std::FILE* stream_ = nullptr;
  int descriptor_ = -1;
  bool inPlace_ = false;
  bool unnamed_ = false;          // the temporary has no name until it is linked in place
  bool targetExisted_ = false;
  Outcome outcome_;
};

// The whole of `bytes` to `path` at once, by the rules above.
Outcome writeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, mode_t mode = 0666,
                  bool exactMode = false);
Outcome writeFile(const std::filesystem::path& path, std::string_view text, mode_t mode = 0666);

// Named temporaries beside `path` that a writer killed before its rename left behind
// (".NAME.XXXXXX"), for a tool to name so that its user can remove them.
std::vector<std::filesystem::path> leftoverTemporaries(const std::filesystem::path& path);

// Standard output flushed: its outcome, so that a tool whose output went nowhere (a full
// disk, a closed pipe) does not exit as if it had been written.
Outcome finishStandardOutput();

// A reason in words from an errno value, lower case to follow a colon: "no space left on
// device".
std::string reasonOf(int errorNumber);

}  // namespace files
