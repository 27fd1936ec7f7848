// Plain text articles: a UTF-8 text file becomes lines of 80 code page 437 bytes.
#pragma once
#include <span>
#include <string>

#include "tools/pack/article.h"
#include "tools/pack/diagnostics.h"

namespace pack {

struct PlainTextOptions {
  // Break lines longer than 80 columns at spaces instead of refusing them.
  bool wrap = false;
  // Drop the spaces at the end of each line. Off, a line keeps them as the file has them
  // (an issue extracted from one whose lines end in spaces says trim = false).
  bool trim = true;
  // Fold the typography code page 437 cannot show (curly quotes, dashes, the ellipsis, the
  // no-break space) to plain characters instead of refusing it.
  bool foldTypography = false;
};

// Tabs stop every 8 columns; spaces at the end of a line are dropped (unless not trimming); CR LF, LF and CR
// all end a line. Refuses (naming `name` and the line) malformed UTF-8, control characters,
// characters code page 437 cannot show, a line over 80 columns unless wrapping, an empty
// file, and more lines than the reader's buffer holds. With `diagnostics`, every fault of
// the file is found in one run: one is thrown as it is, many are added to its errors and
// refused together; a fold of typography is a warning with its count.
Article convertPlainText(std::span<const uint8_t> bytes, const std::string& name,
                         const PlainTextOptions& options = {}, Diagnostics* diagnostics = nullptr);

// Stored lines (type "lines"): the article's 80-byte lines exactly as the issue holds them,
// bytes behind a line's NUL included, for text that no UTF-8 file could give byte for byte.
// Refuses anything but 1 to 819 whole lines.
Article convertTextLines(std::span<const uint8_t> bytes, const std::string& name);

}  // namespace pack
