// What a fuzz target asserts: a broken promise stops the run as a crash, with the input kept.
#pragma once

namespace pc::testing {

inline void fuzzCheck(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace pc::testing
