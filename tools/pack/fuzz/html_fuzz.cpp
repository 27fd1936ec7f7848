// Feeds any bytes to `html` as a packed ZEPHY.EXE. Whatever they say, every file of the web
// edition stays inside its folder, each once; every page is UTF-8 without a script, whatever
// bytes the titles and articles hold; and when no fault is reported, every entry has a page
// that the index links to.
#include <set>
#include <string>
#include <string_view>

#include "tools/pack/fuzz/fuzz_checks.h"
#include "tools/pack/issue_listing.h"
#include "tools/pack/web_edition.h"
#include "tools/textart/cp437.h"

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

bool isUtf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();)
    if (!textart::nextUtf8(text, pos)) return false;
  return true;
}

size_t count(std::string_view text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pack;
  static const uint8_t fontBytes[] = {0};
  const std::span<const uint8_t> file(data, size);
  WebEdition edition = webEditionOf(file, "fuzz.exe", {"font.woff2", "woff2", fontBytes});
  if (edition.nothing) {
    fuzzing::check(edition.files.empty() && !edition.faults.empty());
    return 0;
  }

  std::set<std::string> paths{WEB_INDEX};
  fuzzing::check(edition.index.path == WEB_INDEX);
  for (const SourceFile& f : edition.files) {
    fuzzing::check(staysInside(f.path));
    fuzzing::check(paths.insert(f.path).second);
  }
  int pages = 0;
  auto checkPage = [&](const SourceFile& f) {
    std::string_view text(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size());
    fuzzing::check(isUtf8(text));
    fuzzing::check(text.find("<script") == std::string_view::npos);
  };
  checkPage(edition.index);
  for (const SourceFile& f : edition.files)
    if (f.path.ends_with(".html")) checkPage(f), ++pages;
  fuzzing::check(pages == edition.pages);

  if (!edition.faults.empty()) return 0;
  const IssueListing listing = listIssue(file);
  fuzzing::check(edition.entries == static_cast<int>(listing.articles.size()));
  std::string_view index(reinterpret_cast<const char*>(edition.index.bytes.data()), edition.index.bytes.size());
  fuzzing::check(count(index, "<li><a href=\"articles/") == listing.articles.size());
  return 0;
}
