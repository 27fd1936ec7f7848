// `extract`, the way back from a packed ZEPHY.EXE to its sources: a manifest (issue.toml) and
// one file an article, which `build` takes back to the same issue byte for byte. Each article
// is written in the most editable form that its converter takes back exactly (checked by
// converting it back), and the manifest says whatever else the issue holds that build would
// not make of its own accord.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/pack/folder_writer.h"

namespace pack {

inline constexpr const char* EXTRACTED_MANIFEST = "issue.toml";

struct IssueSources {
  std::string manifest;             // the text of issue.toml
  std::vector<SourceFile> files;    // the articles' files (and copies to look at)
  std::vector<std::string> notes;   // what is worth knowing about what was written
  std::vector<std::string> faults;  // what could not be extracted, and where the issue stops
  int articles = 0;                 // entries written with their file
  bool nothing = false;             // no index could be read: nothing to write
};

// Everything `extract` writes, from the packed program's bytes; `name` for the manifest's
// heading. A damaged issue gives what can be read and a fault for each thing that cannot.
IssueSources extractSources(std::span<const uint8_t> file, const std::string& name);

// Writes the files, then the manifest, into `folder` (see writeFolder: a new or empty folder
// unless `force`, and nothing written outside it).
void writeSources(const IssueSources& sources, const std::filesystem::path& folder, bool force);

}  // namespace pack
