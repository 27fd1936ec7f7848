// zephy-mod: a song through the magazine's own player on the emulated PC, in virtual time.
// A library beside main.cpp so that its tests run the tool's own code.
#pragma once
#include <ostream>

namespace zephymod {

constexpr int EXIT_USAGE = 64;
constexpr int EXIT_CANNOT_WRITE = 73;  // an output file could not be written

// The whole tool: the command line as DESIGN.md gives it, the load result on `out`, and
// the load result (or EXIT_USAGE, EXIT_CANNOT_WRITE) as the exit status.
int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

const char* loadResultName(unsigned result);

}  // namespace zephymod
