// Colour text articles: ANSI (.ans), binary text (.bin) and XBin (.xb) art, read by the art
// readers and stored as rows of 80 cells, at most 409 of them, as the reader shows them.
#pragma once
#include <span>
#include <string>

#include "tools/pack/article.h"
#include "tools/pack/diagnostics.h"

namespace pack {

// Art narrower than 80 columns keeps the rest of each row blank; binary text and XBin say so
// with a warning (ANSI wraps at its width, as art editors show it). Art with no rows is
// refused.
Article convertAnsi(std::span<const uint8_t> bytes, const std::string& name, Diagnostics& diagnostics);
Article convertBinaryText(std::span<const uint8_t> bytes, const std::string& name, Diagnostics& diagnostics);
Article convertXBin(std::span<const uint8_t> bytes, const std::string& name, Diagnostics& diagnostics);

}  // namespace pack
