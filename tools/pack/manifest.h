// The manifest: an issue described in TOML, nine sections in the order of the section
// menu, each with its articles.
//
//   [[section]]
//   name = "Introduction"
//
//     [[section.article]]
//     title = "Welcome aboard"
//     author = "the Zephyrine team"
//     file = "articles/welcome.txt"     # relative to the manifest
//     type = "text"                     # only where the extension does not tell
//     wrap = true                       # text only: wrap lines over 80 columns
//     dither = true                     # true-colour pictures only
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/pack/diagnostics.h"

namespace pack {

enum class ArticleFormat { Text, Ansi, Bin, XBin, Png };

struct ManifestArticle {
  std::string title;   // code page 437, at most 40 characters
  std::string author;  // code page 437, at most 40 characters
  std::filesystem::path file;  // as the manifest's folder makes it
  ArticleFormat format = ArticleFormat::Text;
  bool wrap = false;
  bool dither = false;
  int line = 0;  // of the article's `file` key, for messages about the file
  bool convertible = true;  // false when the manifest already refused its file or type
};

struct ManifestSection {
  std::string name;
  int line = 0;
  std::vector<ManifestArticle> articles;
};

struct Manifest {
  std::string name;  // the manifest file, for messages
  std::vector<ManifestSection> sections;
};

// The format a file's extension names, if it names one.
bool formatOfExtension(const std::filesystem::path& file, ArticleFormat& format);

// Reads the manifest. A syntax error is thrown at once; every other refusal (section and
// article counts, titles and authors, keys and their values) is added to `diagnostics`.
Manifest readManifest(const std::filesystem::path& path, Diagnostics& diagnostics);
// The same from text already read; `name` stands for the file in messages and `folder` is
// where the article files are.
Manifest parseManifest(std::string_view text, const std::string& name, const std::filesystem::path& folder,
                       Diagnostics& diagnostics);

}  // namespace pack
