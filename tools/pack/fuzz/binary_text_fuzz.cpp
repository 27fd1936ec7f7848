/*
 * Feeds any bytes to the binary text converter: it must give a well-formed colour article or throw
 * a PackError; anything else stops the fuzzer.
 */
#include "tools/pack/fuzz/fuzz_checks.h"
#include "tools/pack/colour_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pack;
  Diagnostics diagnostics;
  try {
    Article a = convertBinaryText({data, size}, "fuzz.bin", diagnostics);
    fuzzing::check(a.type == AttrText);
    fuzzing::checkTextArticle(a, ATTR_LINE_BYTES, MAX_ATTR_LINES);
  } catch (const PackError&) {
  }
  return 0;
}
