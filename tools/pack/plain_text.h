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
};

// Tabs stop every 8 columns; spaces at the end of a line are dropped; CR LF, LF and CR
// all end a line. Refuses (naming `name` and the line) malformed UTF-8, control characters,
// characters code page 437 cannot show, a line over 80 columns unless wrapping, an empty
// file, and more lines than the reader's buffer holds.
Article convertPlainText(std::span<const uint8_t> bytes, const std::string& name,
                         const PlainTextOptions& options = {});

}  // namespace pack
