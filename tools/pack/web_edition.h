// `html`, the issue inside a packed ZEPHY.EXE as a static web edition: index.html with the nine
// sections and their articles, one page an article (articles/*.html; a picture's PNG beside
// its page), a stylesheet and the magazine's screen font. Pages without a line of script, in
// the magazine's own colours and font, which a browser reads from the folder as it is.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/folder_writer.h"

namespace pack {

inline constexpr const char* WEB_INDEX = "index.html";
inline constexpr const char* WEB_STYLESHEET = "zephyrine.css";
inline constexpr const char* WEB_FONT_FAMILY = "Zephyrine Sans Serif";

// The screen font as the pages load it.
struct WebFont {
  std::string_view file;    // its name in the folder: "zephyrine.woff2"
  std::string_view format;  // as @font-face says it: "woff2" or "truetype"
  std::span<const uint8_t> bytes;
};

struct WebEdition {
  SourceFile index;                 // index.html, written last
  std::vector<SourceFile> files;    // the stylesheet, the font, the pages and the pictures
  std::vector<std::string> faults;  // what could not be made a page, and where the issue stops
  int pages = 0;                    // articles with a page (an article shared by entries, once)
  int entries = 0;                  // entries that link to a page
  bool nothing = false;             // no index could be read: nothing to write
};

// Everything `html` writes, from the packed program's bytes; `name` for the index's heading.
// A damaged issue gives what can be read, each entry that cannot listed without its page and
// a fault for it.
WebEdition webEditionOf(std::span<const uint8_t> file, const std::string& name, const WebFont& font);

// Writes the files, then index.html, into `folder` (see writeFolder: a new or empty folder
// unless `force`, and nothing written outside it).
void writeWebEdition(const WebEdition& edition, const std::filesystem::path& folder, bool force);

// The parts of a page, for the tests.
// Text for HTML: &, < and > (and " for attributes) as references.
std::string escapeHtml(std::string_view utf8);
// A text article: its lines, each up to its NUL, in code page 437, as a <pre>.
std::string plainTextHtml(std::span<const uint8_t> lines);
// Colour text: 80-column rows of character and attribute as a <pre> of spans, a class for
// the foreground (f0 to f15), one for the background (b0 to b7) and k where bit 7 blinks.
std::string colourTextHtml(std::span<const uint8_t> cells);
// The stylesheet, loading `font`.
std::string stylesheetOf(const WebFont& font);

}  // namespace pack
