/*
 * Maps DOS file calls onto C streams in one host folder. A name is checked and matched to a host
 * path, the opened stream goes into a table under the lowest free handle, and reads, writes and
 * seeks then find it by that number. Created files are held through an OutputFile, whose commit or
 * abandon is decided at close by whether a write failed. One mutex guards the table, the standard
 * streams, the listener and the injected failures; the private helpers expect it to be held
 * already.
 */
#include "platform/dos_files.h"

#include "files/output_file.h"
#include "platform/dos.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace pc {

namespace {

std::string lower(std::string s) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char above 0x7F can have.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// A DOS file name: 1 to 8 characters, optionally a dot and 1 to 3 more, none of them a
// path separator, a drive colon, a wildcard or a control character.
bool plainDosName(const std::string& name) {
  // Twelve is the longest form: 8 characters, the dot and 3 more.
  if (name.empty() || name.size() > 12) return false;
  size_t dot = name.find('.');
  // README.TXT has its dot at 6 and 10 - 6 - 1 = 3 characters after it, so it passes; .TXT (dot at
  // 0) and A.B.C (a second dot) do not.
  if (dot != std::string::npos && (dot == 0 || dot > 8 || name.size() - dot - 1 > 3 ||
                                   name.find('.', dot + 1) != std::string::npos))
    return false;
  if (dot == std::string::npos && name.size() > 8) return false;
  for (unsigned char c : name) {
    if (c < 0x21 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
        c == '<' || c == '>' || c == '|' || c == 0x7F)
      return false;
  }
  return true;
}

bool hostFileReadOnly(const std::filesystem::path& path) {
  struct stat st {};
  // A file that cannot be examined counts as writable here, which leaves the refusal to the open
  // that follows.
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & S_IWUSR) == 0;
}

}  // namespace

DosFiles::DosFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}

// A file still open when the machine goes away is closed as a process's end closes it; a
// created one that was never closed keeps the old file.
DosFiles::~DosFiles() {
  for (auto& [number, handle] : open_)
    if (!handle.created) std::fclose(handle.file);
}

// The streams are borrowed, so they must outlive their use here. With nullptr, output is dropped
// but still reported as written.
void DosFiles::setStandardStreams(std::ostream* output, std::ostream* error) {
  std::lock_guard lock(mutex_);
  output_ = output;
  error_ = error;
}

void DosFiles::setWriteListener(WriteListener listener) {
  std::lock_guard lock(mutex_);
  writeListener_ = std::move(listener);
}

// Takes no lock, because open and create call it while holding the mutex, which is not recursive.
std::filesystem::path DosFiles::resolve(const char* name) const {
  if (name == nullptr) return {};
  std::string wanted(name);
  if (!plainDosName(wanted)) return {};
  std::error_code ec;
  std::string key = lower(wanted);
  // Scans the folder instead of testing one path, so readme.txt on the host answers to README.TXT
  // and keeps its own spelling. With the error code, a folder that cannot be opened gives an empty
  // scan instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(directory_, ec)) {
    std::string candidate = entry.path().filename().string();
    if (lower(candidate) == key) return entry.path();
  }
  // No match: the name as typed becomes the path, which create needs for a new file.
  return directory_ / wanted;
}

void DosFiles::failCall(Call call, int skip) {
  std::lock_guard lock(mutex_);
  failures_[call] = skip;
}

bool DosFiles::injectedFailure(Call call) {
  auto it = failures_.find(call);
  if (it == failures_.end()) return false;
  // The count is tested before it drops: with skip 2, calls see 2, 1 and 0, so two pass and the
  // third fails. The entry is then erased, so the failure happens once.
  if (it->second-- > 0) return false;
  failures_.erase(it);
  return true;
}

int16_t DosFiles::adopt(Handle handle) {
  // A null stream is how a failed fopen reaches the caller as -1.
  if (handle.file == nullptr) return -1;
  for (int16_t h = FIRST_HANDLE; h < FIRST_HANDLE + MAX_OPEN; ++h) {
    if (!open_.count(h)) {
      open_[h] = std::move(handle);
      return h;
    }
  }
  if (!handle.created) std::fclose(handle.file);
  return -1;
}

int16_t DosFiles::open(const char* name, uint8_t access) {
  std::lock_guard lock(mutex_);
  if (injectedFailure(Call::OPEN)) return -1;
  auto path = resolve(name);
  if (path.empty()) return -1;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return -1;
  // Only the low two bits choose the access: 0x42 & 3 is 2, read and write.
  if ((access & 3) == dos::WRITE_ONLY || (access & 3) == dos::READ_WRITE) {
    if (hostFileReadOnly(path)) return -1;
    // The r+b mode keeps the existing contents, and the recorded path is what makes close call the
    // listener. The read-only open below leaves it empty.
    return adopt({std::fopen(path.c_str(), "r+b"), nullptr, path, false});
  }
  return adopt({std::fopen(path.c_str(), "rb"), nullptr, {}, false});
}

int16_t DosFiles::create(const char* name, uint16_t attributes) {
  (void)attributes;
  std::lock_guard lock(mutex_);
  if (injectedFailure(Call::CREATE)) return -1;
  auto path = resolve(name);
  if (path.empty()) return -1;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    // DOS refuses to replace a read-only file or anything that is not a plain file.
    if (!std::filesystem::is_regular_file(path, ec) || hostFileReadOnly(path)) return -1;
  }
  // Checked before the OutputFile is opened, so a full table starts no new file.
  if (open_.size() >= MAX_OPEN) return -1;
  auto created = std::make_unique<files::OutputFile>();
  if (!created->open(path)) return -1;
  // The OutputFile moves into the handle along with its stream, so close must go through it and
  // not call fclose.
  std::FILE* file = created->stream();
  return adopt({file, std::move(created), path, false});
}

int32_t DosFiles::read(int16_t handle, void* buffer, uint16_t bytes) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(handle);
  if (it == open_.end() || (buffer == nullptr && bytes > 0) || injectedFailure(Call::READ)) return -1;
  std::FILE* file = it->second.file;
  size_t got = std::fread(buffer, 1, bytes, file);
  // A short count alone is no failure: at the end of the file the result is what was left, down to
  // 0.
  if (got < bytes && std::ferror(file)) {
    std::clearerr(file);
    return -1;
  }
  std::clearerr(file);
  return static_cast<int32_t>(got);
}

int32_t DosFiles::write(int16_t handle, const void* buffer, uint16_t bytes) {
  std::lock_guard lock(mutex_);
  // These two numbers cannot clash with the table, whose handles start at 5.
  if (handle == 1 || handle == 2) {
    std::ostream* out = handle == 1 ? output_ : error_;
    if (out == nullptr) return bytes;
    out->write(static_cast<const char*>(buffer), bytes);
    out->flush();
    return out->good() ? bytes : -1;
  }
  auto it = open_.find(handle);
  if (it == open_.end() || (buffer == nullptr && bytes > 0)) return -1;
  // A created file whose write failed, even in part, is not put in place at its close.
  if (injectedFailure(Call::WRITE)) {
    it->second.writeFailed = true;
    return -1;
  }
  size_t put = std::fwrite(buffer, 1, bytes, it->second.file);
  if (put < bytes) {
    std::clearerr(it->second.file);
    it->second.writeFailed = true;
    // A partial write returns its count, as DOS does, so the program must compare it with what it
    // asked for; the handle is marked failed either way.
    return put == 0 ? -1 : static_cast<int32_t>(put);
  }
  return static_cast<int32_t>(put);
}

int32_t DosFiles::seek(int16_t handle, int32_t offset, uint8_t whence) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(handle);
  // The range check on whence must come before it indexes origins.
  if (it == open_.end() || whence > dos::FROM_END || injectedFailure(Call::SEEK)) return -1;
  static constexpr int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (std::fseek(it->second.file, offset, origins[whence]) != 0) return -1;
  long pos = std::ftell(it->second.file);
  return pos < 0 || pos > INT32_MAX ? -1 : static_cast<int32_t>(pos);
}

int16_t DosFiles::close(int16_t handle) {
  std::unique_lock lock(mutex_);
  auto it = open_.find(handle);
  if (it == open_.end()) return -1;
  // The handle leaves the table before anything can fail, so its number is free again even when
  // the result is -1.
  Handle closing = std::move(it->second);
  open_.erase(it);
  bool closed;
  if (closing.created) {
    // The disk's own failures (a full disk shows at the flush) keep the old file too.
    if (closing.writeFailed) closing.created->abandon();
    closed = !closing.writeFailed && closing.created->commit();
  } else {
    closed = std::fclose(closing.file) == 0;
  }
  // An injected failure is consulted only after a successful close, so closes that fail by
  // themselves do not use up the skip count.
  int16_t result = closed && !injectedFailure(Call::CLOSE) ? 0 : -1;
  // The listener is copied under the lock and called after it is released, so it can call back
  // into these files without deadlock.
  WriteListener listener = !closing.written.empty() && writeListener_ ? writeListener_ : nullptr;
  lock.unlock();
  if (listener) listener(closing.written);
  return result;
}

int DosFiles::openCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(open_.size());
}

}  // namespace pc
