// DOS file handles over a host folder, which is the DOS current directory.
// DOS names are matched without regard to case, as DOS does on a case-sensitive disk.
// A created file replaces the old one only when it is closed after every write went through:
// until then its bytes go to a temporary beside it, so a full disk or a process killed
// half-way leaves the old file whole (what the program sees is DOS's create all the same).
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>

namespace files {
class OutputFile;
}

namespace pc {

class DosFiles {
 public:
  explicit DosFiles(std::filesystem::path directory);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // Where handles 1 and 2 (standard output and error) go.
  void setStandardStreams(std::ostream* output, std::ostream* error);

  // Told, with its host path, whenever a file that was created or opened for writing has
  // been closed (whether or not the close succeeded): its bytes are then all on the disk,
  // for a host that keeps a copy elsewhere (the browser's storage). Called outside the
  // files' lock, on the thread that closed it.
  using WriteListener = std::function<void(const std::filesystem::path&)>;
  void setWriteListener(WriteListener listener);

  int16_t open(const char* name, uint8_t access);
  int16_t create(const char* name, uint16_t attributes);
  int32_t read(int16_t handle, void* buffer, uint16_t bytes);
  int32_t write(int16_t handle, const void* buffer, uint16_t bytes);
  int32_t seek(int16_t handle, int32_t offset, uint8_t whence);
  int16_t close(int16_t handle);

  int openCount() const;

  // For tests of what a program does when DOS reports an error: the call of that kind
  // after `skip` more of them fails with -1 (a failing close still releases the handle).
  enum class Call { OPEN, CREATE, READ, WRITE, SEEK, CLOSE };
  void failCall(Call call, int skip = 0);
  const std::filesystem::path& directory() const { return directory_; }

  // The host file a DOS name stands for, whether it exists or not (empty if the name is
  // not a plain DOS file name).
  std::filesystem::path resolve(const char* name) const;

 private:
  static constexpr int16_t FIRST_HANDLE = 5;
  static constexpr int MAX_OPEN = 15;  // FILES=20 less the five standard handles

  struct Handle {
    std::FILE* file = nullptr;
    std::unique_ptr<files::OutputFile> created;  // a created file, put in place at its close
    std::filesystem::path written;               // a file that may be written: told of at its close
    bool writeFailed = false;
  };
  int16_t adopt(Handle handle);
  bool injectedFailure(Call call);

  std::filesystem::path directory_;
  std::map<int16_t, Handle> open_;
  WriteListener writeListener_;
  std::ostream* output_ = nullptr;
  std::ostream* error_ = nullptr;
  std::map<Call, int> failures_;  // call -> calls to let through before failing
  mutable std::mutex mutex_;
};

}  // namespace pc
