// For a host that is not itself the packed program (the headless host runs the magazine on
// ./ZEPHY.EXE): the issue's offset as zephy-pack stamped it into the packed program file.
#pragma once
#include <filesystem>

namespace host {

// Reads the stamp out of the packed program file and makes the running magazine use its
// offset. Reads the file only up to the stamp, which lies in the program's data, not the
// whole issue behind it. False, with the offset unchanged, when the file cannot be read,
// holds no stamp, or its stamp was never set.
bool adoptIssueOffsetOf(const std::filesystem::path& program);

}  // namespace host
