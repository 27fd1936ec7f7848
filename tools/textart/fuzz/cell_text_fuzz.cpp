/*
 * Feeds arbitrary bytes to readCellText. A SourceError counts as a normal refusal, while an image
 * whose size or cell count is out of bounds traps, and other exceptions escape to the fuzzer.
 */
#include <cstdint>
#include <cstdlib>

#include "tools/textart/cell_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace textart;
  const ArtLimits limits{80, 409, "a text page is 80 columns", "an image is at most 409 rows"};
  try {
    CellImage image = readCellText({data, size}, "fuzz.zart", limits);
    bool sound = image.width >= 1 && image.width <= 80 && image.height >= 1 && image.height <= 409 &&
                 image.cells.size() == static_cast<size_t>(image.width) * image.height * 2;
    if (!sound) __builtin_trap();
  } catch (const SourceError&) {
  }
  return 0;
}
