// zephy-mod: a song through the magazine's own player on the emulated PC, in virtual time.
// A library beside main.cpp so that its tests run the tool's own code.
#pragma once
#include <ostream>

namespace zephymod {

constexpr int EXIT_USAGE = 64;
constexpr int EXIT_CANNOT_WRITE = 73;  // an output file could not be made
constexpr int EXIT_IO_ERROR = 74;      // nor written

// The whole tool: the command line, the load result on `out`, and the load result (or
// EXIT_USAGE, EXIT_CANNOT_WRITE, EXIT_IO_ERROR) as the exit status.
int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

const char* loadResultName(unsigned result);

}  // namespace zephymod
