// Writing a folder of files that a command made from an untrusted issue (`extract`'s sources,
// `html`'s web edition): only into a folder that is new or empty (or, asked to, one that holds
// files already), and never through a link into somewhere else.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pack {

struct SourceFile {
  std::string path;  // within the folder, '/' between names; never leaves it
  std::vector<uint8_t> bytes;
};

// The folder, opened for a command to write its files into one at a time as it makes them.
// Opening refuses (a PackError, before anything is written) a folder that is not one, or one
// that holds anything already unless `force`; a missing folder is made, with its parents. A
// path is one name or a folder and a name; a link inside the folder where a subfolder or a file
// goes is replaced or refused, never followed. Each file is written beside its place and renamed
// into it, so that it is there whole or not at all.
class FolderWriter {
 public:
  FolderWriter(const std::filesystem::path& folder, bool force, std::string_view command);
  ~FolderWriter();
  FolderWriter(const FolderWriter&) = delete;
  FolderWriter& operator=(const FolderWriter&) = delete;

  void write(const std::string& path, std::span<const uint8_t> bytes);
  // The same, its bytes given by `next` a piece at a time until it gives an empty one.
  void write(const std::string& path, const std::function<std::span<const uint8_t>()>& next);

  // The paths written so far, in order.
  const std::vector<std::string>& written() const { return written_; }
  // "stopped with 3 files written and no issue.toml: a, b, c", for a refusal after some files
  // were written; `of` the number there were to write, where it is known.
  std::string stopped(const std::string& last, std::optional<size_t> of = std::nullopt) const;

 private:
  int folderFor(const std::string& path, std::string& name);

  std::filesystem::path folder_;
  std::string command_;
  int root_ = -1;
  std::map<std::string, int> subfolders_;
  std::vector<std::string> written_;
};

// Writes `files`, then `last`, into `folder`, creating it when it does not exist: the last
// file there says that the others are complete. Refuses (a PackError, before writing
// anything) a folder that is not one, or one that holds anything already unless `force`.
// A path is one name or a folder and a name; a link inside the folder where a subfolder or a
// file goes is replaced or refused, never followed. `command` names the command in refusals.
void writeFolder(std::span<const SourceFile> files, const SourceFile& last, const std::filesystem::path& folder,
                 bool force, std::string_view command);

}  // namespace pack
