/*
 * Lists any bytes as an issue and prints the result, whether or not the listing has a stop.
 */
#include <sstream>

#include "tools/pack/fuzz/fuzz_checks.h"
#include "tools/pack/issue_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pack;
  IssueListing listing = listIssue({data, size});
  fuzzing::check(listing.articles.size() <= SECTION_COUNT * MAX_SECTION_ARTICLES);
  // Exactly one must be set: a stop or a data base.
  fuzzing::check(listing.stop.empty() == listing.dataBase.has_value());
  std::ostringstream out;
  printListing(listing, "fuzz.exe", out);
  return 0;
}
