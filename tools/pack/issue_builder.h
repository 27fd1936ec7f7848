// Putting an issue together: every article converted and written as it comes, then the index of
// nine section blocks in front of the articles' data, in the layout the magazine reads.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/index/content_index.h"
#include "tools/pack/article.h"
#include "tools/pack/diagnostics.h"
#include "tools/pack/issue_layout.h"
#include "tools/pack/manifest.h"
#include "tools/textart/source_file.h"

namespace pack {

using IssueSections = std::array<std::vector<IssueArticle>, SECTION_COUNT>;

// The issue's bytes: section blocks 0 to 8, then the articles in index order, each colour
// article followed by one spare byte 0xFF as in the issue as first distributed.
std::vector<uint8_t> assembleIssue(const IssueSections& sections);

// An issue laid out by hand: every article gives its offset, and its data lies there; the bytes
// that no article covers, up to the end of the issue, are `spare`, in order. Articles may
// share bytes where they agree. Refuses, naming `manifestName` and the articles' lines, an
// article without an offset, two whose shared bytes differ, and spare bytes too few to fill
// the gaps between articles.
std::vector<uint8_t> assembleIssueAt(const IssueSections& sections, std::span<const uint8_t> spare,
                                     const std::string& manifestName);

// The largest source file of each kind that could still make an article, with why: a larger
// one is refused before it is read.
textart::SizeLimit sourceSizeLimit(ArticleFormat format);

// Reads and converts one article's file; what it refuses and warns of names that file. Only
// a regular file no larger than sourceSizeLimit() is read.
Article convertArticle(const ManifestArticle& article, Diagnostics& diagnostics);

struct BuildOptions {
  // How many pictures are converted at once, each on a thread of its own, ahead of the one being
  // written; 1 converts everything on the caller's thread. The issue is the same whatever it is.
  unsigned jobs = 1;
};

// Converts everything the manifest names and writes the issue into `out` as it goes, one article
// after another in index order, each held only until it is written (and a picture ahead of it
// while it converts, up to `options.jobs` of them and as many as a few tens of megabytes hold);
// an article that several entries use is read back from `out` for the others. Every refusal goes
// to `diagnostics`, each headed by the manifest line of the article's file and given once for a
// file that several articles use in the same way; when there is any, what was written is not an
// issue and must not be used. Returns the issue's size.
uint64_t buildIssue(const Manifest& manifest, Diagnostics& diagnostics, IssueOutput& out,
                    const BuildOptions& options = {});
// The same in memory.
std::vector<uint8_t> buildIssue(const Manifest& manifest, Diagnostics& diagnostics);

}  // namespace pack
