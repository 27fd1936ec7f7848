// Feeds any bytes to `extract` as a packed ZEPHY.EXE. Whatever they say, what extraction
// writes must stay inside its folder, each file once; and when it reports no fault, the
// folder it wrote must build back to the very issue the bytes hold, byte for byte.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "tests/support/scratch_folder.h"
#include "tools/pack/diagnostics.h"
#include "tools/pack/fuzz/fuzz_checks.h"
#include "tools/pack/issue_builder.h"
#include "tools/pack/issue_extractor.h"
#include "tools/pack/issue_listing.h"
#include "tools/pack/manifest.h"

namespace {

// A path that names a file inside the folder: relative, and no part of it empty, "." or "..".
bool staysInside(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  size_t start = 0;
  while (true) {
    size_t end = path.find('/', start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pack;
  const std::span<const uint8_t> file(data, size);
  IssueSources sources = extractSources(file, "fuzz.exe");

  std::set<std::string> paths{EXTRACTED_MANIFEST};
  for (const SourceFile& f : sources.files) {
    fuzzing::check(staysInside(f.path));
    fuzzing::check(paths.insert(f.path).second);
  }
  if (sources.nothing) {
    fuzzing::check(sources.files.empty() && !sources.faults.empty());
    return 0;
  }
  if (!sources.faults.empty()) return 0;

  static const pc::testing::ScratchFolder scratch("zephy-extract-fuzz-");
  const std::filesystem::path out = scratch.path / "out";
  std::filesystem::remove_all(out);
  writeSources(sources, out, false);
  Diagnostics diagnostics;
  Manifest manifest = readManifest(out / EXTRACTED_MANIFEST, diagnostics);
  std::vector<uint8_t> issue;
  if (diagnostics.errors.empty()) issue = buildIssue(manifest, diagnostics);
  fuzzing::check(diagnostics.errors.empty());
  const IssueListing listing = listIssue(file);
  fuzzing::check(listing.issueOffset.has_value());
  fuzzing::check(file.subspan(*listing.issueOffset).size() == issue.size() &&
                 std::equal(issue.begin(), issue.end(), file.begin() + *listing.issueOffset));
  return 0;
}
