// `extract`, the way back from a packed ZEPHY.EXE to its sources: a manifest (issue.toml) and
// one file an article, which `build` takes back to the same issue byte for byte. Each article
// is written in the most editable form that its converter takes back exactly (checked by
// converting it back), and the manifest says whatever else the issue holds that build would
// not make of its own accord.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tools/pack/folder_writer.h"
#include "tools/pack/issue_listing.h"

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

// Where `extract`'s files go as they are made, the manifest last.
class SourceSink {
 public:
  virtual ~SourceSink() = default;
  // A file's bytes, given by `next` a piece at a time until it gives an empty one.
  virtual void put(const std::string& path, const std::function<std::span<const uint8_t>()>& next) = 0;
  void put(const std::string& path, std::span<const uint8_t> bytes);
};

// What `extract` found besides the files themselves.
struct Extraction {
  std::vector<std::string> notes;
  std::vector<std::string> faults;
  int articles = 0;
  size_t files = 0;      // given to the sink besides the manifest
  bool nothing = false;  // no index could be read: the sink was never asked for
};

// Extracts the issue inside `file` one article at a time, each article's files given to the sink
// as they are made and the manifest last, so that an issue of any size takes the memory of one
// article. `open` is called once, when there is anything to write, for the sink (and may refuse,
// by a PackError, before anything is written); `name` is for the manifest's heading. A damaged
// issue gives what can be read and a fault for each thing that cannot.
Extraction extractIssue(const PackedFile& file, const std::string& name, const std::function<SourceSink&()>& open);

// Everything `extract` writes, in memory, from the packed program's bytes.
IssueSources extractSources(std::span<const uint8_t> file, const std::string& name);

// Writes the files, then the manifest, into `folder` (see writeFolder: a new or empty folder
// unless `force`, and nothing written outside it).
void writeSources(const IssueSources& sources, const std::filesystem::path& folder, bool force);

}  // namespace pack
