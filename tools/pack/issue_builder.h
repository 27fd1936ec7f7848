// Putting an issue together: every article converted, then the index of nine section
// blocks and the articles' data behind it, in the layout the magazine reads.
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
#include "tools/pack/manifest.h"
#include "tools/textart/source_file.h"

namespace pack {

struct IssueArticle {
  std::string title;   // code page 437, at most 40 bytes
  std::string author;  // code page 437, at most 40 bytes
  Article article;
  std::optional<uint32_t> offset = {};  // only in an issue laid out by hand (assembleIssueAt)
  int line = 0;                    // of its manifest entry, for messages
};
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

// Converts everything the manifest names and assembles the issue. Every refusal goes to
// `diagnostics`, each headed by the manifest line of the article's file and given once for a
// file that several articles use in the same way; when there is any, the bytes returned are
// not an issue and must not be used.
std::vector<uint8_t> buildIssue(const Manifest& manifest, Diagnostics& diagnostics);

}  // namespace pack
