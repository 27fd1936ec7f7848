// Writing a folder of files that a command made from an untrusted issue (`extract`'s sources,
// `html`'s web edition): only into a folder that is new or empty (or, asked to, one that holds
// files already), and never through a link into somewhere else.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pack {

struct SourceFile {
  std::string path;  // within the folder, '/' between names; never leaves it
  std::vector<uint8_t> bytes;
};

// Writes `files`, then `last`, into `folder`, creating it when it does not exist: the last
// file there says that the others are complete. Refuses (a PackError, before writing
// anything) a folder that is not one, or one that holds anything already unless `force`.
// A path is one name or a folder and a name; a link inside the folder where a subfolder or a
// file goes is replaced or refused, never followed. `command` names the command in refusals.
void writeFolder(std::span<const SourceFile> files, const SourceFile& last, const std::filesystem::path& folder,
                 bool force, std::string_view command);

}  // namespace pack
