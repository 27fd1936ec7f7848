#include "tools/pack/fuzz/fuzz_checks.h"
#include "tools/pack/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pack;
  Diagnostics diagnostics;
  try {
    // Dithering only when the input's last byte is odd: both ways get explored.
    Article a = convertPicture({data, size}, "fuzz.png", {size > 0 && (data[size - 1] & 1)}, diagnostics);
    fuzzing::check(a.type == Picture && a.lines == 0);
    fuzzing::check(a.data.size() == PICTURE_BYTES);
    for (int i = PICTURE_PIXEL_BYTES; i < PICTURE_BYTES; ++i) fuzzing::check(a.data[i] <= 63);
  } catch (const PackError&) {
  }
  return 0;
}
