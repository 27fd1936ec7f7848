// What every converted article must be, whatever its input was.
#pragma once
#include <cstddef>

#include "tools/pack/article.h"
#include "tools/pack/diagnostics.h"

namespace pack::fuzzing {

inline void check(bool ok) {
  if (!ok) __builtin_trap();
}

inline void checkTextArticle(const Article& a, int rowBytes, int maxLines) {
  check(a.lines >= 1 && a.lines <= maxLines);
  check(a.data.size() == static_cast<std::size_t>(a.lines) * rowBytes);
}

}  // namespace pack::fuzzing
