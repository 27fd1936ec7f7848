/*
 * Feeds arbitrary bytes to the plain text converter, with wrapping off and on, and checks each
 * article it returns; a PackError counts as an ordinary refusal.
 */
#include "tools/pack/fuzz/fuzz_checks.h"
#include "tools/pack/plain_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pack;
  for (bool wrap : {false, true}) {
    try {
      Article a = convertPlainText({data, size}, "fuzz.txt", {wrap});
      fuzzing::check(a.type == PlainText);
      fuzzing::checkTextArticle(a, PLAIN_LINE_BYTES, MAX_PLAIN_LINES);
    } catch (const PackError&) {
    }
  }
  return 0;
}
