/*
 * Parses any bytes as a manifest and, only when no error was reported, holds its sections,
 * articles and texts to their limits.
 */
#include <string_view>

#include "tools/pack/fuzz/fuzz_checks.h"
#include "tools/pack/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pack;
  Diagnostics diagnostics;
  // A PackError is an accepted way to refuse the input; an exception of another type escapes and
  // fails the run.
  try {
    Manifest m = parseManifest({reinterpret_cast<const char*>(data), size}, "fuzz.toml", "/nonexistent", diagnostics);
    if (diagnostics.errors.empty()) {
      fuzzing::check(m.sections.size() == SECTION_COUNT);
      for (const ManifestSection& s : m.sections) {
        fuzzing::check(!s.articles.empty() && s.articles.size() <= MAX_SECTION_ARTICLES);
        for (const ManifestArticle& a : s.articles)
          fuzzing::check(a.title.size() <= ENTRY_TEXT_SIZE && a.author.size() <= ENTRY_TEXT_SIZE);
      }
    }
  } catch (const PackError&) {
  }
  return 0;
}
