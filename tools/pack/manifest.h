// The manifest: an issue described in TOML, nine sections in the order of the section
// menu, each with its articles.
//
//   [[section]]
//   name = "Introduction"
//
//     [[section.article]]
//     title = "Welcome aboard"
//     author = "the Zephyrine team"
//     file = "articles/welcome.txt"     # relative to the manifest, and inside its folder
//     type = "text"                     # only where the extension does not tell
//     wrap = true                       # text only: wrap lines over 80 columns
//     trim = false                      # text only: keep the spaces at the ends of lines
//     dither = true                     # true-colour pictures only
//     fit = "stretch"                   # pictures only: resize any size to 320x200
//     typography = "plain"              # text only: fold curly quotes, dashes, ... (also for
//                                       #   the whole issue, at the top of the manifest)
//     palette = "pictures/photo.pal"    # indexed pictures only: 768 bytes of VGA palette
//     offset = 0                        # where its data lies, only in an issue laid out by hand
//     lines = 0                         # pictures only: the entry's line count (0 unless said)
//
// Two things only an issue extracted from an odd one needs: a section may say `empty = true`
// (the magazine stops with "Invalid section." when it is chosen), and a [data] table's
// `spare` names the bytes that lie between the articles of an issue whose articles all give
// their offset.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/pack/diagnostics.h"

namespace pack {

enum class ArticleFormat { Text, Lines, Ansi, Bin, XBin, Png };

struct ManifestArticle {
  std::string title;   // code page 437, at most 40 characters
  std::string author;  // code page 437, at most 40 characters
  std::filesystem::path file;  // as the manifest's folder makes it
  ArticleFormat format = ArticleFormat::Text;
  bool wrap = false;
  bool trim = true;
  bool dither = false;
  bool foldTypography = false;  // typography = "plain": the article's, or the issue's
  bool stretch = false;         // fit = "stretch": a picture of another size resized to 320x200
  std::optional<std::filesystem::path> palette;  // as the manifest's folder makes it
  std::optional<uint32_t> offset;  // from the start of the article data
  std::optional<uint16_t> lines;   // a picture's entry's line count, which the magazine ignores
  int line = 0;  // of the article's `file` key, for messages about the file
  bool convertible = true;  // false when the manifest already refused its file or type
};

struct ManifestSection {
  std::string name;
  int line = 0;
  bool empty = false;  // says that it is meant to have no article
  std::vector<ManifestArticle> articles;
};

struct Manifest {
  std::string name;  // the manifest file, for messages
  std::vector<ManifestSection> sections;
  // The bytes between and behind the articles when they give their offsets ([data] spare).
  std::optional<std::filesystem::path> spare;
  int spareLine = 0;
  // Every article gives its offset: the data is laid out as they say, not one after another.
  bool placed = false;
};

// The format a file's extension names, if it names one.
bool formatOfExtension(const std::filesystem::path& file, ArticleFormat& format);

struct ManifestOptions {
  // Lets the manifest name files outside its folder. Without it, a path that leaves the folder
  // once its links are followed (`..`, an absolute path, a link to a file or folder
  // elsewhere) is refused, and that file is never read: a manifest from someone else could
  // otherwise pack any file of the editor's machine into an issue the editor then publishes.
  bool allowOutside = false;
  // The command line's --typography plain: every text article folds its typography unless
  // it says typography = "exact" itself.
  bool foldTypography = false;
};

// Reads the manifest. A syntax error is thrown at once; every other refusal (section and
// article counts, titles and authors, keys and their values, files outside its folder) is
// added to `diagnostics`.
Manifest readManifest(const std::filesystem::path& path, Diagnostics& diagnostics, ManifestOptions options = {});
// The same from text already read; `name` stands for the file in messages and `folder` is
// where the article files are.
Manifest parseManifest(std::string_view text, const std::string& name, const std::filesystem::path& folder,
                       Diagnostics& diagnostics, ManifestOptions options = {});

}  // namespace pack
