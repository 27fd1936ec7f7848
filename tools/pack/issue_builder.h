// Putting an issue together: every article converted, then the index of nine section
// blocks and the articles' data behind it, in the layout the magazine reads.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/index/content_index.h"
#include "tools/pack/article.h"
#include "tools/pack/diagnostics.h"
#include "tools/pack/manifest.h"

namespace pack {

struct IssueArticle {
  std::string title;   // code page 437, at most 40 bytes
  std::string author;  // code page 437, at most 40 bytes
  Article article;
};
using IssueSections = std::array<std::vector<IssueArticle>, SECTION_COUNT>;

// The issue's bytes: section blocks 0 to 8, then the articles in index order, each colour
// article followed by one spare byte 0xFF as in the issue as first distributed.
std::vector<uint8_t> assembleIssue(const IssueSections& sections);

// Reads and converts one article's file.
Article convertArticle(const ManifestArticle& article, const std::string& manifestName, Diagnostics& diagnostics);

// Converts everything the manifest names and assembles the issue. Every refusal goes to
// `diagnostics`; when there is any, the bytes returned are not an issue and must not be used.
std::vector<uint8_t> buildIssue(const Manifest& manifest, Diagnostics& diagnostics);

}  // namespace pack
